/*
 * Tests the extended list control: its in-place cell editor, how an edit is committed and
 * reported, how cell texts read as numbers, and cells bound to a block of memory. A click on an
 * editable column opens a digits-only editor over the cell. A commit stores the text and, if it
 * changed, notifies the two nearest command targets above the list, parent first. Cells may come
 * from an owner callback instead of stored text. Bound rows map up to three columns to four-byte
 * offsets in a block that SyncBoundCells copies either way. Most tests use ListHost, which records
 * the notes in its log.
 */
#include "ui/list_ctrl_ex.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "edit/list_cell_number.h"
#include "platform/dialog_builder.h"
#include "res/ids.h"
#include "tests/ui/list_test_host.h"

namespace {

using list_test::ListHost;
using list_test::Note;

// ---- In-place editor ----------------------------------------------------------------

TEST(ListCellEditor, IsAHiddenDigitsOnlyChildWithItsId) {
    ListHost host;
    const QLineEdit* editor = host.list->cellEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(host.list->isAncestorOf(editor));
    EXPECT_EQ(platform::controlIdOf(*editor), ids::kCellEditor);
    EXPECT_EQ(platform::findControl(host.grand, ids::kCellEditor), editor);
    EXPECT_FALSE(editor->isVisible());
    // The editor is a child of the list, yet findControl also reaches it by id from the
    // grandparent.
    EXPECT_EQ(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    host.clickCell(2, 1);
    ASSERT_TRUE(host.editorShown());
    // Only digits are admitted: the minus, the letter and the space are dropped, so -4a5 becomes
    // 45.
    QTest::keyClicks(const_cast<QLineEdit*>(editor), "-4a5 ");
    EXPECT_EQ(editor->text(), "45");
}

// Whatever the cell held when the editor opened, only digits can be typed: a cell that
// opens on a text the digits-only rule would refuse must not let other keys through.
struct TypedCase {
    const char* name;
    const char* held;   // the cell's text when the editor opens (all of it selected)
    const char* keys;   // typed over it
    const char* after;  // the editor's text then
};

// Each case starts with all of held selected, and a key is admitted only if the text it leaves is
// all digits. For example, typing -5 over -100: the minus would leave "-" and is refused, then 5
// replaces the selection. By the same rule, abc leaves -100 as it was.
constexpr TypedCase kTypedCases[] = {
    {"MinusOverNegative", "-100", "-5", "5"},     {"LettersOverNegative", "-100", "abc", "-100"},
    {"MixedOverNegative", "-100", "12a3", "123"}, {"MinusOverLetters", "x7", "-8", "8"},
    {"MinusOverDigits", "70", "-9z", "9"},        {"SpaceAndPlusOverNegative", "-1", " +4", "4"},
};

class ListEditorTyping : public testing::TestWithParam<TypedCase> {};

TEST_P(ListEditorTyping, AdmitsDigitsOnlyWhateverTheCellHeld) {
    const TypedCase& c = GetParam();
    ListHost host;
    host.list->setCellText(2, 1, c.held);
    host.clickCell(2, 1);
    ASSERT_TRUE(host.editorShown());
    QLineEdit* editor = const_cast<QLineEdit*>(host.list->cellEditor());
    EXPECT_EQ(editor->text().toStdString(), c.held);
    QTest::keyClicks(editor, c.keys);
    EXPECT_EQ(editor->text().toStdString(), c.after);
    // Return commits the editor's text into the cell.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(host.list->cellText(2, 1), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cells, ListEditorTyping, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListCellEditor, OpenedOnANegativeNumberKeepsItUntilDigitsReplaceIt) {
    ListHost host;
    host.list->setCellText(2, 1, "-100");
    host.clickCell(2, 1);
    QLineEdit* editor = const_cast<QLineEdit*>(host.list->cellEditor());
    // Appending to the text is refused, as the result is no number of digits only.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "5");
    EXPECT_EQ(editor->text(), "-100");
    // Taking the sign away leaves digits, which it admits.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), "100");
    // Nor does it take the sign back once it is gone.
    QTest::keyClicks(editor, "-");
    EXPECT_EQ(editor->text(), "100");
    // Enter on an untouched negative cell commits nothing.
    host.clickCell(3, 1);
    host.list->setCellText(4, 1, "-7");
    host.log.clear();
    host.clickCell(4, 1);
    QTest::keyClick(const_cast<QLineEdit*>(host.list->cellEditor()), Qt::Key_Return);
    // The text did not change, so no note is sent and the cell keeps -7.
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(host.list->cellText(4, 1), "-7");
}

struct OpenCase {
    const char* name;
    // Sets up the list's editable columns before the click.
    std::function<void(CListCtrlEx&)> configure;
    int column;
    bool opens;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class ListEditorOpens : public testing::TestWithParam<OpenCase> {};

TEST_P(ListEditorOpens, OnEditableColumnsOnly) {
    const OpenCase& c = GetParam();
    ListHost host;
    c.configure(*host.list);
    host.clickCell(3, c.column);

    EXPECT_EQ(host.editorShown(), c.opens);
    // The clicked row and column are recorded even when the column opens no editor.
    EXPECT_EQ(host.list->GetEditColumn(), c.column);
    EXPECT_EQ(host.list->GetEditRow(), 3);
    if (c.opens) {
        const QLineEdit* editor = host.list->cellEditor();
        // An opened editor covers the cell exactly, shows its text, holds the focus and has all
        // its text selected.
        EXPECT_EQ(editor->geometry(), host.cellRect(3, c.column));
        EXPECT_EQ(editor->text().toStdString(), host.list->cellText(3, c.column));
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->selectedText(), editor->text());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ListEditorOpens,
    testing::Values(OpenCase{"column1ByDefault", [](CListCtrlEx&) {}, 1, true},
                    OpenCase{"column0Not", [](CListCtrlEx&) {}, 0, false},
                    OpenCase{"column2WhenMarked",
                             [](CListCtrlEx& l) { l.SetColumnEditable(2, true); }, 2, true},
                    OpenCase{"column1WhenUnmarked",
                             [](CListCtrlEx& l) { l.SetColumnEditable(1, false); }, 1, false},
                    OpenCase{"flagsBeyond29Ignored",
                             [](CListCtrlEx& l) {
                                 // Indices 30 and -1 lie outside the flags' range; setting them
                                 // must not make column 2 editable.
                                 l.SetColumnEditable(30, true);
                                 l.SetColumnEditable(-1, true);
                             },
                             2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListCellEditor, ClickOnAnotherCellCommitsTheOpenEdit) {
    ListHost host;
    host.edit(1, 1, "77");
    // Clicking another editable cell commits row 1 and reopens the editor there. The commit's
    // parent and grandparent notes are the log's two entries.
    host.clickCell(4, 1);
    EXPECT_TRUE(host.editorShown());
    EXPECT_EQ(host.list->cellEditor()->geometry(), host.cellRect(4, 1));
    EXPECT_EQ(host.list->cellText(1, 1), "77");
    ASSERT_EQ(host.log.size(), 2u);
    EXPECT_EQ(host.log[0].row, 1);

    // A click on column 0 closes the editor, and row 4's unchanged text sends nothing.
    host.clickCell(6, 0);
    EXPECT_FALSE(host.editorShown());
    EXPECT_EQ(host.list->GetEditColumn(), 0);
    EXPECT_EQ(host.list->GetEditRow(), 6);
    EXPECT_EQ(host.log.size(), 2u);  // row 4 was left as it was
}

TEST(ListCellEditor, ControlClickOnlyTogglesTheSelection) {
    ListHost host;
    host.clickCell(1, 0);
    // Ctrl+click only adds row 3 to the selection, even on the editable column 1.
    host.clickCell(3, 1, Qt::ControlModifier);

    EXPECT_FALSE(host.editorShown());
    EXPECT_EQ(host.selectedRows(), (std::vector<int>{1, 3}));
}

TEST(ListCellEditor, WithoutCreateCellEditorNothingOpens) {
    QWidget window;
    // The list is built without CreateCellEditor, so clicks open nothing and CommitCellEdit has no
    // edit to store.
    auto* list = new CListCtrlEx(&window, 1102);
    list->setGeometry(0, 0, 300, 200);
    list->insertColumn("属性", 60);
    list->insertColumn("数值", 80);
    list->insertRow("a");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(0, 1)).center());
    EXPECT_EQ(list->cellEditor(), nullptr);
    list->CommitCellEdit();
    EXPECT_EQ(list->GetEditText(), "");
    window.close();
}

// ---- Commit -----------------------------------------------------------------------------

struct CommitCase {
    const char* name;
    std::function<void(ListHost&)> act;
    // Forty rows overflow a list 150 px high, so the scroll cases have room to move.
    int rows = 40;  // enough to scroll in a 150 px list
};

void PrintTo(const CommitCase& c, std::ostream* os) { *os << c.name; }

class ListCommit : public testing::TestWithParam<CommitCase> {};

TEST_P(ListCommit, StoresTheTextAndTellsParentThenGrandparent) {
    ListHost host(GetParam().rows, QSize(300, 150));
    host.edit(1, 1, "5");
    ASSERT_TRUE(host.editorShown());
    GetParam().act(host);

    EXPECT_FALSE(host.editorShown());
    EXPECT_EQ(host.list->cellText(1, 1), "5");
    // A changed commit sends the same note to the parent and then the grandparent: the list id,
    // the change code, row 1, column 1 and the text.
    const std::vector<Note> expected{
        {"parent", list_test::kListId, ids::kNotifyCellChanged, 1, 1, "5"},
        {"grand", list_test::kListId, ids::kNotifyCellChanged, 1, 1, "5"}};
    EXPECT_EQ(host.log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, ListCommit,
    testing::Values(
        CommitCase{"leftPressElsewhere", [](ListHost& h) { h.clickCell(5, 0); }},
        CommitCase{"rightPress",
                   [](ListHost& h) {
                       QTest::mouseClick(h.viewport(), Qt::RightButton, Qt::NoModifier,
                                         h.cellCentre(3, 0));
                   }},
        CommitCase{"wheel",
                   [](ListHost& h) {
                       // The wheel cases use only 3 rows, so there is nothing to scroll and the
                       // commit must come from the wheel event itself.
                       const QPoint at = h.cellCentre(2, 0);
                       QWheelEvent wheel(at, h.viewport()->mapToGlobal(at), QPoint(),
                                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                         Qt::NoScrollPhase, false);
                       QApplication::sendEvent(h.viewport(), &wheel);
                   },
                   3},  // nothing to scroll: the wheel alone commits
        CommitCase{"verticalScroll",
                   [](ListHost& h) {
                       h.list->verticalScrollBar()->triggerAction(
                           QAbstractSlider::SliderSingleStepAdd);
                   }},
        CommitCase{"horizontalScroll",
                   [](ListHost& h) {
                       // Column 2 is widened to 400 px so that the horizontal bar has a range.
                       h.list->setColumnWidth(2, 400);
                       h.list->horizontalScrollBar()->triggerAction(
                           QAbstractSlider::SliderSingleStepAdd);
                   }},
        CommitCase{"focusLoss", [](ListHost& h) { h.other->setFocus(Qt::TabFocusReason); }},
        CommitCase{"pressBelowLastRow",
                   [](ListHost& h) { h.click(QPoint(30, h.viewport()->height() - 2)); }, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListCommitText, UnchangedTextSendsNothing) {
    ListHost host;
    host.edit(2, 1, "20");  // the cell already reads 20
    host.clickCell(5, 0);
    EXPECT_FALSE(host.editorShown());
    // Committing an unchanged text stores nothing and sends no note.
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(host.list->cellText(2, 1), "20");
}

TEST(ListCommitText, IsStoredVerbatimAndReadAsANumber) {
    ListHost host;
    host.edit(2, 1, "007");
    host.clickCell(5, 0);
    // The text is kept as typed, leading zeros and all, while GetCellInt reads 007 as 7.
    EXPECT_EQ(host.list->cellText(2, 1), "007");
    EXPECT_EQ(host.list->GetCellInt(2, 1), 7);

    host.clickCell(3, 1);
    // The click selects the whole text, so one Backspace empties the cell, and an empty cell reads
    // as 0.
    QTest::keyClick(const_cast<QLineEdit*>(host.list->cellEditor()), Qt::Key_Backspace);
    host.clickCell(5, 0);
    EXPECT_EQ(host.list->cellText(3, 1), "");
    EXPECT_EQ(host.list->GetCellInt(3, 1), 0);
}

TEST(ListCommitText, EditedTextLastsUntilTheNextCommit) {
    ListHost host;
    host.edit(2, 1, "8");
    host.list->CommitCellEdit();
    // GetEditText keeps the last committed text until the next commit. A commit with no open edit
    // clears it and sends nothing.
    EXPECT_EQ(host.list->GetEditText(), "8");
    ASSERT_EQ(host.log.size(), 2u);
    host.list->CommitCellEdit();
    EXPECT_EQ(host.list->GetEditText(), "");
    EXPECT_EQ(host.log.size(), 2u);
}

TEST(ListCommitText, NearestTargetsUpTheChainAreTold) {
    // The list sits in a plain widget inside a plain widget: the first two command targets
    // above it are told, whatever lies between.
    std::vector<Note> log;
    // A third command target above the two nearest ones is not told.
    list_test::Recorder farthest("farthest", &log);
    // Widgets made with new are owned by their parents and are destroyed with farthest, the top
    // window on the stack.
    auto* top = new list_test::Recorder("top", &log, &farthest);
    auto* near = new list_test::Recorder("near", &log, top);
    auto* plain1 = new QWidget(near);
    auto* plain2 = new QWidget(plain1);
    for (QWidget* w : std::initializer_list<QWidget*>{&farthest, top, near, plain1, plain2}) {
        w->resize(400, 300);
    }
    auto* list = new CListCtrlEx(plain2, 1105);
    list->resize(300, 200);
    list->insertColumn("名称", 60);
    list->insertColumn("数量", 80);
    list->CreateCellEditor();
    list->insertRow("a");
    list->setCellText(0, 1, "3");
    // All three recorders are set to log notes from the list; only near and top must record one.
    near->watch(list);
    top->watch(list);
    farthest.watch(list);
    farthest.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&farthest));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(0, 1)).center());
    QTest::keyClicks(const_cast<QLineEdit*>(list->cellEditor()), "4");
    list->CommitCellEdit();

    const std::vector<Note> expected{{"near", 1105, ids::kNotifyCellChanged, 0, 1, "4"},
                                     {"top", 1105, ids::kNotifyCellChanged, 0, 1, "4"}};
    EXPECT_EQ(log, expected);
    farthest.close();
}

TEST(ListCommitText, OwnerDataAsksTheOwnerAndKeepsNoText) {
    ListHost host;
    int asked = 0;
    int outside = 0;
    constexpr int kRows = 6;
    // Counts every call, and separately any call for a cell outside six rows and three columns.
    // Column 0 gets "item N" and other columns N + 100.
    host.list->setOwnerData([&](int row, int column) {
        ++asked;
        if (row < 0 || row >= kRows || column < 0 || column > 2) ++outside;
        return column == 0 ? "item " + std::to_string(row) : std::to_string(row + 100);
    });
    host.list->setRowCount(kRows);
    // Processing events lets the view paint, which asks the owner for the texts.
    QApplication::processEvents();
    EXPECT_GT(asked, 0);
    // In owner-data mode rows cannot be inserted, and insertRow answers -1.
    EXPECT_EQ(host.list->insertRow("x"), -1);

    host.edit(2, 1, "9");
    EXPECT_EQ(host.list->cellEditor()->text(), "9");
    host.clickCell(4, 0);

    const std::vector<Note> expected{
        {"parent", list_test::kListId, ids::kNotifyCellChanged, 2, 1, "9"},
        {"grand", list_test::kListId, ids::kNotifyCellChanged, 2, 1, "9"}};
    EXPECT_EQ(host.log, expected);
    // The commit is reported with 9, yet the cell still reads the owner's 102 (row 2 + 100): no
    // text is kept, and setCellText and SetCellInt do not change what it reads.
    EXPECT_EQ(host.list->cellText(2, 1), "102");
    host.list->setCellText(2, 1, "1");
    host.list->SetCellInt(2, 1, 1);
    EXPECT_EQ(host.list->cellText(2, 1), "102");
    EXPECT_EQ(host.list->GetCellInt(2, 1), 102);
    // A row past the end reads empty without the owner being asked, so outside stays 0.
    EXPECT_EQ(host.list->cellText(kRows, 0), "");
    EXPECT_EQ(outside, 0);
}

TEST(ListCommitText, OwnerDataEditOpensOnTheOwnersText) {
    ListHost host;
    host.list->setOwnerData(
        [](int row, int column) { return std::to_string(row * 1000 + column); });
    host.list->setRowCount(5);
    host.clickCell(3, 1);
    ASSERT_TRUE(host.editorShown());
    // The editor opens on the owner's text: 3 * 1000 + 1 = 3001 for row 3, column 1.
    EXPECT_EQ(host.list->cellEditor()->text(), "3001");
}

// ---- Numbers in cells -------------------------------------------------------------------

struct NumberCase {
    const char* name;
    const char* text;
    std::int32_t value;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class ListCellNumber : public testing::TestWithParam<NumberCase> {};

// Column 2's text is read both through the list and by cell_number::parse directly, and the two
// must agree.
TEST_P(ListCellNumber, ReadsLikeStrtolClampedTo32Bits) {
    ListHost host(1);
    host.list->setCellText(0, 2, GetParam().text);
    EXPECT_EQ(host.list->GetCellInt(0, 2), GetParam().value);
    EXPECT_EQ(cell_number::parse(GetParam().text), GetParam().value);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The cases follow strtol: leading white space and a sign are taken, reading stops at the first
// non-digit, a sign followed by a space gives 0, and results beyond 32 bits are clamped to the
// nearest limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ListCellNumber,
    testing::Values(NumberCase{"leadingZeros", "007", 7}, NumberCase{"empty", "", 0},
                    NumberCase{"noDigits", "abc", 0}, NumberCase{"signOnly", "-", 0},
                    NumberCase{"whiteSpaceSignTrailing", " \t-12x3", -12},
                    NumberCase{"plus", "+5", 5}, NumberCase{"spaceAfterSign", "- 5", 0},
                    NumberCase{"max", "2147483647", kMax},
                    NumberCase{"aboveMax", "2147483648", kMax},
                    NumberCase{"min", "-2147483648", kMin},
                    NumberCase{"belowMin", "-2147483649", kMin},
                    NumberCase{"farBeyond", "99999999999999999999999", kMax},
                    NumberCase{"farBelow", "-99999999999999999999999", kMin}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListCellNumberWrite, SetCellIntWritesPlainDecimal) {
    ListHost host(1);
    // Negative values and both limits are written in plain decimal, with a leading minus only for
    // negatives.
    const std::array<std::pair<std::int32_t, const char*>, 5> cases{
        {{-1, "-1"}, {0, "0"}, {2500, "2500"}, {kMax, "2147483647"}, {kMin, "-2147483648"}}};
    for (const auto& [value, text] : cases) {
        host.list->SetCellInt(0, 1, value);
        EXPECT_EQ(host.list->cellText(0, 1), text);
    }
}

// ---- Bound cells ------------------------------------------------------------------------

std::int32_t wordAt(const std::vector<unsigned char>& block, std::size_t offset) {
    // Copies the four bytes at offset into an int32 in the host's byte order; the caller keeps
    // offset + 4 within the block.
    std::int32_t v = 0;
    std::memcpy(&v, block.data() + offset, 4);
    return v;
}

void putWord(std::vector<unsigned char>& block, std::size_t offset, std::int32_t v) {
    std::memcpy(block.data() + offset, &v, 4);
}

TEST(ListBoundCells, ShowTheBlockAndStoreTypedNumbersClamped) {
    ListHost host(0);
    std::vector<unsigned char> block(16, 0);
    putWord(block, 0, 41);
    putWord(block, 4, -7);
    putWord(block, 8, 123456);
    host.list->BindData(block.data(), block.size());
    // AddBoundRow takes a label and the offsets for three columns, with -1 leaving a column
    // unbound, and returns the new row's index.
    EXPECT_EQ(host.list->AddBoundRow("a", 0, 4, -1), 0);
    EXPECT_EQ(host.list->AddBoundRow("b", 8, -1, 12), 1);
    EXPECT_EQ(host.list->cellText(0, 0), "a");
    EXPECT_EQ(host.list->cellText(0, 1), "41");
    EXPECT_EQ(host.list->cellText(0, 2), "-7");
    EXPECT_EQ(host.list->cellText(1, 1), "123456");
    EXPECT_EQ(host.list->cellText(1, 2), "");

    host.edit(0, 1, "2147483648");
    host.clickCell(1, 0);
    ASSERT_EQ(host.list->cellText(0, 1), "2147483648");
    // true copies cells into the block. 2147483648 is clamped to kMax on the way, and the cells
    // left alone keep their words.
    ASSERT_TRUE(host.list->SyncBoundCells(true));
    EXPECT_EQ(wordAt(block, 0), kMax);
    EXPECT_EQ(wordAt(block, 4), -7);
    EXPECT_EQ(wordAt(block, 8), 123456);
    EXPECT_EQ(wordAt(block, 12), 0);  // column 3 of row 1 is bound but has no text

    putWord(block, 4, 99);
    putWord(block, 12, -3);
    // false copies the block into the cells, so the clamped word now reads 2147483647 and the word
    // changed at offset 4 shows 99.
    ASSERT_TRUE(host.list->SyncBoundCells(false));
    EXPECT_EQ(host.list->cellText(0, 1), "2147483647");
    EXPECT_EQ(host.list->cellText(0, 2), "99");
}

TEST(ListBoundCells, ValuesAreLittleEndianInTheBlock) {
    ListHost host(0);
    std::vector<unsigned char> block{0x01, 0x02, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    host.list->BindData(block.data(), block.size());
    host.list->AddBoundRow("a", 0, 4, -1);
    // Read low byte first, the bytes 01 02 00 00 give 0x201 = 513, and four FF bytes give -1.
    EXPECT_EQ(host.list->cellText(0, 1), "513");
    EXPECT_EQ(host.list->cellText(0, 2), "-1");
    host.list->SetCellInt(0, 1, 0x0A0B0C0D);
    host.list->SyncBoundCells(true);
    // 0x0A0B0C0D is stored low byte first as 0D 0C 0B 0A, and the second word is left as it was.
    EXPECT_EQ(block, (std::vector<unsigned char>{0x0D, 0x0C, 0x0B, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(ListBoundCells, UnboundRowsAndNoBlock) {
    ListHost host(0);
    // With no block, syncing reports false, yet a bound row is still added with empty cells.
    EXPECT_FALSE(host.list->SyncBoundCells(true));
    EXPECT_EQ(host.list->AddBoundRow("no block", 0, 4, 8), 0);
    EXPECT_EQ(host.list->cellText(0, 1), "");

    std::vector<unsigned char> block(12, 0xAB);
    const std::vector<unsigned char> before = block;
    host.list->BindData(block.data(), block.size());
    // A row with every offset -1 is unbound, so syncing leaves its typed 5 alone.
    EXPECT_EQ(host.list->AddBoundRow("free", -1, -1, -1), 1);
    EXPECT_EQ(host.list->cellText(1, 0), "free");
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(host.list->cellText(1, c), "");
    host.list->setCellText(1, 1, "5");
    EXPECT_TRUE(host.list->SyncBoundCells(false));
    EXPECT_EQ(host.list->cellText(1, 1), "5");
    // Row 0 was bound while no block was set; its bindings hold once one is.
    EXPECT_EQ(host.list->cellText(0, 2), "-1414812757");  // 0xABABABAB
    host.list->setCellText(0, 1, "1");
    host.list->setCellText(0, 2, "");
    // An empty cell is written to the block as 0.
    EXPECT_TRUE(host.list->SyncBoundCells(true));
    EXPECT_EQ(wordAt(block, 0), 1);
    EXPECT_EQ(wordAt(block, 4), 0);

    // Unbinding with a null block makes syncing report false and leave the old memory untouched.
    host.list->BindData(nullptr, 0);
    block = before;
    EXPECT_FALSE(host.list->SyncBoundCells(true));
    EXPECT_EQ(block, before);
}

TEST(ListBoundCells, OffsetsReachingOutsideTheBlockAreSkipped) {
    ListHost host(0);
    // 16 bound bytes followed by guard bytes the list must never touch.
    std::vector<unsigned char> storage(32, 0x5A);
    host.list->BindData(storage.data(), 16);
    // An offset is used only if all four of its bytes lie inside the 16 bound ones. Offset 12
    // fits; 13 and 16 would reach past the end; INT32_MAX, -2 and 14 fail as well, so those cells
    // stay empty.
    host.list->AddBoundRow("edge", 12, 13, 16);
    host.list->AddBoundRow("far", std::numeric_limits<std::int32_t>::max(), -2, 14);
    EXPECT_EQ(host.list->cellText(0, 1), "1515870810");  // 0x5A5A5A5A
    EXPECT_EQ(host.list->cellText(0, 2), "");
    for (int r = 0; r < 2; ++r) {
        for (int c = 1; c <= 2; ++c) host.list->SetCellInt(r, c, 0);
    }
    EXPECT_TRUE(host.list->SyncBoundCells(true));
    // Syncing writes zeros only where a whole word fits, and the guard bytes past 16 must keep
    // their value.
    for (std::size_t i = 16; i < storage.size(); ++i) EXPECT_EQ(storage[i], 0x5A) << i;
    EXPECT_EQ(wordAt(storage, 12), 0);
}

TEST(ListBoundCells, RowsBeyondTheBindingTableGetTheirLabelOnly) {
    ListHost host(0);
    // One hundred rows more than the binding table holds. The checks at rows 999 and 1000 expect
    // the table to end after row 999.
    constexpr int kRows = list_values::kBoundRowCapacity + 100;
    std::vector<unsigned char> block(4 * kRows);
    // Row r's word holds r + 1, so each bound row shows one more than its index.
    for (int r = 0; r < kRows; ++r) putWord(block, 4 * static_cast<std::size_t>(r), r + 1);
    host.list->BindData(block.data(), block.size());
    // g++ 12 at -O3 reports an overlapping copy inside the inlined concatenation of
    // a one-character literal and a string (GCC bug 105329), a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    for (int r = 0; r < kRows; ++r) {
        ASSERT_EQ(host.list->AddBoundRow("r" + std::to_string(r), 4 * r, -1, -1), r);
    }
#pragma GCC diagnostic pop
    EXPECT_EQ(host.list->cellText(999, 1), "1000");
    EXPECT_EQ(host.list->cellText(1000, 0), "r1000");
    EXPECT_EQ(host.list->cellText(1000, 1), "");
    EXPECT_EQ(host.list->cellText(kRows - 1, 1), "");

    host.list->SetCellInt(999, 1, -9);
    host.list->SetCellInt(1050, 1, -9);
    ASSERT_TRUE(host.list->SyncBoundCells(true));
    EXPECT_EQ(wordAt(block, 4 * 999), -9);
    // Row 1050 has no binding, so its -9 never reaches the block, which keeps 1051.
    EXPECT_EQ(wordAt(block, 4 * 1050), 1051);
}

TEST(ListBoundCells, RowsRefilledWithoutBindingsDropTheOldOnes) {
    ListHost host(0);
    std::vector<unsigned char> block(8, 0);
    host.list->BindData(block.data(), block.size());
    host.list->AddBoundRow("bound", 0, 4, -1);
    // deleteAllRows also drops the rows' bindings, so the plain row put at 0 writes nothing to
    // offset 0.
    host.list->deleteAllRows();
    host.list->insertRow("plain");
    host.list->setCellText(0, 1, "12");
    ASSERT_TRUE(host.list->SyncBoundCells(true));
    EXPECT_EQ(wordAt(block, 0), 0);
}

}  // namespace
