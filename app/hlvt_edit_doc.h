#pragma once

#include <QString>
#include <cstdint>
#include <string>

struct AppState;
class CMainFrame;
class SaveFile;
class SaveSession;

// The document: the window's face of the save session. It shows the messages of
// an open and a save, runs large reads and writes behind the busy dialog and asks
// the questions; the session keeps the file, its lock and stamp, and whether the
// save is modified. Paths are kept as the file system's bytes (local_path); the
// QString forms are for showing.
class CHLVT_EditDoc {
  public:
    explicit CHLVT_EditDoc(SaveSession& session);
    CHLVT_EditDoc(const CHLVT_EditDoc&) = delete;
    CHLVT_EditDoc& operator=(const CHLVT_EditDoc&) = delete;

    // The window that shows the messages, the caption and the status text.
    void setFrame(CMainFrame* frame) { frame_ = frame; }

    const SaveFile& saveFile() const;
    SaveSession& session() { return session_; }

    // Keeps the loaded save and the path; the history starts afresh.
    bool OnNewDocument();
    // path: absolute. A refused file shows the path followed by "文件类型错误" and
    // leaves everything as it was. A data list that was refused or cut is named
    // on the status line.
    bool OnOpenDocument(const std::string& path);
    bool OnOpenDocument(const QString& path);
    // Writes the save and says "保存成功" or "保存失败" (the reason on the status
    // line). Over the file last opened or saved, when it has changed on disk since,
    // asks first whether to overwrite it; No writes nothing.
    bool OnSaveDocument(const std::string& path);
    bool OnSaveDocument(const QString& path);

    // Opens and saves of more bytes than this show a busy dialog while they work
    // (shell_values::kBusyDialogBytes unless set).
    void setBusyThreshold(std::int64_t bytes) { busyThreshold_ = bytes; }

    // Keep NAME.bak before the first overwrite of a file.
    void setKeepBackup(bool keep);
    bool keepBackup() const;

    // The session's mark: edits the file does not hold.
    bool IsModified() const;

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
    void showListProblems();

    SaveSession& session_;
    AppState& state_;
    CMainFrame* frame_ = nullptr;
    QString path_;
    std::string localPath_;
    QString title_;
    std::int64_t busyThreshold_;
    QString toldMissing_;
};
