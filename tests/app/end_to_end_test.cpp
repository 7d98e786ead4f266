// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_session.h"
#include "app/hlvt_edit_app.h"
#include "app/hlvt_edit_doc.h"
#include "app/main_frame.h"
#include "app/shell_fixture.h"
#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/program_folder.h"
#include "edit/app_state.h"
#include "edit/save_dump.h"
#include "platform/dialog_builder.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "res/strings.h"
#include "save/binary_access.h"
#include "save/save_file.h"
#include "save/save_layout.h"
#include "support/save_editor_access.h"
#include "tools/cli/cli_app.h"
#include "tools/demo_save/demo_save_maker.h"
#include "ui/basic_dialog.h"
#include "ui/item_dialog.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"

// The whole program on the demo save and the shipped data lists: edits on every page
// made with clicks and keys, a save with the shortcut, and the written file held
// against the same edits made on a SaveFile directly and by crvn-cli.

namespace {

constexpr int kBasicTab = 0;
constexpr int kItemsTab = 1;
constexpr int kConsumablesTab = 2;
constexpr int kSoulsTab = 3;
constexpr int kNameColumn = 0;
constexpr int kNumberColumn = 1;

// A program folder of its own that holds the shipped lists from beside the test binary
// and no settings file, so that a CRVN_EDIT.ini left in the build folder by a manual
// run cannot switch the script or the variant under the test.
struct ShippedProgramFolder {
    QTemporaryDir dir;
    std::string path = dir.path().toStdString();

    ShippedProgramFolder() {
        for (const char* data : {"hlvt_data", "ostr_data"}) {
            std::filesystem::create_directory_symlink(std::filesystem::path(programFolder()) / data,
                                                      std::filesystem::path(path) / data);
        }
    }
};

// The program as main() starts it on the shipped lists, shown at a working size.
struct ProgramHost : ShippedProgramFolder, AppSession {
    bool start(const QString& file) {
        const bool result = startIn(path, {file});
        app->frame().resize(900, 600);
        app->frame().activateWindow();
        (void)QTest::qWaitForWindowExposed(&app->frame());
        return result;
    }

    CHLVT_EditView& view() { return app->view(); }
    SaveFile& save() { return SaveEditorAccess::save(app->editor()); }

    void showTab(int index) { shell_fixture::clickTab(view(), index); }
};

// The user's hand on one list: clicks on cells and digits typed into the cell editor.
struct ListHand {
    CListCtrlEx& list;

    QPoint centre(int row, int column) const {
        const QModelIndex cell = list.model()->index(row, column);
        list.scrollTo(cell);
        return list.visualRect(cell).center();
    }
    void click(int row, int column) const {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre(row, column));
    }
    void doubleClick(int row, int column) const {
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre(row, column));
    }
    // Opens the editor on the cell, types over its text and commits it with a press on
    // the row's name, the way a user leaves the cell.
    void type(int row, int column, const std::string& digits) const {
        click(row, column);
        ASSERT_NE(list.cellEditor(), nullptr);
        ASSERT_TRUE(list.cellEditor()->isVisible()) << "no editor on row " << row;
        ASSERT_EQ(list.cellEditor()->selectedText(), list.cellEditor()->text());
        QTest::keyClicks(const_cast<QLineEdit*>(list.cellEditor()), QString::fromStdString(digits));
        click(row, kNameColumn);
        QApplication::processEvents();
    }
    int rowLabelled(const std::string& label) const {
        for (int r = 0; r < list.rowCount(); ++r) {
            if (list.cellText(r, kNameColumn) == label) return r;
        }
        return -1;
    }
};

void clickButton(QWidget& root, int id) {
    auto* button = qobject_cast<QPushButton*>(platform::findControl(root, id));
    ASSERT_NE(button, nullptr) << "button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Where two images first part, told in the save's own terms.
std::string firstDifference(const std::vector<unsigned char>& actual,
                            const std::vector<unsigned char>& expected) {
    std::ostringstream out;
    out << "written " << actual.size() << " bytes, expected " << expected.size();
    const std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (actual[i] != expected[i]) {
            out << "; first difference at byte " << i << " (word at " << i - i % 4 << ")";
            break;
        }
    }
    return out.str();
}

// A Halvet image cut into its blocks by its own directory, without SaveFile, so that a
// fault shared by the program's write and the expectation's join still shows.
struct ImageBlocks {
    const std::vector<unsigned char>& bytes;
    std::size_t headerSize = 0;
    std::array<std::size_t, layout::kTableCount> tableStart{};
    std::array<std::size_t, layout::kTableCount> tableSize{};
    std::size_t trailingStart = 0;

    explicit ImageBlocks(const std::vector<unsigned char>& image) : bytes(image) {
        const layout::Shifts s{0, 0, 0, 0};
        headerSize = layout::headerFixedSize(s) +
                     4 * static_cast<std::size_t>(word(layout::tailWordCountOffset(s)));
        std::size_t at = headerSize;
        for (int t = 0; t < layout::kTableCount; ++t) {
            const auto i = static_cast<std::size_t>(t);
            tableStart[i] = at;
            tableSize[i] = static_cast<std::size_t>(word(layout::tableCountOffset(s, t))) *
                           layout::kRecordSize[i];
            at += tableSize[i];
        }
        trailingStart = at;
    }
    std::int32_t word(std::size_t offset) const {
        std::int32_t value = 0;
        if (!binary::readInt32(bytes, offset, value)) throw std::out_of_range("word outside image");
        return value;
    }
    std::vector<unsigned char> table(int t) const {
        const auto i = static_cast<std::size_t>(t);
        if (tableStart[i] + tableSize[i] > bytes.size()) return {};
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(tableStart[i]);
        return {first, first + static_cast<std::ptrdiff_t>(tableSize[i])};
    }
    std::vector<unsigned char> trailing() const {
        if (trailingStart > bytes.size()) return {};
        return {bytes.begin() + static_cast<std::ptrdiff_t>(trailingStart), bytes.end()};
    }
};

// Header words an edit of money and of goods quantities may change: the money word,
// the bag, and the counts of tables 1 and 3.
bool mayChange(std::size_t offset) {
    const layout::Shifts s{0, 0, 0, 0};
    return offset == layout::kMoney ||
           (offset >= layout::bagSlotCountOffset(s) &&
            offset < layout::bagSlotOffset(s, layout::kBagSlots)) ||
           offset == layout::tableCountOffset(s, layout::kItemTable) ||
           offset == layout::tableCountOffset(s, layout::kItemRefTable);
}

// The edits the test makes, chosen on the opened save.
struct Edits {
    std::int32_t money = 0;
    int goodsRow = -1;
    std::int32_t goodsKind = 0;
    std::int32_t quantity = 0;
    int equipRow = -1;
    std::int32_t itemId = 0;
    int slot = 1;
    std::int32_t attrValue = 0;
    int soulRow = 2;
    std::int32_t soulValue = 0;
};

// The same edits on a SaveFile of its own, as the operations define them.
std::vector<unsigned char> editedDirectly(const std::vector<unsigned char>& original,
                                          const std::string& dataRoot, const Edits& edits) {
    GameCatalogue catalogue;
    catalogue.setDataRoot(dataRoot);
    SaveFile save(&catalogue);
    if (save.ParseSave(original) != 1) return {};
    save.setHeaderInt(layout::kMoney, edits.money);
    const KindCount count{save.itemList().kindAt(edits.goodsRow),
                          GoodsCount::clamp(edits.quantity)};
    save.ApplyItemCounts({&count, 1});
    const EquipItem target = save.equipList().ListAt(edits.equipRow);
    CItem item = target.get();
    item.attrSlots[static_cast<std::size_t>(edits.slot)].attrValue = edits.attrValue;
    target.set(item);
    SoulEntry soul = save.soulAt(edits.soulRow);
    soul.soulValue = edits.soulValue;
    save.setSoulAt(edits.soulRow, soul);
    return save.JoinSave();
}

// The same edits made by crvn-cli on a copy of the original: the document dump
// --json prints, the four values changed in it, given back to apply. 0 when both
// commands succeed.
int editedByTool(const std::string& file, const std::string& dataRoot, const Edits& edits) {
    const std::vector<std::string> common{"crvn-cli", "--data", dataRoot, "--no-backup"};
    const auto run = [&](std::vector<std::string> args, std::istream& in, std::ostream& out) {
        args.insert(args.begin(), common.begin(), common.end());
        std::ostringstream err;
        const int code = runCli(args, in, out, err);
        if (code != 0) ADD_FAILURE() << err.str();
        return code;
    };
    std::istringstream none;
    std::ostringstream dumped;
    if (const int code = run({"dump", "--json", file}, none, dumped); code != 0) return code;
    DumpJson document = DumpJson::parse(dumped.str());
    const auto entry = [&](const char* part, const char* key, std::int32_t value) -> DumpJson& {
        for (DumpJson& e : document[part]) {
            if (e[key] == value) return e;
        }
        throw std::out_of_range(std::string("no entry in ") + part);
    };
    for (DumpJson& value : document["basic"]) {
        if (value["name"] == "money") value["value"] = edits.money;
    }
    entry("goods", "id", edits.goodsKind)["quantity"] = edits.quantity;
    entry("items", "id",
          edits.itemId)["attributes"][static_cast<std::size_t>(edits.slot)]["value"] =
        edits.attrValue;
    entry("souls", "row", edits.soulRow)["count"] = edits.soulValue;
    std::istringstream edited(document.dump());
    std::ostringstream applied;
    return run({"apply", file, "-"}, edited, applied);
}

std::int32_t quantityOf(const SaveFile& save, std::int32_t kind) {
    for (int r = 0; r < save.itemList().size(); ++r) {
        if (save.itemList().ListAt(r).x == kind) return save.itemList().ListAt(r).y;
    }
    return -1;
}

TEST(EndToEnd, EditsOnEveryPageReachTheWrittenFileAndNothingElse) {
    ProgramHost host;
    const std::vector<unsigned char> original = makeDemoSave(layout::kHalvet, host.path);
    ASSERT_FALSE(original.empty()) << "no shipped lists under " << programFolder();
    const QString path = host.files.filePath(kDemoHalvetFile);
    shell_fixture::writeFile(path.toStdString(), original);
    ASSERT_TRUE(host.start(path));
    ASSERT_TRUE(host.boxes.texts().isEmpty()) << host.boxes.texts().join('|').toStdString();
    SaveFile& live = host.save();
    ASSERT_TRUE(live.hasHeader());
    Edits edits;

    // Money on the basic page, kept only once "确定" is pressed.
    host.showTab(kBasicTab);
    CBasicDialog& page = *host.view().basicDialog();
    const ListHand values{*page.valueList()};
    const int moneyRow = values.rowLabelled(strings::kPartyValueLabels[4]);
    ASSERT_GE(moneyRow, 0);
    const std::int32_t money = live.headerInt(layout::kMoney).value();
    ASSERT_EQ(values.list.cellText(moneyRow, kNumberColumn), std::to_string(money));
    edits.money = money + 123457;
    values.type(moneyRow, kNumberColumn, std::to_string(edits.money));
    EXPECT_EQ(live.headerInt(layout::kMoney), money) << "not kept before 确定";
    clickButton(page, ids::kBasicApply);
    EXPECT_EQ(live.headerInt(layout::kMoney), edits.money);

    // A quantity lowered in "消耗品": units go, tables 1 and 3 are compacted.
    host.showTab(kConsumablesTab);
    const ListHand goods{*host.view().consumableList()};
    for (int r = 0; r < live.itemList().size() && edits.goodsRow < 0; ++r) {
        if (live.itemList().ListAt(r).y >= 3 && r + 1 < live.itemList().size()) edits.goodsRow = r;
    }
    ASSERT_GE(edits.goodsRow, 0) << "the demo save has no goods to lower";
    edits.goodsKind = live.itemList().ListAt(edits.goodsRow).x;
    edits.quantity = 1;
    const int itemRecords = live.TableCount(layout::kItemTable);
    goods.type(edits.goodsRow, kNumberColumn, std::to_string(edits.quantity));
    EXPECT_EQ(quantityOf(live, edits.goodsKind), edits.quantity);
    EXPECT_LT(live.TableCount(layout::kItemTable), itemRecords);
    EXPECT_EQ(goods.list.cellText(edits.goodsRow, kNumberColumn), std::to_string(edits.quantity));

    // An attribute value through the item dialog, opened by a double-click on the row.
    host.showTab(kItemsTab);
    const ListHand items{*host.view().itemList()};
    for (int r = 0; r < live.equipList().size() && edits.equipRow < 0; ++r) {
        if (live.equipList().ListAt(r).get().slotCount > edits.slot) edits.equipRow = r;
    }
    ASSERT_GE(edits.equipRow, 0) << "no item with a second attribute";
    const CItem before = live.equipList().ListAt(edits.equipRow).get();
    edits.itemId = before.id;
    for (int k = 0; k <= edits.slot; ++k)
        ASSERT_NE(before.attrSlots[static_cast<std::size_t>(k)].attrGroup, kEmptyAttributeType);
    edits.attrValue = before.attrSlots[static_cast<std::size_t>(edits.slot)].attrValue + 4000;
    int dialogs = 0;
    {
        platform::ScopedDialogRunner runner([&](QDialog& shown) {
            ++dialogs;
            auto* dialog = qobject_cast<CItemDialog*>(&shown);
            if (dialog == nullptr) return static_cast<int>(ids::kCancel);
            const ListHand attributes{*dialog->attributeList()};
            EXPECT_EQ(
                attributes.list.cellText(edits.slot, kNumberColumn),
                std::to_string(before.attrSlots[static_cast<std::size_t>(edits.slot)].attrValue));
            attributes.click(edits.slot, kNumberColumn);
            EXPECT_TRUE(attributes.list.cellEditor()->isVisible());
            QTest::keyClicks(const_cast<QLineEdit*>(attributes.list.cellEditor()),
                             QString::number(edits.attrValue));
            clickButton(*dialog, ids::kOk);
            return dialog->result();
        });
        items.doubleClick(edits.equipRow, 1);
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(live.equipList()
                  .ListAt(edits.equipRow)
                  .get()
                  .attrSlots[static_cast<std::size_t>(edits.slot)]
                  .attrValue,
              edits.attrValue);

    // A soul's count typed into "数量".
    host.showTab(kSoulsTab);
    const ListHand souls{*host.view().soulList()};
    ASSERT_GT(live.TableCount(layout::kSoulTable), edits.soulRow);
    edits.soulValue = live.soulAt(edits.soulRow).soulValue + 4321;
    souls.type(edits.soulRow, kNumberColumn, std::to_string(edits.soulValue));
    EXPECT_EQ(live.soulAt(edits.soulRow).soulValue, edits.soulValue);

    // Ctrl+S, with the focus back in the main window after the dialogs.
    host.boxes.clear();
    host.app->frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.app->frame()));
    QTest::keyClick(&host.app->frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    EXPECT_TRUE(host.chooser.saveAnswers.isEmpty());

    const std::vector<unsigned char> written = shell_fixture::readFile(path.toStdString());
    const std::vector<unsigned char> expected = editedDirectly(original, host.path, edits);
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(expected, original);
    EXPECT_TRUE(written == expected) << firstDifference(written, expected);

    // The tool edits through the same model: the same edits give the same file.
    const std::string byTool = host.files.filePath("tool.sav").toStdString();
    shell_fixture::writeFile(byTool, original);
    ASSERT_EQ(editedByTool(byTool, host.path, edits), 0);
    const std::vector<unsigned char> toolWritten = shell_fixture::readFile(byTool);
    EXPECT_TRUE(toolWritten == written) << firstDifference(toolWritten, written);

    // Outside the edited words, every block is the original's, byte for byte.
    const ImageBlocks was(original);
    const ImageBlocks now(written);
    ASSERT_EQ(now.headerSize, was.headerSize);
    std::vector<std::size_t> changedWords;
    for (std::size_t at = 0; at + 4 <= was.headerSize; at += 4) {
        if (was.word(at) != now.word(at)) changedWords.push_back(at);
    }
    EXPECT_TRUE(std::all_of(changedWords.begin(), changedWords.end(), mayChange))
        << "header word changed at "
        << *std::find_if_not(changedWords.begin(), changedWords.end(), mayChange);
    EXPECT_EQ(now.word(layout::kMoney), edits.money);
    EXPECT_EQ(now.table(layout::kTable0), was.table(layout::kTable0));
    EXPECT_EQ(now.table(layout::kTable2), was.table(layout::kTable2));
    EXPECT_EQ(now.trailing(), was.trailing());
    std::vector<unsigned char> soulTable = was.table(layout::kSoulTable);
    binary::writeInt32(
        soulTable,
        layout::kRecordSize[layout::kSoulTable] * static_cast<std::size_t>(edits.soulRow) +
            offsetof(SoulEntry, soulValue),
        edits.soulValue);
    EXPECT_EQ(now.table(layout::kSoulTable), soulTable);

    // The written file read back by a save of its own holds each edit.
    GameCatalogue catalogue;
    catalogue.setDataRoot(host.path);
    SaveFile reopened(&catalogue);
    ASSERT_EQ(reopened.ReadSaveFile(path.toStdString()), 1);
    EXPECT_EQ(reopened.JoinSave(), written);
    EXPECT_EQ(reopened.headerInt(layout::kMoney), edits.money);
    EXPECT_EQ(quantityOf(reopened, edits.goodsKind), edits.quantity);
    EXPECT_EQ(reopened.equipList()
                  .ListAt(edits.equipRow)
                  .get()
                  .attrSlots[static_cast<std::size_t>(edits.slot)]
                  .attrValue,
              edits.attrValue);
    EXPECT_EQ(reopened.soulAt(edits.soulRow).soulValue, edits.soulValue);
}

}  // namespace
