// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/user_stand_in.h"

// The real thing behind the user at the screen (screenUser()), each beside its
// subject. The program asks through user() instead, so that a stand-in can answer.
namespace platform::on_screen {

void showBox(const ShownBox& box);                         // message_box.cpp
Reply ask(const Question& question);                       // question_box.cpp
QString openPath(QWidget* parent, const QString& folder);  // file_chooser.cpp
QString savePath(QWidget* parent, const QString& suggested);
bool waitForLock(const LockWait& wait);  // lock_wait_box.cpp

}  // namespace platform::on_screen
