// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Runs work on a thread of its own while a modal dialog over parent shows text with a
// busy indicator and the wait cursor is up; the event loop goes on, so the windows
// keep painting. Returns when work has ended; an exception it threw is thrown here.
// There is no way to cancel: work that writes a file must not stop half-way. Nothing
// else may touch what work uses until it returns; the dialog keeps the user out.
void runWithBusyDialog(QWidget* parent, const QString& text, const std::function<void()>& work);

}  // namespace platform
