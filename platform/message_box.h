// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/user_stand_in.h"

class QMessageBox;
class QWidget;

namespace platform {

// The program's one message box: the text, the application title as caption, the
// kind's icon and one OK button; detail, when given, stands under the text (the
// reason of a failure). Returns when the user has closed it.
void messageBox(QWidget* parent, const QString& text, BoxKind kind = BoxKind::Information,
                const QString& detail = {});

// The application title every message box carries.
QString messageBoxCaption();
// What every box of the program does before it shows: its text as plain text (paths
// may hold '<' or '&') and a width that leaves the caption readable.
void prepareBox(QMessageBox& box);

// Records every box shown while it stands in, instead of showing it.
class MessageBoxRecorder : public UserStandIn {
  public:
    using Shown = ShownBox;

    void showBox(const ShownBox& box) override { shown_.push_back(box); }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

  private:
    std::vector<Shown> shown_;
};

}  // namespace platform
