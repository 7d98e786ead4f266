// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/user_stand_in.h"

class QMenu;
class QWidget;

namespace platform {

class CommandTarget;

// Shows the popup at the zero-based top-level position of menu 132 at the global
// point at (the mouse pointer when not given); the chosen command goes to owner (the
// nearest command target at or above it) as an ordinary command. Returns non-zero
// when a popup was shown, 0 for a position without a popup.
int ShowContextMenu(QWidget* owner, int position, std::optional<QPoint> at = std::nullopt);

// Stands in for the user at every popup while it stands: chooser gets the built
// popup instead of it being shown and returns the command id to choose, or 0 to
// dismiss it.
using ContextMenuChooser = std::function<int(const QMenu& popup, int position)>;
class ScopedContextMenuChooser : public UserStandIn {
  public:
    explicit ScopedContextMenuChooser(ContextMenuChooser chooser) : chooser_(std::move(chooser)) {}

    int chooseCommand(QMenu& popup, int position, const QPoint& at) override;

  private:
    ContextMenuChooser chooser_;
};

}  // namespace platform
