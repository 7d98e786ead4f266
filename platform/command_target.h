// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QObject;

namespace platform {

// What an update handler may change about a command's menu item or button before
// it is shown; fields left alone keep the item as the resources made it.
struct CommandState {
    bool enabled = true;
    std::optional<bool> checked;  // set: the item becomes a check item
    std::optional<QString> text;  // set: replaces the whole item text
};

// A window that receives commands and notifications by their fixed ids.
class CommandTarget {
  public:
    virtual ~CommandTarget() = default;
    // True when the command was handled.
    virtual bool OnCommand(int id);
    virtual void OnNotify(int controlId, int code);
    virtual void OnUpdateCommand(int id, CommandState& state);
};

// The nearest command target at or above start (start itself first).
CommandTarget* nearestCommandTarget(QObject* start);
// The nearest command target strictly above start.
CommandTarget* parentCommandTarget(QObject* start);

// Tells the nearest command target above control and the next one above that, the
// way a control notifies its parent and its parent's parent. Returns how many got it.
int notifyParents(QObject* control, int controlId, int code);
// While notifyParents runs, the control that notifies; null otherwise. Two controls
// may share an id, so a handler that cares which one told it asks this.
QObject* notifyingControl();

// Asks the target's update handler and, when the command is enabled, runs it.
// Commands reach a target this way whether they come from a menu, a key or a button.
bool dispatchCommand(CommandTarget& target, int id);

}  // namespace platform
