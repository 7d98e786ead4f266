// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_dlg.h"

#include "platform/dialog_builder.h"
#include "res/dialog_templates.h"

// Builds the About dialog from its stored template, after naming the widget "aboutDialog".
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    platform::DialogBuilder builder(dialogs::aboutDialog());
    builder.build(*this);
}
