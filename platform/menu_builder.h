// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "res/menus.h"

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace platform {

class CommandTarget;

// Menus built from res/ menu resources. Every action carries its command id (its
// data); choosing it runs dispatchCommand on the target. Before a popup opens, the
// target's update handler is asked about each of its actions.

// Fills bar with the top-level popups of menu. Each command gets, as shortcuts,
// the keys that the accelerator table gives it, the one named in its text first.
void buildMenuBar(QMenuBar& bar, const menus::MenuResource& menu, CommandTarget& target);

// Fills popup with entries (and their sub-menus).
void buildPopup(QMenu& popup, std::span<const menus::MenuEntry> entries, CommandTarget& target);

// Accelerators whose command has no item in menu become actions of window, so
// their keys work without a menu entry.
void installAccelerators(QWidget& window, const menus::MenuResource& menu, CommandTarget& target);

// The command id an action carries; 0 for separators, popups and foreign actions.
int commandId(const QAction* action);

// The first action below root (menus included) that carries id, or null.
QAction* findCommandAction(const QWidget& root, int id);

// Runs the update handler for each action and applies the answer.
void refreshCommandStates(const QList<QAction*>& actions, CommandTarget& target);

// Makes an action for one command entry; used by the builders above.
QAction* makeCommandAction(QObject* parent, const menus::MenuEntry& entry, CommandTarget& target);

}  // namespace platform
