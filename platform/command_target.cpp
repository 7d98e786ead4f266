// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_target.h"

#include <QObject>

namespace platform {

// Defaults: a command is not handled, a notification is ignored and the state keeps its values, so
// the item stays enabled.
bool CommandTarget::OnCommand(int) { return false; }
void CommandTarget::OnNotify(int, int) {}
void CommandTarget::OnUpdateCommand(int, CommandState&) {}

CommandTarget* nearestCommandTarget(QObject* start) {
    for (QObject* object = start; object != nullptr; object = object->parent()) {
        // dynamic_cast is needed because CommandTarget is not a QObject; only objects that derive
        // from both match.
        if (auto* target = dynamic_cast<CommandTarget*>(object)) return target;
    }
    return nullptr;
}

CommandTarget* parentCommandTarget(QObject* start) {
    return start != nullptr ? nearestCommandTarget(start->parent()) : nullptr;
}

namespace {
QObject* g_notifying = nullptr;
}  // namespace

QObject* notifyingControl() { return g_notifying; }

int notifyParents(QObject* control, int controlId, int code) {
    // Restored afterwards: a handler may make another control notify.
    QObject* const outer = g_notifying;
    g_notifying = control;
    int told = 0;
    QObject* from = control;
    // At most two targets: for a control in a dialog inside a frame, the dialog gets it (told =
    // 1), then the frame (told = 2), and the loop stops.
    for (; told < 2; ++told) {
        CommandTarget* target = parentCommandTarget(from);
        if (target == nullptr) break;
        target->OnNotify(controlId, code);
        // A target that is not also a QObject yields null here, and parentCommandTarget(nullptr)
        // then ends the climb.
        from = dynamic_cast<QObject*>(target);
    }
    g_notifying = outer;
    return told;
}

bool dispatchCommand(CommandTarget& target, int id) {
    // Each dispatch starts from a fresh default state, so a command from a key or button is
    // refused exactly as its greyed menu item would be.
    CommandState state;
    target.OnUpdateCommand(id, state);
    if (!state.enabled) return false;
    return target.OnCommand(id);
}

}  // namespace platform
