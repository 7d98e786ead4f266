// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/cli_messages.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "catalogue/data_list_reader.h"
#include "files/backup.h"
#include "save/save_layout.h"
#include "tools/cli/cli_texts.h"

namespace cli_messages {

// Bytes from 0x80 up pass through unchanged, so UTF-8 names stay readable; only the C0 controls
// and DEL are rewritten, for example an escape byte 0x1b becomes the four characters \x1b.
std::string printable(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Five bytes hold backslash, x, two hex digits and the terminator; every byte reaching
            // here is below 0x20 or is 0x7f, so %02x always gives exactly two digits.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            shown += code;
        } else {
            shown += c;
        }
    }
    return shown;
}

// An error of 0 adds nothing; otherwise the strerror text is appended, for example ENOENT gives
// "cannot read the file (No such file or directory)".
std::string withReason(std::string_view what, int error) {
    std::string text(what);
    if (error != 0) text += std::string(" (") + std::strerror(error) + ")";
    return text;
}

// The empty answer for Ok is what reportOpenFailure in the session uses to tell a file that could
// not be read from one that was read but refused.
std::string readFailure(const SaveRead& read) {
    using Status = SaveRead::Status;
    switch (read.status) {
        case Status::Ok:
            return {};
        case Status::Folder:
            return cli_texts::kIsFolder;
        case Status::NotRegular:
            return cli_texts::kNotRegular;
        case Status::SharedLink:
            return cli_texts::kSharedLinkRead;
        case Status::Empty:
            return cli_texts::kEmptyFile;
        case Status::TooLarge:
            return std::string(cli_texts::kTooLarge) + " (limit " +
                   std::to_string(layout::kMaxSaveSize) + " bytes)";
        // Both of these, and any status the switch does not list, fall through to the generic line
        // with the errno text.
        case Status::CannotOpen:
        case Status::ReadFailed:
            break;
    }
    return withReason(cli_texts::kCannotRead, read.error);
}

// Most failures map to a fixed line; Backup and Verify also name the backup path backup::pathFor
// derives from target.
std::string writeFailure(const WriteOutcome& outcome, const std::string& target) {
    using Failure = WriteOutcome::Failure;
    std::string reason;
    switch (outcome.failure) {
        case Failure::NotRegular:
            return cli_texts::kTargetNotRegular;
        case Failure::DanglingLink:
            return cli_texts::kDanglingLink;
        case Failure::SharedLink:
            return cli_texts::kSharedLink;
        case Failure::Changed:
            return cli_texts::kChangedOnDisk;
        case Failure::Backup:
            reason = withReason(
                std::string(cli_texts::kNoBackup) + " " + printable(backup::pathFor(target)),
                outcome.error);
            // Only a failed backup says the file is untouched and points to --no-backup as the way
            // round it.
            return reason + "; " + cli_texts::kAsItWas + " " + cli_texts::kNoBackupHint;
        // An error of 0 means the file was read back but did not match; a nonzero error means the
        // read-back itself failed.
        case Failure::Verify: {
            reason = outcome.error == 0 ? std::string(cli_texts::kVerifyDiffers)
                                        : withReason(cli_texts::kVerifyUnread, outcome.error);
            const std::string backupPath = backup::pathFor(target);
            // The error_code overload of exists keeps a failing check from throwing; the backup
            // note is then just left out.
            std::error_code error;
            if (std::filesystem::exists(backupPath, error))
                reason += "; " + std::string(cli_texts::kBackupKept) + " " + printable(backupPath);
            return reason;
        }
        case Failure::None:
        case Failure::System:
            break;
    }
    reason = withReason(cli_texts::kCannotWrite, outcome.error);
    // "the file is as it was" is added only when the target existed before the write.
    return outcome.existed ? reason + "; " + cli_texts::kAsItWas : reason;
}

// For example a count of 2 reads "note: the file had 2 other name(s) (hard links); ...".
std::string otherNames(std::uint64_t count) {
    return cli_texts::kOtherNames + std::to_string(count) + cli_texts::kOtherNamesEnd;
}

// None gives an empty line; every other kind is joined as prefix, printable backup path, what was
// found there, and the closing clause.
std::string backupSkipped(WriteOutcome::BackupSkipped skipped, const std::string& target) {
    using Skipped = WriteOutcome::BackupSkipped;
    const char* what = "";
    switch (skipped) {
        case Skipped::Folder:
            what = cli_texts::kBackupIsFolder;
            break;
        case Skipped::NotRegular:
            what = cli_texts::kBackupNotRegular;
            break;
        case Skipped::DanglingLink:
            what = cli_texts::kBackupDangling;
            break;
        case Skipped::NotASave:
            what = cli_texts::kBackupNotASave;
            break;
        case Skipped::None:
            return {};
    }
    return cli_texts::kBackupSkipped + printable(backup::pathFor(target)) + what +
           cli_texts::kBackupTakenEnd;
}

std::string listProblem(const GameCatalogue::ListProblem& problem) {
    using Kind = GameCatalogue::ListProblem::Kind;
    switch (problem.kind) {
        case Kind::Missing:
            return cli_texts::kListMissing;
        case Kind::NotRegular:
            return cli_texts::kListNotRegular;
        case Kind::TooLarge:
            return std::string(cli_texts::kListTooLarge) + " (limit " +
                   std::to_string(DataListReader::kMaxListBytes) + " bytes)";
        case Kind::Cut:
            break;
    }
    // Cut reaches here and names the limit, for example a rowLimit of 500 ends "... row limit of
    // 500 rows".
    return std::string(cli_texts::kListCut) + " " + std::to_string(problem.rowLimit) + " rows";
}

}  // namespace cli_messages
