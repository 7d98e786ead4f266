// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/key_help.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QShortcut>
#include <QTableWidget>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "app/view_host.h"
#include "edit/app_state.h"
#include "platform/command_target.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "res/key_bindings.h"
#include "res/menus.h"

// The help page of keys names every key the window binds, and the README and the
// manual page carry the same list.

namespace {

// Splits each row's keys on commas and drops leading spaces, so "Ctrl+F, F5" gives Ctrl+F and F5.
// Trailing spaces would stay part of a key.
std::set<std::string> listedKeys(const std::vector<KeyHelpRow>& rows) {
    std::set<std::string> keys;
    for (const KeyHelpRow& row : rows) {
        std::stringstream in(row.keys);
        std::string key;
        while (std::getline(in, key, ',')) {
            while (!key.empty() && key.front() == ' ') key.erase(0, 1);
            keys.insert(key);
        }
    }
    return keys;
}

// Walks the menu tree depth first and descends into popups. Only commands not greyed at start give
// a key: the accelerator that splitMenuText takes from the entry's text.
void collectMenuKeys(std::span<const menus::MenuEntry> entries, std::set<std::string>& keys) {
    for (const menus::MenuEntry& entry : entries) {
        if (entry.kind == menus::EntryKind::Popup) collectMenuKeys(entry.items, keys);
        if (entry.kind != menus::EntryKind::Command || entry.initiallyDisabled) continue;
        const std::string_view key = menus::splitMenuText(entry.text).accelerator;
        if (!key.empty()) keys.emplace(key);
    }
}

TEST(KeyHelp, ListsEveryKeyOfTheMenusTheAcceleratorsAndTheWidgets) {
    AppState state;
    const std::vector<KeyHelpRow> rows = keyHelpRows(state);
    const std::set<std::string> listed = listedKeys(rows);

    std::set<std::string> bound;
    collectMenuKeys(menus::mainMenu().topLevel, bound);
    std::set<int> disabled;
    // An accelerator counts as bound unless its command is a menu entry greyed at start. A command
    // absent from the menu still counts.
    for (const menus::Accelerator& accelerator : menus::accelerators()) {
        const menus::MenuEntry* entry = menus::findCommand(menus::mainMenu(), accelerator.command);
        if (entry == nullptr || !entry->initiallyDisabled) bound.insert(accelerator.keys);
    }
    // Every non-null key of each widget binding counts as bound too.
    for (const key_bindings::KeyBinding& binding : key_bindings::kBindings) {
        for (const char* key : binding.keys) {
            if (key != nullptr) bound.insert(key);
        }
    }
    // Checked both ways, so a bound key missing from the page and a page key bound nowhere both
    // fail, each named in the message.
    for (const std::string& key : bound) EXPECT_TRUE(listed.contains(key)) << key;
    for (const std::string& key : listed) EXPECT_TRUE(bound.contains(key)) << key;
    for (const KeyHelpRow& row : rows) {
        EXPECT_FALSE(row.action.empty()) << row.keys;
        EXPECT_FALSE(row.place.empty()) << row.keys;
    }
    // Keys that act are listed; those of greyed entries without a handler are not.
    EXPECT_TRUE(listed.contains("Ctrl+F"));
    EXPECT_TRUE(listed.contains("F5"));
    EXPECT_TRUE(listed.contains("Del"));
    EXPECT_FALSE(listed.contains("Ctrl+X"));
}

TEST(KeyHelp, TextsFollowTheScript) {
    AppState state;
    state.textScript = 1;
    const std::vector<KeyHelpRow> rows = keyHelpRows(state);
    bool converted = false;
    // With textScript 1, at least one action must read in that script's form.
    for (const KeyHelpRow& row : rows) converted = converted || row.action == "下一個標籤頁";
    EXPECT_TRUE(converted);
}

// The page opens from the help menu's command and shows the rows.
TEST(KeyHelp, TheHelpCommandShowsEveryRow) {
    ViewHost host;
    int shown = 0;
    std::vector<std::string> firstColumn;
    QString caption;
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        ++shown;
        auto& help = dynamic_cast<CKeyHelpDialog&>(dialog);
        caption = help.windowTitle();
        for (int r = 0; r < help.table()->rowCount(); ++r)
            firstColumn.push_back(help.table()->item(r, 0)->text().toStdString());
        return int(ids::kCancel);
    });
    // dispatchCommand reports whether the command was taken; the runner reads the page and answers
    // it with Cancel.
    EXPECT_TRUE(platform::dispatchCommand(host.view, ids::kHelpKeys));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption.toStdString(), "键盘快捷键");
    std::vector<std::string> expected;
    for (const KeyHelpRow& row : keyHelpRows(host.state)) expected.push_back(row.keys);
    // The table's first column must hold each row's keys, in the order keyHelpRows gives them.
    EXPECT_EQ(firstColumn, expected);
}

std::string readText(const std::string& path) {
    // A file that cannot be opened gives an empty string, which the asserts below turn into a
    // failure.
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KeyHelp, ReadmeAndManualPageCarryTheSameList) {
    AppState state;
    std::string table = "| 按键 | 作用 | 位置 |\n|---|---|---|\n";
    std::string manual;
    for (const KeyHelpRow& row : keyHelpRows(state)) {
        table += "| `" + row.keys + "` | " + row.action + " | " + row.place + " |\n";
        // Each row becomes a man page item: .TP, the keys in bold on a .B line, then the action
        // with its place in full-width parentheses.
        manual += ".TP\n.B " + row.keys + "\n" + row.action + "（" + row.place + "）\n";
    }
    const std::string readme = readText(CRVN_SOURCE_DIR "/README.md");
    const std::string page = readText(CRVN_SOURCE_DIR "/packaging/crvn-edit.1.in");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(page.empty());
    // The table must stand as its own block, after a blank line and followed by another line
    // break.
    EXPECT_NE(readme.find("\n\n" + table + "\n"), std::string::npos) << "README.md wants:\n"
                                                                     << table;
    const std::size_t section = page.find(".SH KEYS\n");
    ASSERT_NE(section, std::string::npos);
    const std::size_t rows = page.find(".TP\n", section);
    // The rows must start at the first .TP after the KEYS heading and be followed at once by the
    // next .SH heading. The 4 is the length of ".SH ", so an extra or missing row fails.
    EXPECT_EQ(page.compare(rows, manual.size() + 4, manual + ".SH "), 0)
        << "crvn-edit.1.in wants:\n"
        << manual;
}

}  // namespace
