// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_session.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/replace_file.h"
#include "files/resolve_path.h"
#include "files/safe_write.h"
#include "files/temporary_name.h"
#include "files/verify_write.h"
#include "save/save_layout.h"

// With keepHistory off, recording_ stays false, so begin never attaches a journal and no edit of
// the session's editor becomes an undo step.
SaveSession::SaveSession(SessionPolicy policy) : policy_(policy) {
    editor_.recording_ = policy.keepHistory;
}

// Callers read their results from variables the body sets. If a runner does not run body, those
// results keep their starting values (0, false, or the failure writeStream sets first).
void SaveSession::run(Work work, std::int64_t bytes, const std::string& path,
                      const std::function<void()>& body) {
    if (runner_) {
        runner_(work, bytes, path, body);
    } else {
        body();
    }
}

// One try that does not block comes first. Any answer other than busy, whether 0 or another error,
// is returned as it is. With no waiter the call blocks. A waiter gets a retry that reports true
// once a try stops being busy, and last keeps that try's error.
int SaveSession::takeLock(FileLock& lock, const std::string& path) {
    const int error = lock.tryAcquire(path);
    if (error != EWOULDBLOCK) return error;
    if (!lockWaiter_) return lock.acquire(path);
    int last = error;
    const bool got = lockWaiter_(path, [&] {
        last = lock.tryAcquire(path);
        return last != EWOULDBLOCK;
    });
    return got ? last : EWOULDBLOCK;
}

// If the same path and output are already held, nothing changes. Otherwise every held lock and its
// stamp are released first, so a failure below leaves nothing held from before.
int SaveSession::lockForEditing(const std::string& path, const std::string& output) {
    if (!policy_.lockWhileOpen) return 0;
    if (heldLock_.held() && heldPath_ == path && heldOutputPath_ == output) return 0;
    heldLock_.release();
    heldPath_.clear();
    heldOutputLock_.release();
    heldOutputPath_.clear();
    outputStamp_.reset();
    struct Wanted {
        const std::string* path;
        std::string file;  // resolved: one file is locked once, and all in one order
        bool output;
    };
    // An output that resolves to the same file as path gets no second lock.
    std::vector<Wanted> wanted{{&path, resolvePath(path).path, false}};
    if (!output.empty()) {
        std::string file = resolvePath(output).path;
        if (file != wanted.front().file) wanted.push_back({&output, std::move(file), true});
    }
    std::sort(wanted.begin(), wanted.end(),
              [](const Wanted& a, const Wanted& b) { return a.file < b.file; });
    for (const Wanted& one : wanted) {
        FileLock& lock = one.output ? heldOutputLock_ : heldLock_;
        // A path that is no lockable file is left to the open or the write, which say why.
        const int error = takeLock(lock, *one.path);
        if (error == EWOULDBLOCK) return error;
        // Busy stops at once, whatever locks were already taken. Other errors on the output are
        // ignored, and on path only ENOENT and EINVAL are let through.
        if (error != 0 && error != ENOENT && error != EINVAL && !one.output) return error;
    }
    // heldPath_ is set only when its lock is actually held. heldOutputPath_ is set for any output
    // given, but its stamp only when its lock is held.
    if (heldLock_.held()) heldPath_ = path;
    if (!output.empty()) heldOutputPath_ = output;
    if (heldOutputLock_.held()) outputStamp_ = stampOf(output);
    return 0;
}

// The open file is matched by resolved path, so a name through a link still finds its stamp. The
// held output is matched by the literal path.
std::optional<FileStamp> SaveSession::expectedAt(const std::string& path) const {
    if (!stamp_.has_value()) return std::nullopt;
    const std::string file = resolvePath(path).path;
    if (!stampPath_.empty() && file == resolvePath(stampPath_).path) return stamp_;
    if (path == heldOutputPath_) return outputStamp_;
    return std::nullopt;
}

// Both kinds of open go through openBy and differ only in how the save reads.
int SaveSession::open(const std::string& path) {
    return openBy(path, [&path](SaveFile& save, const OpenOptions& options) {
        return save.ReadSaveFile(path, options);
    });
}

int SaveSession::openHeldTable(const std::string& path, int t) {
    return openBy(path, [&path, t](SaveFile& save, const OpenOptions& options) {
        return save.ReadHeldTable(path, t, options);
    });
}

// On success, the path, the stamp and a new history belong to the file just read, and listeners
// are told Everything. On failure, the session keeps its former path and stamp.
int SaveSession::openBy(const std::string& path,
                        const std::function<int(SaveFile&, const OpenOptions&)>& read) {
    // A size the file system cannot tell reads as small; the open then says why.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    int result = 0;
    SaveFile& save = editor_.save_;
    const OpenOptions options = state().openOptions();
    run(Work::Open, sizeError ? 0 : static_cast<std::int64_t>(size), path,
        [&] { result = read(save, options); });
    if (result != 1) return result;
    editor_.followSave();
    path_ = path;
    stampPath_ = path;
    stamp_ = save.readStamp();
    editor_.startHistory();
    editor_.tell({EditPart::Everything});
    return result;
}

// Starts an empty history and tells every listener Everything.
void SaveSession::newDocument() {
    editor_.startHistory();
    editor_.tell({EditPart::Everything});
}

// Only the literal path the stamp was taken from is checked. A stamp that cannot be read now
// counts as unchanged.
bool SaveSession::changedOnDisk(const std::string& path) const {
    if (path != stampPath_ || !stamp_) return false;
    const std::optional<FileStamp> now = stampOf(path);
    return now && *now != *stamp_;
}

// nullopt means the write may go ahead. Only a busy lock stops it here; other lock errors are left
// for the write to report.
std::optional<SaveSession::WriteResult> SaveSession::prepareWrite(const std::string& path,
                                                                  FileLock& lock) {
    if (policy_.refuseReadOnly && ::writeAccess(path) == WriteAccess::ReadOnly)
        return WriteResult::ReadOnly;
    // Left by a write of ours that was killed; only files no write holds go. In
    // the folder the file really is in, for a name through links.
    if (policy_.removeStaleTemporaries) {
        const ResolvedPath file = resolvePath(path);
        if (file.usable()) temporary_name::removeStale(folderOf(file.path));
    }
    // A lock held since the open covers the write; otherwise the write takes one.
    const bool held = (heldLock_.held() && heldPath_ == path) ||
                      (heldOutputLock_.held() && heldOutputPath_ == path);
    if (!held && takeLock(lock, path) == EWOULDBLOCK) return WriteResult::Busy;
    return std::nullopt;
}

// The changed-on-disk question is asked only when a callback is given and the file changed, and a
// no ends the write before any byte is written.
SaveSession::WriteResult SaveSession::write(const std::string& target,
                                            const std::function<bool()>& overwriteChanged) {
    const std::string& path = target.empty() ? path_ : target;
    FileLock lock;
    if (const std::optional<WriteResult> refused = prepareWrite(path, lock)) return *refused;
    if (overwriteChanged && changedOnDisk(path) && !overwriteChanged())
        return WriteResult::Declined;

    SaveFile& save = editor_.save_;
    save.setWriteOptions(
        {.backup = keepBackup_,
         .expected = policy_.refuseChangedOnDisk ? expectedAt(path) : std::nullopt});
    bool written = false;
    run(Work::Save, static_cast<std::int64_t>(save.JoinedSize()), path,
        [&] { written = save.WriteSaveFile(path) == 1; });
    // The lock is released whether or not the write succeeded. The stamp and the saved mark move
    // only on success.
    lock.release();
    if (!written) return WriteResult::Failed;
    path_ = path;
    stampPath_ = path;
    stamp_ = save.lastWrite().stamp;
    editor_.markSaved();
    return WriteResult::Written;
}

// The stream is opened outside the editor's save, so no history is started and no listener is
// told. Lists::Skip leaves the catalogue as it was.
int SaveSession::openStream(SaveStream& stream, Lists lists) {
    int result = 0;
    run(Work::Open, 0, stream.path(), [&] { result = stream.open(); });
    if (result != 1) return result;
    // As after an open: the variant in force is the save's, the lists are its.
    state().currentVariant = stream.variant();
    if (lists != Lists::Skip) {
        catalogue().load(
            stream.variant(), state().textScript,
            lists == Lists::Load ? GameCatalogue::Texts::Decoded : GameCatalogue::Texts::Skipped);
    }
    path_ = stream.path();
    stampPath_ = stream.path();
    stamp_ = stream.openStamp();
    return result;
}

SaveSession::WriteResult SaveSession::writeStream(SaveStream& stream, const std::string& target,
                                                  WriteOutcome& outcome) {
    // The outcome starts as a system failure, so a body that never runs still leaves a failure.
    outcome = {};
    outcome.failure = WriteOutcome::Failure::System;
    const std::string& path = target.empty() ? path_ : target;
    FileLock lock;
    if (const std::optional<WriteResult> refused = prepareWrite(path, lock)) return *refused;

    const WriteOptions options{
        .backup = keepBackup_,
        .backupMaxBytes = layout::kMaxSaveSize,
        .backupMinBytes = layout::kMinSaveSize,
        .expected = policy_.refuseChangedOnDisk ? expectedAt(path) : std::nullopt};
    // The bytes pass once; the read-back compares the file with their fingerprint.
    ByteDigest digest;
    const ByteSource source = stream.bytes();
    run(Work::Save, 0, path,
        [&] { outcome = safeWrite(path, digesting(source, digest), rawWriter_, options); });
    // A write is kept only if reading the file back matches the digest taken as the bytes passed.
    // Otherwise it is reported as a verify failure, with the check's error. The editor's saved
    // mark is not touched here.
    if (outcome.written) {
        const WriteCheck check = verifyWritten(path, digest);
        if (check.result != WriteCheck::Result::Same) {
            outcome.written = false;
            outcome.failure = WriteOutcome::Failure::Verify;
            outcome.error = check.error;
        }
    }
    lock.release();
    if (!outcome.written) return WriteResult::Failed;
    path_ = path;
    stampPath_ = path;
    stamp_ = outcome.stamp;
    return WriteResult::Written;
}
