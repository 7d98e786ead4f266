// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "edit/app_state.h"
#include "edit/save_editor.h"
#include "edit/save_session.h"
#include "platform/command_target.h"
#include "settings/settings_file.h"

class CHLVT_EditDoc;
class CHLVT_EditView;
class CMainFrame;
class QSettings;

namespace platform {
class AppearanceFollower;
class FirstPaintThreads;
class RecentFiles;
}  // namespace platform

// What the start-up takes from outside; each field left empty takes the real one.
struct StartOptions {
    QStringList arguments;  // the command line after the program name
    // The same as the system gave them; when given, the file is taken from here,
    // so a name that is no valid text still opens.
    std::vector<std::string> rawArguments;
    QString startingFolder;  // where relative command-line paths start; empty: the current folder
    std::string programFolder;       // the folder the settings and data lists are found from
    QSettings* userStore = nullptr;  // per-user store of the recent-file list
};

// The application: holds the application state, starts the program, and carries
// out the document commands (New, Open, Save, Save As, the recent files).
class CHLVT_EditApp : public platform::CommandTarget {
  public:
    CHLVT_EditApp();
    ~CHLVT_EditApp() override;
    CHLVT_EditApp(const CHLVT_EditApp&) = delete;
    CHLVT_EditApp& operator=(const CHLVT_EditApp&) = delete;

    // False ends the program: the file named on the command line was refused.
    bool InitInstance(const StartOptions& options = {});

    AppState& state() { return session_.state(); }
    SaveEditor& editor() { return session_.editor(); }
    SaveSession& session() { return session_; }
    const SettingsFile& settings() const { return *settings_; }
    CHLVT_EditDoc& document() { return *document_; }
    CMainFrame& frame() { return *frame_; }
    CHLVT_EditView& view() { return *view_; }
    platform::RecentFiles& recentFiles() { return *recent_; }
    platform::AppearanceFollower& appearance() { return *appearance_; }
    const std::string& folder() const { return folder_; }

    bool OnCommand(int id) override;
    void OnUpdateCommand(int id, platform::CommandState& state) override;

    // Opens path (made absolute against the current folder): the document reads it,
    // and on success the path, the recent files, the caption and the view follow.
    bool OpenDocumentFile(const QString& path);
    // The same for a path as the file system's bytes.
    bool OpenLocalFile(const std::string& path);
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnAppAbout();
    // Reads the current file again from disk; asks first when edits would go.
    void OnFileReload();
    // 文件 → 查看修改…: the review of what the save in memory changes against its file.
    void OnFileReview();
    // 文件 → 恢复原始存档…: the backup beside the file as one undoable edit over the
    // save, after a question that says what it undoes; refused with the reason.
    void OnFileRestore();
    // The review dialog, with its save button when withSave; how it ended.
    int reviewChanges(bool withSave);
    // Before edits would be dropped: commits open cells, and when the save or the
    // basic page holds edits not yet written asks whether to save them. false: the
    // user cancelled, or the save asked for failed.
    bool SaveModified();

  private:
    // Stores values typed on the basic page first when the user wants them; false
    // when the user cancels.
    bool storeBasicPage();
    // Values typed on the basic page and not stored with "确定".
    bool pageEdited();
    // Open cells committed first: whether the save or the page holds edits not written.
    bool hasUnsavedEdits();
    // The caption's mark and the undo and redo commands follow the history.
    void onHistory();
    void undoOrRedo(bool undo);
    // The window's place, size and tab, for the next start.
    void keepWindowState();
    bool DoSave(const std::string& path);
    bool saveUnderNewName();
    void toggleKeepBackup();
    void chooseAppearance(int commandId);
    void updateCaption();
    // After the script was chosen: the window's texts in it.
    void showInScript();
    // After a save type was chosen: asks whether to read the loaded save again with it.
    void offerReadAgain();
    void openRecent(int index);
    // Where the open and save dialogs start: the current file's folder, else the
    // folder last chosen in one, else the home folder.
    QString dialogFolder() const;
    void rememberFolderOf(const QString& path);

    SaveSession session_;
    int historyToken_ = 0;
    std::string folder_;
    std::unique_ptr<SettingsFile> settings_;
    std::unique_ptr<QSettings> ownStore_;
    QSettings* userStore_ = nullptr;
    std::unique_ptr<platform::RecentFiles> recent_;
    std::unique_ptr<platform::AppearanceFollower> appearance_;
    // Held from the start to the first paint.
    std::unique_ptr<platform::FirstPaintThreads> paintThreads_;
    std::unique_ptr<CHLVT_EditDoc> document_;
    std::unique_ptr<CMainFrame> frame_;
    CHLVT_EditView* view_ = nullptr;  // owned by the frame
};
