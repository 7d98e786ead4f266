#pragma once

#include <QString>

#include "save/save_file.h"

struct AppState;
class CMainFrame;

// The document: the one SaveFile of the run, and the messages of its open and save.
// It is never marked modified, so nothing ever asks whether to save.
class CHLVT_EditDoc {
  public:
    explicit CHLVT_EditDoc(AppState& state);
    CHLVT_EditDoc(const CHLVT_EditDoc&) = delete;
    CHLVT_EditDoc& operator=(const CHLVT_EditDoc&) = delete;

    // The window that shows the messages, the caption and the status text.
    void setFrame(CMainFrame* frame) { frame_ = frame; }

    SaveFile& saveFile() { return save_; }
    const SaveFile& saveFile() const { return save_; }

    // Keeps the loaded save and the path.
    bool OnNewDocument();
    // path: absolute. A refused file shows the path followed by "文件类型错误" and
    // leaves everything as it was.
    bool OnOpenDocument(const QString& path);
    // Writes the save and says "保存成功" or "保存失败".
    bool OnSaveDocument(const QString& path);

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    const QString& GetPathName() const { return path_; }
    // Records the path and takes the file's name as the title.
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

  private:
    AppState& state_;
    SaveFile save_;
    CMainFrame* frame_ = nullptr;
    QString path_;
    QString title_;
    bool modified_ = false;
};
