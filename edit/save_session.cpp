// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_session.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/safe_write.h"
#include "files/temporary_name.h"
#include "save/save_layout.h"

SaveSession::SaveSession(SessionPolicy policy) : policy_(policy) {
    editor_.recording_ = policy.keepHistory;
}

void SaveSession::run(Work work, std::int64_t bytes, const std::string& path,
                      const std::function<void()>& body) {
    if (runner_) {
        runner_(work, bytes, path, body);
    } else {
        body();
    }
}

int SaveSession::lockForEditing(const std::string& path) {
    if (!policy_.lockWhileOpen) return 0;
    if (heldLock_.held() && heldPath_ == path) return 0;
    heldLock_.release();
    heldPath_.clear();
    // A path that is no lockable file is left to the open, which says why.
    const int error = heldLock_.acquire(path);
    if (error != 0 && error != ENOENT && error != EINVAL) return error;
    if (heldLock_.held()) heldPath_ = path;
    return 0;
}

int SaveSession::open(const std::string& path) {
    // A size the file system cannot tell reads as small; the open then says why.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    int result = 0;
    SaveFile& save = editor_.save_;
    run(Work::Open, sizeError ? 0 : static_cast<std::int64_t>(size), path,
        [&] { result = save.ReadSaveFile(path); });
    if (result != 1) return result;
    path_ = path;
    stampPath_ = path;
    stamp_ = save.readStamp();
    editor_.startHistory();
    editor_.tell({EditPart::Everything});
    return result;
}

void SaveSession::newDocument() {
    editor_.startHistory();
    editor_.tell({EditPart::Everything});
}

bool SaveSession::changedOnDisk(const std::string& path) const {
    if (path != stampPath_ || !stamp_) return false;
    const std::optional<FileStamp> now = stampOf(path);
    return now && *now != *stamp_;
}

SaveSession::WriteResult SaveSession::write(const std::string& target,
                                            const std::function<bool()>& overwriteChanged) {
    const std::string& path = target.empty() ? path_ : target;
    if (policy_.refuseReadOnly && ::writeAccess(path) == WriteAccess::ReadOnly)
        return WriteResult::ReadOnly;
    // Left by a write of ours that was killed; only files no write holds go.
    if (policy_.removeStaleTemporaries)
        temporary_name::removeStale(std::filesystem::path(path).parent_path().string());
    // A lock held since the open covers the write; otherwise the write takes one.
    FileLock lock;
    if (!(heldLock_.held() && heldPath_ == path)) lock.acquire(path);
    if (overwriteChanged && changedOnDisk(path) && !overwriteChanged())
        return WriteResult::Declined;

    SaveFile& save = editor_.save_;
    save.setWriteOptions({.backup = keepBackup_});
    bool written = false;
    run(Work::Save, static_cast<std::int64_t>(save.JoinedSize()), path,
        [&] { written = save.WriteSaveFile(path) == 1; });
    lock.release();
    if (!written) return WriteResult::Failed;
    path_ = path;
    stampPath_ = path;
    stamp_ = save.lastWrite().stamp;
    editor_.markSaved();
    return WriteResult::Written;
}

int SaveSession::openStream(SaveStream& stream) {
    int result = 0;
    run(Work::Open, 0, stream.path(), [&] { result = stream.open(); });
    if (result != 1) return result;
    // As after an open: the variant in force is the save's, the lists are its.
    state().currentVariant = stream.variant();
    catalogue().load(stream.variant(), state().textScript);
    return result;
}

SaveSession::WriteResult SaveSession::writeStream(SaveStream& stream, const std::string& path,
                                                  WriteOutcome& outcome) {
    outcome = {};
    if (policy_.refuseReadOnly && ::writeAccess(path) == WriteAccess::ReadOnly)
        return WriteResult::ReadOnly;
    if (policy_.removeStaleTemporaries)
        temporary_name::removeStale(std::filesystem::path(path).parent_path().string());
    FileLock lock;
    if (!(heldLock_.held() && heldPath_ == path)) lock.acquire(path);
    const WriteOptions options{.backup = keepBackup_, .backupMaxBytes = layout::kMaxSaveSize};
    run(Work::Save, 0, path, [&] { outcome = safeWrite(path, stream.bytes(), {}, options); });
    lock.release();
    return outcome.written ? WriteResult::Written : WriteResult::Failed;
}
