// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <random>
#include <sstream>

#include "app/app_host.h"
#include "edit/save_editor.h"
#include "edit/save_views.h"
#include "files/backup.h"
#include "platform/modal_dialog.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "res/review_texts.h"
#include "save/save_layout.h"
#include "tools/cli/cli_app.h"
#include "ui/basic_dialog.h"
#include "ui/review_dialog.h"

// The review of changes on the real window: its lines against crvn-cli diff of the
// saved file, what it says with nothing changed, and a line's place shown on a
// double-click.

namespace {

using namespace shell_fixture;

SaveBuilder startingSave() {
    SaveBuilder builder;
    // The starting save has money 500 and party level 3, one skill and one equip skill, and three
    // carried items: a sword with a fire soul and two attribute slots, a coat with no soul, and a
    // frost sword. It also has two goods stacks, each placed in a bag slot (3 and 4), and three
    // soul rows. open() writes these same bytes to both files.
    builder.headerInt(layout::kMoney, 500).headerInt(layout::kPartyLevel, 3);
    builder.skills({{1, 2, 4}}).equipSkills({{1, 1, 10}});
    CItem sword = item(10, kSword, 2, kFire);
    sword.attrSlots[0] = slot(0, kStrCode, 7);
    sword.attrSlots[1] = slot(1, 5, 2);
    carry(builder, 0, sword);
    carry(builder, 1, item(11, kCoat, 0, -1));
    carry(builder, 2, item(12, kSword, 0, kFrost));
    goods(builder, 20, kPotion, 3).bagSlot(3, {kPotion, -1, 3});
    goods(builder, 30, kOre, 2).bagSlot(4, {kOre, -1, 2});
    builder.soul({kFire, 2}).soul({kFrost, 1}).soul({kFire, 5});
    return builder;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline, so text ending in one yields no empty last line, and empty text
    // yields no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The numbers of a line in their order, signs and hex digits as written: every
// run of digits, with a minus sign right before it.
std::vector<std::string> numbersOf(const std::string& line) {
    // Out-of-range indexes count as non-digits, so the look-ahead past a '-' at the end of the
    // line is safe.
    const auto digit = [&](std::size_t i) {
        return i < line.size() && line[i] >= '0' && line[i] <= '9';
    };
    std::vector<std::string> found;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t start = i;
        // A minus joins the number only when a digit follows it. For example, "3 → -2" yields "3"
        // and "-2", while the '-' in "->" yields nothing.
        if (line[i] == '-' && digit(i + 1)) ++i;
        if (!digit(i)) {
            // A character that starts no number is passed over one at a time.
            i = start + 1;
            continue;
        }
        while (digit(i)) ++i;
        // For example, "消耗品 5 Potion：3 → 9" yields "5", "3" and "9", in that order.
        found.push_back(line.substr(start, i - start));
    }
    return found;
}

// The tool's first word of a line, and how the review begins the same line.
std::string reviewStartOf(const std::string& toolLine) {
    // The match is a prefix test (rfind at 0), and the first pair that matches wins. A line that
    // matches none gets an empty start, and then only its numbers are compared.
    static const std::pair<const char*, const char*> kStarts[] = {
        {"difficulty:", review_texts::kDifficulty},
        {"skill ", review_texts::kSkill},
        {"equip skill ", review_texts::kEquipSkill},
        {"item ", review_texts::kItem},
        {"goods ", review_texts::kGoods},
        {"soul row ", "武魂 第"},
        {"table", "表"},
        {"header ", review_texts::kHeaderBlock},
        {"trailing ", review_texts::kTrailingBlock}};
    for (const auto& [tool, review] : kStarts) {
        if (toolLine.rfind(tool, 0) == 0) return review;
    }
    return {};
}

class ReviewHost : public AppHost {
  public:
    // The diff compares against this untouched copy, because game.sav itself is overwritten by the
    // save.
    QString original;  // a copy of the file as opened
    QString path;

    void open() {
        const std::vector<unsigned char> bytes = startingSave().build();
        path = saveFile("game.sav", bytes);
        original = saveFile("original.sav", bytes);
        // ASSERT_TRUE here returns only from open(), not from the calling test.
        ASSERT_TRUE(start({path}));
    }

    // The review's summary and lines, read off the dialog as it shows; it is closed.
    std::pair<QString, QStringList> review() {
        QString summary;
        QStringList lines;
        // The runner gets the dialog once it shows, copies its summary and every row of its list,
        // then closes it with Cancel. The two values are therefore filled in by the time trigger()
        // returns.
        platform::ScopedDialogRunner runner([&](QDialog& dialog) {
            auto& shown = dynamic_cast<CReviewDialog&>(dialog);
            summary = shown.summary()->text();
            for (int i = 0; i < shown.lineList()->count(); ++i)
                lines << shown.lineList()->item(i)->text();
            return ids::kCancel;
        });
        action(ids::kFileReview)->trigger();
        return {summary, lines};
    }

    std::string toolDiff() {
        std::ostringstream out, err;
        std::istringstream in;
        // The command-line tool runs in-process on the same data root, with the original as the
        // first file and the saved file as the second. Only its standard output is kept; stderr is
        // ignored.
        runCli(
            {"crvn-cli", "--data", root.path(), "diff", original.toStdString(), path.toStdString()},
            in, out, err);
        return out.str();
    }
};

// Random edits of every kind the window makes, through the editing model.
void randomEdits(SaveEditor& editor, std::mt19937& random, int count) {
    // pick(n) is uniform over 0…n-1, so n must be at least 1. The size guards below keep the
    // removal, replacement and soul edits from calling it with an empty range.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const SaveFile& save = editor.save();
    for (int e = 0; e < count; ++e) {
        switch (pick(8)) {
            case 0: {
                const auto values = save_views::basicValues(editor);
                const auto& value =
                    values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))];
                // The header word at a randomly chosen basic value's offset gets a value from 0 to
                // 99999.
                editor.setHeaderWord(static_cast<std::size_t>(value.offset), pick(100000));
                break;
            }
            case 1:
                editor.setGoodsQuantity(pick(save.itemList().size()), pick(6));
                break;
            case 2: {
                // A new sword or coat, with or without a fire soul, and an agility slot from 0 to
                // 49.
                CItem record = item(0, pick(2) == 0 ? kSword : kCoat, 1, pick(2) == 0 ? -1 : kFire);
                record.attrSlots[0] = slot(0, kAgiCode, pick(50));
                editor.addItem(record);
                break;
            }
            case 3:
                if (save.equipList().size() > 0) {
                    const int row = pick(save.equipList().size());
                    CItem record = save.equipList().ListAt(row).get();
                    record.soulId = pick(2) == 0 ? -1 : kFrost;
                    record.attrSlots[0] = slot(0, kStrCode, pick(90));
                    editor.replaceItem(row, record);
                }
                break;
            case 4:
                if (save.equipList().size() > 0)
                    editor.removeItems({pick(save.equipList().size())});
                break;
            case 5:
                if (save.TableCount(layout::kSoulTable) > 0)
                    editor.setSoulValue(pick(save.TableCount(layout::kSoulTable)), pick(40));
                break;
            case 6:
                editor.addSoul({pick(2) == 0 ? kFire : kFrost, pick(9)});
                break;
            case 7:
                if (save.TableCount(layout::kSoulTable) > 0)
                    editor.removeSouls({pick(save.TableCount(layout::kSoulTable))});
                break;
        }
    }
}

// After random edits the review's lines are crvn-cli diff's of the saved file
// against the original, line for line: the same part, the same numbers; and once
// saved, the review says nothing changed.
TEST(ReviewChanges, LinesMatchTheToolsDiffOfTheSavedFile) {
    // Each seed gets a fresh host and file and a fixed edit sequence: 3 + 2×seed edits, so 5 edits
    // for seed 1 and 15 for seed 6.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        ReviewHost host;
        host.open();
        std::mt19937 random(seed);
        randomEdits(host.app->editor(), random, 3 + static_cast<int>(seed) * 2);
        // The review is read before saving, so it describes the changes in memory. The diff then
        // checks that those changes are exactly what reached the disk.
        const auto [summary, lines] = host.review();

        platform::MessageBoxRecorder saved;
        host.action(ids::kFileSave)->trigger();
        ASSERT_EQ(saved.texts(), QStringList{"保存成功"});
        const std::vector<std::string> toolLines = linesOf(host.toolDiff());
        // The line counts must match before indexing. Otherwise lines[i] could run past the end;
        // the tool's output is printed on failure.
        ASSERT_EQ(static_cast<std::size_t>(lines.size()), toolLines.size()) << host.toolDiff();
        // With at least five edits, the review is expected to show at least one line.
        EXPECT_FALSE(lines.empty());
        for (std::size_t i = 0; i < toolLines.size(); ++i) {
            const std::string line = lines[static_cast<int>(i)].toStdString();
            SCOPED_TRACE(toolLines[i] + "  |  " + line);
            // The wording differs between the tool and the review, so each line is checked only by
            // its numbers and, where known, its opening words.
            EXPECT_EQ(numbersOf(line), numbersOf(toolLines[i]));
            const std::string start = reviewStartOf(toolLines[i]);
            if (!start.empty()) {
                EXPECT_EQ(line.rfind(start, 0), 0u);
            }
        }
        // Once saved, the document matches the file on disk, so a second review lists no lines.
        EXPECT_EQ(host.review().second, QStringList{});
    }
}

TEST(ReviewChanges, NothingChangedSaysSo) {
    ReviewHost host;
    host.open();
    const auto [summary, lines] = host.review();
    EXPECT_EQ(summary, QString::fromUtf8(review_texts::kNothingChanged));
    EXPECT_TRUE(lines.isEmpty());
}

TEST(ReviewChanges, ShownInTheTraditionalScript) {
    ReviewHost host;
    host.open();
    host.app->editor().setGoodsQuantity(0, 9);
    // The script is switched after the edit, so the review's texts follow the script in force when
    // it opens, not when the edit was made.
    host.action(ids::kScriptTraditional)->trigger();
    const auto [summary, lines] = host.review();
    // The quantity, then the records it added to tables 1 and 3.
    EXPECT_EQ(lines, (QStringList{QString::fromUtf8("消耗品 5 Potion：3 → 9"),
                                  QString::fromUtf8("表1：8 → 14 條記錄"),
                                  QString::fromUtf8("表3：8 → 14 條記錄")}));
    // The summary text is also converted to the traditional script.
    EXPECT_TRUE(summary.startsWith(QString::fromUtf8("內存中的存檔")));
}

struct PlaceCase {
    const char* name;
    std::function<void(SaveEditor&)> edit;
    // The index of the review line that is double-clicked. The tab, list id and row are where that
    // line is expected to lead.
    int line;  // double-clicked
    int tab;
    int listId;
    int row;
};

// Gives each case its name in test output.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ReviewPlace : public testing::TestWithParam<PlaceCase> {};

// A double-click on a line closes the review and shows the line's tab with its
// row selected.
TEST_P(ReviewPlace, DoubleClickShowsTabAndRow) {
    const PlaceCase& c = GetParam();
    ReviewHost host;
    host.open();
    c.edit(host.app->editor());
    // The case starts on a tab other than the expected one, so passing requires the double-click
    // to switch tabs.
    host.view().setCurrentIndex(c.tab == 0 ? 1 : 0);
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        QListWidget* list = dynamic_cast<CReviewDialog&>(dialog).lineList();
        QListWidgetItem* item = list->item(c.line);
        // A line index past the list's end cancels the dialog, and the test then fails on its
        // checks instead of waiting on the dialog.
        if (item == nullptr) return ids::kCancel;
        const QPoint at = list->visualItemRect(item).center();
        // The row is clicked to select it, then double-clicked. A double-click that closed the
        // dialog hands back its result; a dialog still open is cancelled.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return dialog.isVisible() ? ids::kCancel : dialog.result();
    });
    host.action(ids::kFileReview)->trigger();
    EXPECT_EQ(host.view().currentIndex(), c.tab);
    // The lists on the basic page (tab 0) are found by their control ids; the lists on every other
    // tab are found with listById.
    CListCtrlEx* list = c.tab == 0 ? nullptr : host.view().listById(c.listId);
    if (c.tab == 0) {
        CBasicDialog* page = host.view().basicDialog();
        for (CListCtrlEx* l : {page->valueList(), page->skillList(), page->equipSkillList()})
            if (l->controlId() == c.listId) list = l;
    }
    ASSERT_NE(list, nullptr);
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // Exactly one row must be selected: the one the line names.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewPlace,
    testing::Values(PlaceCase{"Money", [](SaveEditor& e) { e.setHeaderWord(layout::kMoney, 9); }, 0,
                              0, ids::kValueList, 4},
                    PlaceCase{"SecondGoods", [](SaveEditor& e) { e.setGoodsQuantity(1, 5); }, 0, 2,
                              ids::kConsumableList, 1},
                    PlaceCase{"ChangedItem",
                              [](SaveEditor& e) {
                                  CItem record = e.save().equipList().ListAt(2).get();
                                  record.soulId = -1;
                                  e.replaceItem(2, record);
                              },
                              0, 1, ids::kItemList, 2},
                    PlaceCase{"SoulAfterARemoval",
                              [](SaveEditor& e) {
                                  e.removeSouls({0});
                                  e.setSoulValue(1, 30);
                              },
                              1, 3, ids::kSoulList, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The question on close offers the review; after it the question comes back, and a
// save from the review answers it.
TEST(ReviewChanges, OfferedByTheCloseQuestion) {
    ReviewHost host;
    host.open();
    host.app->editor().setGoodsQuantity(0, 7);
    int reviews = 0;
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        ++reviews;
        // Each review shows three lines: the quantity change and the record counts of the two
        // tables it changed.
        EXPECT_EQ(dynamic_cast<CReviewDialog&>(dialog).lineList()->count(), 3);
        // The first review is cancelled, which brings the close question back. The second returns
        // kReviewSave, which saves and so answers the question.
        return reviews == 1 ? ids::kCancel : ids::kReviewSave;
    });
    platform::QuestionBoxRecorder questions;
    // Both replies are Other; each one opens the review.
    questions.answers << platform::Reply::Other << platform::Reply::Other;
    platform::MessageBoxRecorder boxes;
    // The close succeeds only because the review's save cleared the modified flag.
    EXPECT_TRUE(host.frame().close());
    EXPECT_EQ(reviews, 2);
    EXPECT_EQ(questions.asked().size(), 2);
    EXPECT_EQ(boxes.texts(), QStringList{"保存成功"});
    EXPECT_FALSE(host.doc().IsModified());
    host.started = false;
}

}  // namespace
