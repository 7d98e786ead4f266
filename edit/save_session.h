// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "edit/save_editor.h"
#include "files/file_lock.h"
#include "files/file_stamp.h"
#include "files/write_access.h"
#include "save/save_stream.h"

// How a face of the program keeps its save: the window locks only while it
// writes and asks before overwriting a file changed on disk; the tool holds the
// lock from the read to the end and refuses a file the user may not write.
struct SessionPolicy {
    // Lock the save from its open for editing until another open or the end.
    bool lockWhileOpen = false;
    // Before a write, remove this user's temporaries left in the target's folder
    // by a write that was killed.
    bool removeStaleTemporaries = true;
    // A target the user may not write is refused before anything is tried.
    bool refuseReadOnly = false;
    // Keep the steps of undo and redo (a face that cannot undo need not pay for them).
    bool keepHistory = true;
    // The target must still be the file as it was read (or, for another target
    // locked with the save, as it was locked), checked just before the rename: a
    // file another program wrote meanwhile is not written over.
    bool refuseChangedOnDisk = false;
};

// The one door to a save file: the path and the stamp of the file as last read
// or written, the lock, the write-access check, stale temporaries, and the editor
// with its history and its modified state. The window and the tool are its two
// faces: they show its results, run its long work behind a busy dialog, and
// answer its questions.
class SaveSession {
  public:
    enum class Work { Open, Save };
    // Runs work, which reads or writes bytes of the file at path; a face shows a
    // busy dialog over a large one.
    using Runner = std::function<void(Work, std::int64_t bytes, const std::string& path,
                                      const std::function<void()>& work)>;

    enum class WriteResult {
        Written,
        Declined,  // the file changed on disk and the question said no
        ReadOnly,  // refused by the policy: the user may not write the target
        Busy,      // another program held the lock and the wait for it was given up
        Failed,    // lastWrite() says why; the target is as it was
    };
    // Asked while another program holds a lock the session needs: tries tryNow
    // (a lock attempt that never blocks) until it answers true, and answers true
    // then, or false to give up. Without one the lock is waited for in the kernel.
    using LockWaiter =
        std::function<bool(const std::string& path, const std::function<bool()>& tryNow)>;

    explicit SaveSession(SessionPolicy policy = {});
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    SaveEditor& editor() { return editor_; }
    const SaveEditor& editor() const { return editor_; }
    const SaveFile& save() const { return editor_.save(); }
    AppState& state() { return editor_.state(); }
    const AppState& state() const { return editor_.state(); }
    GameCatalogue& catalogue() { return editor_.catalogue(); }
    const GameCatalogue& catalogue() const { return editor_.catalogue(); }

    void setRunner(Runner runner) { runner_ = std::move(runner); }
    void setLockWaiter(LockWaiter waiter) { lockWaiter_ = std::move(waiter); }
    const SessionPolicy& policy() const { return policy_; }

    // Reads path (absolute) into the editor. 1 accepted: the path and stamp are
    // the file's, the history starts empty and every listener hears that
    // everything changed. Otherwise the loaded save and all state are as they were.
    int open(const std::string& path);
    // The same for an edit of table t alone (SaveFile::ReadHeldTable): only the
    // header and that table are held, and a write reads the rest from the file
    // again.
    int openHeldTable(const std::string& path, int t);
    // With lockWhileOpen: takes the save's lock first, and the lock of output (the
    // file the edit will be written to, when another) too, both held until the next
    // open or the end, taken in one order whatever their roles so that two edits
    // crossing each other's files wait in turn. 0 locked or nothing to lock (open
    // or write says why); EWOULDBLOCK when the wait was given up; otherwise the
    // errno that stopped the save's lock, and nothing is read.
    int lockForEditing(const std::string& path, const std::string& output = {});
    // A new document: the save stays, the history and the modified mark go.
    void newDocument();

    // The file of the last accepted open or write; empty before one.
    const std::string& path() const { return path_; }
    WriteAccess writeAccess(const std::string& path) const { return ::writeAccess(path); }
    // Whether path is the file last read or written and it has changed on disk since.
    bool changedOnDisk(const std::string& path) const;

    // Writes the save to path (empty: the session's path). overwriteChanged is asked
    // when the target changed on disk since it was read or written; without one
    // the write goes ahead. Written keeps the history and clears the modified mark.
    WriteResult write(const std::string& path, const std::function<bool()>& overwriteChanged = {});
    const WriteOutcome& lastWrite() const { return editor_.save().lastWrite(); }

    // For work that passes a save through without holding its tables: opens
    // stream (the header read and checked as open reads it) with the state and
    // the catalogue set for its variant; the editor's save is left as it is. 1
    // read, otherwise the stream says why. Work that shows no text of the lists
    // passes Lists::WithoutTexts (their ids and numbers are read), work that needs
    // nothing of them (a header value written through) Lists::Skip.
    enum class Lists { Load, WithoutTexts, Skip };
    int openStream(SaveStream& stream, Lists lists = Lists::Load);
    // Writes the stream's header and the rest of it to path (empty: the stream's
    // file) as write writes a save: the same refusal, temporaries, lock, backup,
    // check that the target is still the file it was, and read-back, the bytes
    // taken as they come; outcome says how it went. The history and the modified
    // mark stay.
    WriteResult writeStream(SaveStream& stream, const std::string& path, WriteOutcome& outcome);
    const SaveRead& lastRead() const { return editor_.save().lastRead(); }
    void setKeepBackup(bool keep) { keepBackup_ = keep; }
    // For tests: the low-level write of the next writes (files/safe_write.h).
    void setRawWriter(RawWriter writer) {
        rawWriter_ = writer;
        editor_.save_.setRawWriter(std::move(writer));
    }
    bool keepBackup() const { return keepBackup_; }

    // The save holds edits the file at path() does not: it follows the history, so
    // undoing back to the state last read or written clears it.
    bool modified() const { return editor_.modified(); }

  private:
    void run(Work work, std::int64_t bytes, const std::string& path,
             const std::function<void()>& body);
    // An open by read (whole or in part): path and stamp kept, history started.
    int openBy(const std::string& path,
               const std::function<int(SaveFile&, const OpenOptions&)>& read);
    int takeLock(FileLock& lock, const std::string& path);
    // What every write does first: refuses a target the user may not write, removes
    // the stale temporaries of its folder, and takes its lock into lock unless one is
    // held; the refusal, or nothing when the write may go on.
    std::optional<WriteResult> prepareWrite(const std::string& path, FileLock& lock);
    std::optional<FileStamp> expectedAt(const std::string& path) const;

    SessionPolicy policy_;
    SaveEditor editor_;
    Runner runner_;
    std::string path_;
    // The file as this session last read or wrote it, to see a change by others.
    std::string stampPath_;
    std::optional<FileStamp> stamp_;
    FileLock heldLock_;  // with lockWhileOpen
    std::string heldPath_;
    FileLock heldOutputLock_;  // the other target of an edit, with lockWhileOpen
    std::string heldOutputPath_;
    std::optional<FileStamp> outputStamp_;  // that target as it was when locked
    LockWaiter lockWaiter_;
    bool keepBackup_ = true;
    RawWriter rawWriter_;  // of streamed writes; the save keeps its own
};
