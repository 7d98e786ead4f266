// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/hlvt_edit_app.h"
#include "app/main_frame.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/question_box.h"

// The program as main() starts it, on a program folder the caller provides, with a
// private per-user store, scripted file dialogs and recorded message boxes. A host
// derives from the holder of its folder first, so the folder outlives the program.
struct AppSession {
    QTemporaryDir files;  // saves the tests open and write
    QTemporaryDir userDir;
    QSettings userStore{userDir.filePath("user.ini"), QSettings::IniFormat};
    platform::ScriptedFileChooser chooser;
    platform::MessageBoxRecorder boxes;
    QString startFolder = QDir::currentPath();
    std::unique_ptr<CHLVT_EditApp> app = std::make_unique<CHLVT_EditApp>();
    bool started = false;

    AppSession() = default;
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;
    ~AppSession() {
        if (started) {
            // Edits a test left unsaved are dropped.
            platform::QuestionBoxRecorder closing;
            closing.answers << platform::Reply::No;
            app->frame().close();
        }
        app.reset();
        QDir::setCurrent(startFolder);
    }

    bool startIn(const std::string& programFolder, QStringList arguments,
                 QString startingFolder = {}) {
        StartOptions options;
        options.arguments = std::move(arguments);
        options.startingFolder = std::move(startingFolder);
        options.programFolder = programFolder;
        options.userStore = &userStore;
        started = true;
        return app->InitInstance(options);
    }
};
