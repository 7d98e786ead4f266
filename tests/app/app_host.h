#pragma once

#include <QAction>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "app/hlvt_edit_app.h"
#include "app/hlvt_edit_doc.h"
#include "app/main_frame.h"
#include "app/shell_fixture.h"
#include "platform/file_chooser.h"
#include "platform/menu_builder.h"
#include "platform/message_box.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// The whole program on a private program folder (settings file and data lists) and a
// private per-user store, with scripted file dialogs and recorded message boxes.
struct AppHost {
    TempDataRoot root;
    QTemporaryDir files;  // saves the tests open and write
    QTemporaryDir userDir;
    QSettings userStore{userDir.filePath("user.ini"), QSettings::IniFormat};
    platform::ScriptedFileChooser chooser;
    platform::FileChooser* previousChooser = platform::setFileChooser(&chooser);
    platform::MessageBoxRecorder boxes;
    QString startFolder = QDir::currentPath();
    std::unique_ptr<CHLVT_EditApp> app = std::make_unique<CHLVT_EditApp>();
    bool started = false;

    AppHost() { shell_fixture::writeLists(root); }
    ~AppHost() {
        if (started) app->frame().close();
        app.reset();
        platform::setFileChooser(previousChooser);
        QDir::setCurrent(startFolder);
    }

    bool start(QStringList arguments = {}, QString startingFolder = {}) {
        StartOptions options;
        options.arguments = std::move(arguments);
        options.startingFolder = std::move(startingFolder);
        options.programFolder = root.path();
        options.userStore = &userStore;
        started = true;
        return app->InitInstance(options);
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
