// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;

using ::testing::ElementsAreArray;

// Holds a damage step applied to a fresh known-save builder, and the problem lines check must
// print for it. The lines are given without the path prefix and in output order.
struct CheckCase {
    const char* name;
    std::function<void(SaveBuilder&)> damage;
    std::vector<std::string> problems;
};

class CliCheck : public CliFixture, public ::testing::WithParamInterface<CheckCase> {};

// An undamaged save prints exactly one line and exits kOk.
TEST_F(CliCheck, TheKnownSaveIsConsistent) {
    const std::string path = saveFile("known.sav", knownSave().build());
    const CliRun run = this->run({"check", path});
    EXPECT_EQ(run.code, cli_exit::kOk);
    EXPECT_EQ(run.out, path + ": consistent\n");
    EXPECT_EQ(run.err, "");
}

// Each damage to the known save gives exactly its own lines, and exit 1; damaged
// records say "tables:", header counts outside their tables "header:".
TEST_P(CliCheck, ReportsEachKindOfInconsistency) {
    const CheckCase& c = GetParam();
    // knownSave() returns a new builder each time, so the damage from one case never reaches
    // another case.
    SaveBuilder builder = knownSave();
    c.damage(builder);
    const std::string path = saveFile("damaged.sav", builder.build());
    const CliRun run = this->run({"check", path});
    EXPECT_EQ(run.code, cli_exit::kProblems);
    std::vector<std::string> expected;
    for (const std::string& problem : c.problems) expected.push_back(path + ": " + problem);
    // ElementsAreArray requires the same lines in the same order. A missing line, an extra line or
    // a swapped line each fails the test.
    EXPECT_THAT(linesOf(run.out), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCheck,
    ::testing::Values(
        // Table 1 larger than one piece of the pass: a repeated id is found across
        // pieces and told at the later row, after that row's own line.
        CheckCase{"RepeatedIdAcrossPieces",
                  [](SaveBuilder& b) {
                      // The known save already holds five CItem rows. These 3000 items therefore
                      // fill rows 5 to 3004, with id 1000 in row 5, and they make table 1 larger
                      // than one piece of the pass.
                      for (std::int32_t id = 1000; id < 4000; ++id)
                          b.item(CItem::fresh(id, 41)).itemRef({41, id});
                      // This repeats id 1000 in row 3005 and gives it a negative kind. Both
                      // problems are told at row 3005: the negative kind first, then the repeated
                      // id.
                      b.item(CItem::fresh(1000, -1));
                  },
                  {"tables: CItem row 3005 (id 1000) has a negative kind -1",
                   "tables: CItem id 1000 is in rows 5 and 3005",
                   "tables: kind 41: the bag holds 0, 3000 ItemRefs"}},
        CheckCase{"ItemRefWithoutItem",
                  [](SaveBuilder& b) {
                      // The bag slot for kind 1 is raised from 3 to 4 to match the new reference's
                      // fourth unit. That way the only problem left is the missing CItem.
                      b.itemRef({1, 77}).bagSlot(0, {1, -1, 4});
                  },
                  {"tables: ItemRef row 5 (kind 1, item id 77) names no CItem"}},
        CheckCase{"ItemWithoutItemRef",
                  [](SaveBuilder& b) { b.item(CItem::fresh(8, 41)); },
                  {"tables: CItem row 5 (id 8, kind 41) has no ItemRef"}},
        CheckCase{"SecondReference",
                  [](SaveBuilder& b) {
                      // Item 2 already has a reference. Kind 1's bag count is again raised to 4 so
                      // that only the second reference is reported.
                      b.itemRef({1, 2}).bagSlot(0, {1, -1, 4});
                  },
                  {"tables: ItemRef row 5 (kind 1, item id 2) is a second reference to its CItem"}},
        CheckCase{
            "KindsDiffer",
            [](SaveBuilder& b) {
                // The bag slot agrees with the reference's kind 40, so the one disagreement left
                // is between the reference and the CItem.
                b.item(CItem::fresh(6, 41)).itemRef({40, 6}).bagSlot(3, {40, 6, 1});
            },
            {"tables: ItemRef row 5 (kind 40, item id 6) differs from the kind 41 of its CItem"}},
        CheckCase{"BagQuantityDiffers",
                  [](SaveBuilder& b) {
                      // Kind 1 has three ItemRefs, and the bag now claims only two of them.
                      b.bagSlot(0, {1, -1, 2});
                  },
                  {"tables: kind 1: the bag holds 2, 3 ItemRefs"}},
        CheckCase{"GoodsMissingFromTheBag",
                  [](SaveBuilder& b) {
                      // Emptying slot 1 removes the bag's single unit of kind 2.
                      b.bagSlot(1, {-1, -1, 0});
                  },
                  {"tables: kind 2: the bag holds 0, 1 ItemRefs"}},
        CheckCase{"NegativeKinds",
                  [](SaveBuilder& b) { b.unit(6, -1); },
                  {"tables: CItem row 5 (id 6) has a negative kind -1",
                   "tables: ItemRef row 5 (kind -1, item id 6) has a negative kind"}},
        CheckCase{"DuplicateId",
                  [](SaveBuilder& b) { b.item(CItem::fresh(3, 1)); },
                  {"tables: CItem id 3 is in rows 2 and 5"}},
        CheckCase{"SkillCountOutsideTheTable",
                  [](SaveBuilder& b) { b.probe(-1); },
                  {"header: skill count -1 is outside 0..100"}},
        CheckCase{"EquipSkillCountAboveTheTable",
                  [](SaveBuilder& b) { b.headerInt(layout::kEquipSkillCountBase, 100); },
                  {"header: equip-skill count 100 is outside 0..99"}},
        CheckCase{"BagSlotCountAboveTheBag",
                  [](SaveBuilder& b) { b.headerInt(layout::kBagSlotCountBase, 1000); },
                  {"header: bag slot count 1000 is outside 0..999"}},
        CheckCase{"TableDamageBeforeHeaderCounts",
                  [](SaveBuilder& b) {
                      // The header damage comes first in the builder, but the output puts the
                      // tables line before the header line. The order of the output does not
                      // follow the order of the damage.
                      b.headerInt(layout::kEquipSkillCountBase, 100);
                      b.itemRef({1, 77}).bagSlot(0, {1, -1, 4});
                  },
                  {"tables: ItemRef row 5 (kind 1, item id 77) names no CItem",
                   "header: equip-skill count 100 is outside 0..99"}},
        CheckCase{"AttributeSlotCount",
                  [](SaveBuilder& b) {
                      CItem item = CItem::fresh(6, 41);
                      // 21 is one more than the largest allowed attribute slot count of 20.
                      item.slotCount = 21;
                      b.item(item).itemRef({41, 6}).bagSlot(3, {41, 6, 1});
                  },
                  {"tables: CItem row 5 (id 6) has an attribute slot count 21 outside 0..20"}},
        CheckCase{"BagSlotNamesNoItem",
                  [](SaveBuilder& b) {
                      // Slot 2 keeps kind 40, but it now points at item id 77, which does not
                      // exist.
                      b.bagSlot(2, {40, 77, 1});
                  },
                  {"tables: bag slot 2 (kind 40) names item id 77, which no CItem has"}},
        CheckCase{"BagKindTheCatalogueLacks",
                  [](SaveBuilder& b) {
                      // Kind 55 gets a CItem, a reference and a bag count, so only the catalogue
                      // lookup fails.
                      b.unit(6, 55).bagSlot(3, {55, -1, 1});
                  },
                  {"tables: bag slot 3 (kind 55) is no item of the catalogue"}},
        CheckCase{"SoulTheCatalogueLacks",
                  [](SaveBuilder& b) {
                      // The known save holds two souls, so this added soul sits in row 2.
                      b.soul({999, 1});
                  },
                  {"tables: soul row 2 has the id 999, which is no soul of the catalogue"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
