// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "platform/command_target.h"

// A window that records what reaches it.
class RecordingTarget : public QWidget, public platform::CommandTarget {
  public:
    explicit RecordingTarget(QWidget* parent = nullptr) : QWidget(parent) {}

    // Records every command id and answers with handles, so a test chooses whether the command
    // counts as taken.
    bool OnCommand(int id) override {
        commands.push_back(id);
        return handles;
    }
    void OnNotify(int controlId, int code) override { notifications.emplace_back(controlId, code); }
    void OnUpdateCommand(int id, platform::CommandState& state) override {
        // With no update function set, the state is left as it came.
        if (update) update(id, state);
    }

    bool handles = true;
    std::vector<int> commands;
    // Each notification is kept as a (control id, code) pair, in arrival order.
    std::vector<std::pair<int, int>> notifications;
    std::function<void(int, platform::CommandState&)> update;
};
