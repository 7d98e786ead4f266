#pragma once

#include <QPoint>
#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace platform {

class CommandTarget;

// Shows the popup at the zero-based top-level position of menu 132 at the global
// point at (the mouse pointer when not given); the chosen command goes to owner (the
// nearest command target at or above it) as an ordinary command. Returns non-zero
// when a popup was shown, 0 for a position without a popup.
int ShowContextMenu(QWidget* owner, int position, std::optional<QPoint> at = std::nullopt);

// Stands in for the user while set: gets the built popup instead of it being shown
// and returns the command id to choose, or 0 to dismiss it. Returns the previous one.
using ContextMenuChooser = std::function<int(const QMenu& popup, int position)>;
ContextMenuChooser setContextMenuChooser(ContextMenuChooser chooser);

// Sets a chooser for its own lifetime and puts the previous one back.
class ScopedContextMenuChooser {
  public:
    explicit ScopedContextMenuChooser(ContextMenuChooser chooser);
    ~ScopedContextMenuChooser();
    ScopedContextMenuChooser(const ScopedContextMenuChooser&) = delete;
    ScopedContextMenuChooser& operator=(const ScopedContextMenuChooser&) = delete;

  private:
    ContextMenuChooser previous_;
};

}  // namespace platform
