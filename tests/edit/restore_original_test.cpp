// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/restore_original.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/review_lines.h"
#include "edit/save_diff.h"
#include "edit/save_editor.h"
#include "edit/save_session.h"
#include "files/backup.h"
#include "save/save_fixture.h"
#include "support/file_helpers.h"

// The backup beside a file taken as one step of edits over the open save: undo gives
// the open save back byte for byte, a save writes the backup's bytes and leaves the
// backup alone, and what is no save of the same variant is refused.

namespace {

using namespace kinds;
using Image = std::vector<unsigned char>;

// Returned as a builder rather than bytes so cases can change parts before building. It has money
// 5000 and party level 12, two skills and one equip skill, counts for tables 0 and 2, one sword
// with its reference and bag slot, three ore items (ids 10, 11, 12) counted by one bag slot of 3,
// two souls and a trailing block.
SaveBuilder original() {
    SaveBuilder builder;
    builder.headerInt(layout::kMoney, 5000).headerInt(layout::kPartyLevel, 12);
    builder.skills({{80, 3, 10}, {81, 2, 5}}).equipSkills({{1, 5, 650}});
    builder.table0(3).table2(2);
    builder.item({1, kSword}).itemRef({kSword, 1}).bagSlot(0, {kSword, 1, 1});
    for (std::int32_t id : {10, 11, 12}) builder.item({id, kOre}).itemRef({kOre, id});
    builder.bagSlot(1, {kOre, -1, 3});
    builder.soul({3, 1}).soul({4, 2});
    builder.trailing({1, 2, 3, 4});
    return builder;
}

// root is declared first, so it is built before either editor and outlives both; each editor reads
// its catalogue from that root.
struct Memory {
    TempDataRoot root;
    SaveEditor editor;
    Memory() {
        for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
        editor.catalogue().setDataRoot(root.path());
    }
    // A second save of the same data, as a backup read beside it would be.
    SaveEditor& other() {
        // The data root is set on every call, so the second editor finds the same catalogue as the
        // first before it parses.
        other_.catalogue().setDataRoot(root.path());
        return other_;
    }
    SaveEditor other_;
};

// Either function may be null: no memory means the open save is the backup image, and no edits
// means the open save is left as built.
struct RestoreCase {
    const char* name;
    // What the open save holds: built afresh, or the backup with edits made on it.
    std::function<Image()> memory;
    std::function<void(SaveEditor&)> edits;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class RestoreFrom : public testing::TestWithParam<RestoreCase> {};

// The open save is either the backup image itself with the case's edits applied, or a differently
// built image. It must differ from the backup, or the restore would change nothing. Restoring adds
// exactly one history step named RestoreOriginal and yields the backup's bytes, with item and
// equipment lists of the backup's sizes. Undo and redo move between the two images.
TEST_P(RestoreFrom, TheBackupsBytesInOneStepThatUndoTakesBack) {
    const RestoreCase& c = GetParam();
    const Image backupImage = original().build();
    Memory m;
    ASSERT_EQ(m.editor.parse(c.memory ? c.memory() : backupImage), 1);
    if (c.edits) c.edits(m.editor);
    const Image before = m.editor.save().JoinSave();
    ASSERT_NE(before, backupImage) << "the case differs from the backup";
    // Taken after the case's edits, so the check below counts only the restore's own step.
    const std::size_t stepsBefore = m.editor.history().steps();
    SaveEditor& backup = m.other();
    ASSERT_EQ(backup.parse(backupImage), 1);

    const EditResult result = m.editor.restoreFrom(backup.save());
    ASSERT_TRUE(result.isDone());
    EXPECT_EQ(m.editor.save().JoinSave(), backupImage);
    EXPECT_EQ(m.editor.history().steps(), stepsBefore + 1);
    EXPECT_EQ(m.editor.history().undoName(), EditStep::RestoreOriginal);
    // An empty diff means the goods and equipment lists were rebuilt from the restored tables, not
    // carried over from the edited save.
    EXPECT_TRUE(diffIsEmpty(diffSaves(backup, m.editor))) << "the lists follow the tables";
    EXPECT_EQ(m.editor.save().itemList().size(), backup.save().itemList().size());
    EXPECT_EQ(m.editor.save().equipList().size(), backup.save().equipList().size());

    ASSERT_TRUE(m.editor.undo());
    EXPECT_EQ(m.editor.save().JoinSave(), before);
    ASSERT_TRUE(m.editor.redo());
    EXPECT_EQ(m.editor.save().JoinSave(), backupImage);
    // An edit after the restore works on the restored tables and undoes cleanly.
    const std::int32_t units = m.editor.save().itemList().ListAt(0).y;
    ASSERT_TRUE(m.editor.setGoodsQuantity(0, units + 1).isDone());
    ASSERT_TRUE(m.editor.undo());
    EXPECT_EQ(m.editor.save().JoinSave(), backupImage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreFrom,
    testing::Values(
        RestoreCase{"HeaderWordsEdited", nullptr,
                    [](SaveEditor& e) { e.setHeaderWord(layout::kMoney, 999999); }},
        // Units came: the backup's tables 1 and 3 are shorter.
        RestoreCase{"GoodsRaised", nullptr, [](SaveEditor& e) { e.setGoodsQuantity(0, 40); }},
        // Units and an item went: the backup's tables are longer.
        RestoreCase{"GoodsLoweredAndAnItemRemoved", nullptr,
                    [](SaveEditor& e) {
                        // Lowering goods row 0 to one unit and removing equipment row 0 both
                        // shrink the tables, so the restore must grow them again.
                        e.setGoodsQuantity(0, 1);
                        e.removeItems({0});
                    }},
        RestoreCase{"SoulsAddedAndRemoved", nullptr,
                    [](SaveEditor& e) {
                        // The added soul and the removed first soul leave the same count, but
                        // different contents.
                        e.addSoul({9, 9});
                        e.removeSouls({0});
                    }},
        // Written by the game since: other untouched tables, another trailing block,
        // another header tail (so a header of another size).
        RestoreCase{"UntouchedTablesAndTrailingBlock",
                    [] { return original().table0(7, 9).table2(1, 4).trailing({9}).build(); },
                    nullptr},
        RestoreCase{"HeaderOfAnotherSize",
                    [] {
                        // Five tail words in place of the default tail, which changes the header's
                        // length.
                        return original().tailWords({1, 2, 3, 4, 5}).build();
                    },
                    nullptr},
        RestoreCase{"EverythingElse",
                    [] {
                        // A save that shares almost nothing with the backup: other money, one
                        // other skill, and a single potion item.
                        SaveBuilder other;
                        other.headerInt(layout::kMoney, 7).skills({{90, 1, 1}});
                        other.item({5, kPotion}).itemRef({kPotion, 5});
                        return other.build();
                    },
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// other is never parsed at first, so the first restore is offered an empty save. The second
// restore is offered a parsed save of the Ostrel variant. Both are refused, and the variant
// refusal carries a reason. Neither changes the image or adds an undo step.
TEST(RestoreFrom, AnotherVariantOrNoSaveIsRefusedAndChangesNothing) {
    Memory m;
    const Image image = original().build();
    ASSERT_EQ(m.editor.parse(image), 1);
    SaveEditor& other = m.other();
    const EditResult empty = m.editor.restoreFrom(other.save());
    EXPECT_EQ(empty.outcome, EditResult::Outcome::Refused);
    // Built for the Ostrel variant; the parse must succeed so that only the variant check can
    // refuse it.
    ASSERT_EQ(other.parse(SaveBuilder(layout::kOstrel).probe(150).build()), 1);
    ASSERT_EQ(other.save().variant(), layout::kOstrel);
    const EditResult variant = m.editor.restoreFrom(other.save());
    EXPECT_EQ(variant.outcome, EditResult::Outcome::Refused);
    EXPECT_NE(variant.reason, nullptr);
    EXPECT_EQ(m.editor.save().JoinSave(), image);
    EXPECT_FALSE(m.editor.history().canUndo());
}

// ---- The backup beside a file ----

struct BackupCase {
    const char* name;
    // The backup's bytes; none: no backup.
    std::function<std::optional<Image>()> backup;
    // The status readBackup is expected to give; only Ready lets restoreBackup succeed.
    restore::Status status;
};

void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

class ReadBackup : public testing::TestWithParam<BackupCase> {};

// The opened file is the original with its money set to 1, so the "TheOriginal" backup differs
// from it by that word. When the case has bytes, the backup is written at backup::pathFor(path)
// before the session opens the file.
TEST_P(ReadBackup, SaysWhetherAndHowMuchItWouldRestore) {
    const BackupCase& c = GetParam();
    SaveSession session;
    TempDataRoot root;
    for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
    session.catalogue().setDataRoot(root.path());
    const std::string path = root.path() + "/game.sav";
    const Image opened = original().headerInt(layout::kMoney, 1).build();
    writeBytes(path, opened);
    const std::optional<Image> backupBytes = c.backup();
    if (backupBytes) writeBytes(backup::pathFor(path), *backupBytes);
    ASSERT_EQ(session.open(path), 1);

    EXPECT_EQ(restore::backupExists(path), backupBytes.has_value());
    const restore::Backup backup = restore::readBackup(session.editor(), path);
    EXPECT_EQ(backup.status, c.status);
    EXPECT_EQ(backup.path, backup::pathFor(path));
    // With any status but Ready, the change count is 0 and restoreBackup does nothing, leaving the
    // opened bytes as they were.
    if (c.status != restore::Status::Ready) {
        EXPECT_EQ(backup.changes, 0);
        const EditResult result = restore::restoreBackup(session.editor(), backup);
        EXPECT_FALSE(result.isDone());
        EXPECT_EQ(session.save().JoinSave(), opened);
        return;
    }
    // The question's count is the review's: memory against the backup.
    EXPECT_EQ(backup.changes,
              static_cast<int>(review::linesOf(diffSaves(backup.source->editor(), session.editor()),
                                               session.editor())
                                   .size()));
    EXPECT_GT(backup.changes, 0);

    // Restoring marks the session modified, and a review against the file on disk then shows
    // lines.
    ASSERT_TRUE(restore::restoreBackup(session.editor(), backup).isDone());
    EXPECT_TRUE(session.modified());
    EXPECT_FALSE(review::reviewAgainst(session.editor(), path).lines.empty());
    // With an empty argument the write goes to the opened path, as the reads below show. Writing
    // clears the modified flag and leaves the backup file as it was.
    ASSERT_EQ(session.write(""), SaveSession::WriteResult::Written);
    EXPECT_EQ(readBytes(path), *backupBytes) << "the save now holds the backup's bytes";
    EXPECT_EQ(readBytes(backup::pathFor(path)), *backupBytes) << "the backup stays";
    EXPECT_FALSE(session.modified());
    // The restore stays in the history after the write, so undo still returns to the opened bytes.
    ASSERT_TRUE(session.editor().undo());
    EXPECT_EQ(session.save().JoinSave(), opened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBackup,
    testing::Values(
        BackupCase{"None", [] { return std::optional<Image>(); }, restore::Status::NoBackup},
        BackupCase{
            "Same",
            [] { return std::optional<Image>(original().headerInt(layout::kMoney, 1).build()); },
            restore::Status::Same},
        BackupCase{"TheOriginal", [] { return std::optional<Image>(original().build()); },
                   restore::Status::Ready},
        BackupCase{"ShorterTablesAndTrailing",
                   [] {
                       // A smaller save than the opened one: a single ore item and a shorter
                       // trailing block.
                       SaveBuilder builder;
                       builder.item({10, kOre}).itemRef({kOre, 10}).trailing({5});
                       return std::optional<Image>(builder.build());
                   },
                   restore::Status::Ready},
        BackupCase{"NotASave", [] { return std::optional<Image>(Image(100, 0x41)); },
                   restore::Status::Unreadable},
        BackupCase{"Empty", [] { return std::optional<Image>(Image()); },
                   restore::Status::Unreadable},
        BackupCase{"Damaged",
                   [] {
                       // The item table's count is set to 1 << 20 (1048576) in the raw bytes,
                       // which is expected to read as Damaged rather than Unreadable.
                       return std::optional<Image>(
                           original().rawTableCount(layout::kItemTable, 1 << 20).build());
                   },
                   restore::Status::Damaged},
        BackupCase{
            "OtherVariant",
            [] { return std::optional<Image>(SaveBuilder(layout::kOstrel).probe(150).build()); },
            restore::Status::OtherVariant}),
    [](const auto& info) { return std::string(info.param.name); });

// No item list is written here; the open still succeeds. A directory at the backup's path counts
// as no backup, and an empty save path gives NoFile.
TEST(ReadBackup, AFolderByTheBackupsNameIsNoBackup) {
    TempDataRoot root;
    SaveSession session;
    const std::string path = root.path() + "/game.sav";
    writeBytes(path, original().build());
    ASSERT_EQ(session.open(path), 1);
    ASSERT_TRUE(std::filesystem::create_directory(backup::pathFor(path)));
    EXPECT_FALSE(restore::backupExists(path));
    EXPECT_EQ(restore::readBackup(session.editor(), path).status, restore::Status::NoBackup);
    EXPECT_EQ(restore::readBackup(session.editor(), "").status, restore::Status::NoFile);
}

}  // namespace
