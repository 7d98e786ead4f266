// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QToolBar;

namespace platform {

class CommandTarget;

// When the buttons get their pictures: at once, or from loadToolBarIcons, with blank
// pictures of the same size until then (decoding the pictures need not hold up the
// window's first paint).
enum class ToolBarIcons { Now, Later };

// Fills bar with the buttons of tool bar 128, each action carrying its command id;
// their states follow the target's update handler while the bar exists.
void buildToolBar(QToolBar& bar, CommandTarget& target, ToolBarIcons icons = ToolBarIcons::Now);

// Gives the buttons of a bar built with ToolBarIcons::Later their pictures.
void loadToolBarIcons(QToolBar& bar);

// The buttons' tips again, in the script of the moment.
void refreshToolBarTips(QToolBar& bar);

// A button's tip from the label of its menu item: without the mnemonic, bracketed
// ("(&O)", any one character) or not, and without a "..." at the end.
QString tipOfMenuLabel(const QString& label);

}  // namespace platform
