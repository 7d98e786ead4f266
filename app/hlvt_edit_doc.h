#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/file_stamp.h"
#include "save/save_file.h"

struct AppState;
class CMainFrame;

// The document: the one SaveFile of the run, and the messages of its open and save.
// It is marked modified by every edit until the next open or save. Paths are
// kept as the file system's bytes (local_path); the QString forms are for showing.
class CHLVT_EditDoc {
  public:
    // The save is the editing model's; the document reads and writes it.
    CHLVT_EditDoc(AppState& state, SaveFile& save);
    CHLVT_EditDoc(const CHLVT_EditDoc&) = delete;
    CHLVT_EditDoc& operator=(const CHLVT_EditDoc&) = delete;

    // The window that shows the messages, the caption and the status text.
    void setFrame(CMainFrame* frame) { frame_ = frame; }

    SaveFile& saveFile() { return save_; }
    const SaveFile& saveFile() const { return save_; }

    // Keeps the loaded save and the path.
    bool OnNewDocument();
    // path: absolute. A refused file shows the path followed by "文件类型错误" and
    // leaves everything as it was. A data list that was refused or cut is named
    // on the status line.
    bool OnOpenDocument(const std::string& path);
    bool OnOpenDocument(const QString& path);
    // Writes the save and says "保存成功" or "保存失败" (the reason on the status
    // line). Over the file last opened or saved, when it has changed on disk since,
    // asks first whether to overwrite it; No writes nothing. The save's lock is
    // held while it is written, and stale temporaries of this user in the folder
    // are removed first.
    bool OnSaveDocument(const std::string& path);
    bool OnSaveDocument(const QString& path);

    // Opens and saves of more bytes than this show a busy dialog while they work
    // (shell_values::kBusyDialogBytes unless set).
    void setBusyThreshold(std::int64_t bytes) { busyThreshold_ = bytes; }

    // Keep NAME.bak before the first overwrite of a file.
    void setKeepBackup(bool keep) { keepBackup_ = keep; }
    bool keepBackup() const { return keepBackup_; }

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    const QString& GetPathName() const { return path_; }
    const std::string& localPathName() const { return localPath_; }
    // Records the path and takes the file's name as the title.
    void SetPathName(const std::string& path);
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // Says once, in a box, which data lists could not be read and where they were
    // looked for; the same lists are not told again.
    void tellMissingLists();

  private:
    bool mayOverwrite(const std::string& path);
    // Runs work, behind the busy dialog with text about the file at path when bytes
    // is over the threshold.
    void runSized(std::int64_t bytes, const char* text, const std::string& path,
                  const std::function<void()>& work);
    void showListProblems();
    // The loaded save's type on its pane; when it was chosen in the menu and the
    // file's probe tells another, a warning says so.
    void tellSaveType(const std::string& path);

    AppState& state_;
    SaveFile& save_;
    CMainFrame* frame_ = nullptr;
    QString path_;
    std::string localPath_;
    QString title_;
    bool modified_ = false;
    bool keepBackup_ = true;
    std::int64_t busyThreshold_;
    QString toldMissing_;
    // The file as this document last read or wrote it, to see a change by others.
    std::string stampPath_;
    std::optional<FileStamp> stamp_;
};
