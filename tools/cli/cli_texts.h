// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "res/field_names.h"

// The tool's own texts. They are English, unlike the window's: they name fields
// and options on a command line. Names shown from the save and the catalogue come
// from res/ and the data lists as the window shows them.
namespace cli_texts {

inline constexpr const char* kProgram = "crvn-cli";

// The names of the basic parameters, the difficulties, variants and scripts.
inline constexpr const auto& kValueNames = field_names::kValueNames;
inline constexpr const char* kDifficultyName = field_names::kDifficultyName;
inline constexpr const auto& kDifficultyValues = field_names::kDifficultyValues;
inline constexpr const auto& kVariantNames = field_names::kVariantNames;
inline constexpr const char* kAutomatic = "auto";
inline constexpr const auto& kScriptNames = field_names::kScriptNames;

// The name of standard input where a file name is asked for.
inline constexpr const char* kStandardInput = "-";
inline constexpr const char* kStandardInputName = "standard input";

// Reasons of the error lines.
inline constexpr const char* kCannotRead = "cannot read the file";
inline constexpr const char* kIsFolder = "is a folder, not a save file";
inline constexpr const char* kEmptyFile = "the file is empty";
inline constexpr const char* kNotASave = "not a save of a known variant";
// "damaged save: " and what is wrong (see CliSession::open).
inline constexpr const char* kDamaged = "damaged save: ";
inline constexpr const char* kNoItemIdLeft =
    "no item id is left: the largest id is already 2147483647; nothing was written";
inline constexpr const char* kTableFull =
    "the save cannot hold that many more records; nothing was written";
inline constexpr const char* kCannotWrite = "cannot write the save";
inline constexpr const char* kAsItWas = "the file is as it was";
inline constexpr const char* kVerifyDiffers =
    "the file read back after the write differs from what was written; the save on disk may be "
    "damaged";
inline constexpr const char* kVerifyUnread =
    "the file could not be read back after the write; the save on disk may be damaged";
inline constexpr const char* kBackupKept = "its backup is left as it was:";
inline constexpr const char* kNotRegular = "not a regular file (a FIFO, device or socket)";
inline constexpr const char* kTooLarge = "too large";
inline constexpr const char* kTargetNotRegular = "not a regular file; nothing was written";
inline constexpr const char* kDanglingLink =
    "a symbolic link that leads nowhere; nothing was written";
inline constexpr const char* kSharedLink =
    "a symbolic link in a shared sticky folder, owned by another user; not followed, nothing "
    "was written";
inline constexpr const char* kSharedLinkRead =
    "the path goes through a symbolic link in a shared sticky folder, owned by another user; "
    "not followed";
inline constexpr const char* kReadOnly = "you may not write this file";
inline constexpr const char* kNoBackup = "cannot keep the original as";
inline constexpr const char* kNoBackupHint = "(--no-backup writes without one)";
inline constexpr const char* kCannotLock = "cannot lock the file";
// "waiting: ..." N " s ...", told once after about a second.
inline constexpr const char* kWaiting =
    "waiting: another program is writing this file; giving up after ";
inline constexpr const char* kWaitHint = " s (--wait SECONDS changes that)";
inline constexpr const char* kStillLocked = "another program still holds the file's lock after ";
inline constexpr const char* kStillLockedEnd =
    " s; nothing was written (--wait SECONDS waits longer)";
inline constexpr const char* kChangedOnDisk =
    "the save changed on disk since it was read (another program wrote or replaced it); "
    "nothing was written";
// A save read twice (dump) that was not the same file the second time.
inline constexpr const char* kChangedWhileRead =
    "the save changed while it was read (another program wrote or replaced it); "
    "run the command again";
// "note: ..." N " other name(s) ...".
inline constexpr const char* kOtherNames = "note: the file had ";
inline constexpr const char* kOtherNamesEnd =
    " other name(s) (hard links); the new save is under this name only, the others keep the "
    "old bytes";
inline constexpr const char* kBackupSkipped = "warning: no backup was kept: ";
inline constexpr const char* kBackupIsFolder = " is a folder";
inline constexpr const char* kBackupNotRegular = " is a FIFO, socket or device";
inline constexpr const char* kBackupDangling = " is a symbolic link that leads nowhere";
inline constexpr const char* kBackupNotASave = " is too small to hold a save (an empty file?)";
inline constexpr const char* kBackupTakenEnd = ", so it is no copy of the save; left as it is";
inline constexpr const char* kFolderNotSynced =
    "warning: saved, but the folder could not be synced; after a power cut the old file may "
    "come back";
inline constexpr const char* kListNotRegular = "warning: data list not read: not a regular file";
inline constexpr const char* kListMissing =
    "warning: data list missing or unreadable; its names show as unknown";
inline constexpr const char* kListTooLarge = "warning: data list not read: too large";
inline constexpr const char* kOtherVariant =
    "only saves of one variant can be compared (--variant reads both as one)";
inline constexpr const char* kNotJson = "not a JSON document";
// What apply says of a document of edits, after the JSON path.
inline constexpr const char* kUnknownKey = "unknown key";
inline constexpr const char* kWantObject = "wants an object";
inline constexpr const char* kWantArray = "wants an array";
inline constexpr const char* kWantText = "wants a text";
inline constexpr const char* kWantNumber = "wants a whole number";
inline constexpr const char* kOutside32Bits = "is outside 32 bits";
inline constexpr const char* kNumberTooLarge = "a number too large to read (outside 32 bits)";
inline constexpr const char* kReadOnlyPart = "the save decides this part, it cannot be edited";
inline constexpr const char* kLabelOnly =
    "a name shown beside an id; edit the id, or leave the name out";
inline constexpr const char* kEmptyOutput = "-o: the output file name is empty";
inline constexpr const char* kOutputFailed = "cannot write the output to standard output";
inline constexpr const char* kListCut = "warning: data list cut at its row limit of";

}  // namespace cli_texts
