// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/question_box.h"
#include "res/ids.h"
#include "save/save_file.h"
#include "save/save_records.h"
#include "support/save_builder.h"
#include "support/temp_data_root.h"

// Data lists and saves shared by the application and view tests. Names are ASCII,
// so the same bytes serve the GB- and the BIG5- sets.
namespace shell_fixture {

// Equipment 40 Sword and 41 Coat; goods 5 Potion and 7 Ore, in that catalogue order.
inline constexpr int kSword = 40;
inline constexpr int kCoat = 41;
inline constexpr int kPotion = 5;
inline constexpr int kOre = 7;
inline constexpr int kFire = 3;   // soul
inline constexpr int kFrost = 4;  // soul
// Item skills: Str = key 1 (type 0), Agi = key 2, Crit = key 65536 + 5 (type 1).
inline constexpr int kStrCode = 1;
inline constexpr int kAgiCode = 2;

inline void writeLists(const TempDataRoot& root) {
    for (int variant : {0, 1}) {
        for (int script : {0, 1}) {
            root.writeList(variant, script, "ItemDataList.dat",
                           "40 Sword x 0 x 0 x 4\n"
                           "5 Potion x 0 x 0 x 0\n"
                           "41 Coat x 0 x 0 x 5\n"
                           "7 Ore x 0 x 0 x 12\n");
            root.writeList(variant, script, "SoulDataList.dat",
                           "3 Fire 0 0 0 0\n4 Frost 0 0 0 1\n");
            root.writeList(variant, script, "SkillDataList.dat", "1 0 Slash 0 x 0 0\n");
            root.writeList(variant, script, "EquipSkillDataList.dat", "1 0 Guard 0 x 0 0\n");
            root.writeList(variant, script, "ItemSkillDataList.txt",
                           "0 1 Str\n0 2 Agi\n1 5 Crit\n");
        }
    }
}

inline AttributeSlot slot(std::int32_t group, std::int32_t code, std::int32_t value) {
    AttributeSlot s;
    s.attrGroup = group;
    s.attrCode = code;
    s.attrValue = value;
    return s;
}

inline CItem item(std::int32_t id, std::int32_t kind, std::int32_t slotCount, std::int32_t soulId) {
    CItem record = CItem::fresh(id, kind);
    record.slotCount = slotCount;
    record.soulId = soulId;
    return record;
}

// An equipment item carried in the bag: its CItem, its ItemRef and a bag slot.
inline SaveBuilder& carry(SaveBuilder& builder, int bagSlot, const CItem& record) {
    return builder.item(record)
        .itemRef({record.kind, record.id})
        .bagSlot(bagSlot, {record.kind, record.id, 1});
}

// Units of goods: a CItem and an ItemRef each.
inline SaveBuilder& goods(SaveBuilder& builder, std::int32_t firstId, std::int32_t kind,
                          int count) {
    for (int i = 0; i < count; ++i) builder.unit(firstId + i, kind);
    return builder;
}

inline void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Units of a kind in the save: its references in table 3.
inline int refsOfKind(const SaveFile& save, int kind) {
    int n = 0;
    for (int r = 0; r < save.TableCount(layout::kItemRefTable); ++r)
        n += save.itemRefAt(r).kind == kind;
    return n;
}

// Two swords (one with three attributes), two units of ore, and the given souls.
inline std::vector<unsigned char> smallSave(int souls = 2) {
    SaveBuilder builder;
    CItem first = item(1, kSword, 3, -1);
    first.attrSlots[0] = slot(0, kStrCode, 10);
    first.attrSlots[1] = slot(0, kAgiCode, 4);
    first.attrSlots[2] = slot(1, 5, 7);
    carry(builder, 0, first);
    carry(builder, 1, item(2, kCoat, 0, kFire));
    goods(builder, 10, kOre, 2);
    builder.bagSlot(2, {kOre, -1, 2});
    for (int i = 0; i < souls; ++i) builder.soul({i % 2 == 0 ? kFire : kFrost, 100 + i});
    return builder.build();
}

// Clicks the tab of page index, as a user picks a page, and lets the page show.
inline void clickTab(QTabWidget& tabs, int index) {
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    QApplication::processEvents();
}

// The program started with a save opened the way a user opens one (文件 → 打开, the
// chooser answering with the file), in an active window of 900×600; the boxes shown
// until then are forgotten and questions are answered from the recorder. Host is the
// AppHost of app_host.h, which needs this header before it.
template <class Host>
struct SaveOpened : Host {
    QString path;
    platform::QuestionBoxRecorder questions;

    explicit SaveOpened(const std::vector<unsigned char>& image = smallSave(3)) {
        EXPECT_TRUE(this->start());
        this->frame().resize(900, 600);
        path = this->saveFile("first.sav", image);
        this->chooser.openAnswers << path;
        this->action(ids::kFileOpen)->trigger();
        this->frame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&this->frame()));
        this->boxes.clear();
    }

    void showTab(int index) { clickTab(this->view(), index); }
};

}  // namespace shell_fixture

inline void PrintTo(const SoulEntry& s, std::ostream* os) {
    *os << "SoulEntry{" << s.soulId << ", " << s.soulValue << "}";
}
