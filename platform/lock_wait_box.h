// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Shown while another program holds the lock of a file being written: the box
// says text with the application title, offers Cancel, and tries tryNow every
// shell_values::kLockRetryMs without blocking the window. true once tryNow
// succeeded; false when the user cancelled. Asked through user().
bool waitForLock(QWidget* parent, const QString& text, const std::function<bool()>& tryNow);

}  // namespace platform
