// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QTest>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_session.h"
#include "app/hlvt_edit_doc.h"
#include "app/main_frame.h"
#include "app/shell_fixture.h"
#include "platform/menu_builder.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A private program folder (settings file and data lists) with test lists in it.
struct TestListFolder {
    TempDataRoot root;
    TestListFolder() { shell_fixture::writeLists(root); }
};

// The whole program on a private program folder with test lists.
struct AppHost : TestListFolder, AppSession {
    bool start(QStringList arguments = {}, QString startingFolder = {}) {
        return startIn(root.path(), std::move(arguments), std::move(startingFolder));
    }

    void writeSettings(const std::string& text) const {
        std::ofstream(root.path() + "/CRVN_EDIT.ini") << text;
    }

    QString saveFile(const QString& name, const std::vector<unsigned char>& bytes) const {
        const QString path = files.filePath(name);
        shell_fixture::writeFile(path.toStdString(), bytes);
        return path;
    }

    CMainFrame& frame() { return app->frame(); }
    CHLVT_EditView& view() { return app->view(); }
    CHLVT_EditDoc& doc() { return app->document(); }
    QAction* action(int id) { return platform::findCommandAction(frame(), id); }
    // Runs the update handlers as a popup does before it opens, and reads the mark.
    bool checked(int id) {
        QAction* a = action(id);
        platform::refreshCommandStates({a}, frame());
        return a->isCheckable() && a->isChecked();
    }
    int rows(int listId) { return view().listById(listId)->rowCount(); }
};
