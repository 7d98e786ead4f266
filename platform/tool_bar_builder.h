#pragma once

class QToolBar;

namespace platform {

class CommandTarget;

// Fills bar with the buttons of tool bar 128, each action carrying its command id;
// their states follow the target's update handler while the bar exists.
void buildToolBar(QToolBar& bar, CommandTarget& target);

}  // namespace platform
