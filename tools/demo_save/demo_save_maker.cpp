// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_save/demo_save_maker.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "edit/app_state.h"
#include "edit/save_editor.h"
#include "files/safe_write.h"
#include "save/binary_access.h"
#include "save/save_file.h"

namespace {

// Enough learned skills for the variant's probe: Halvet at most 100, Ostrel 101..200.
constexpr int kHalvetSkills = 40;
constexpr int kOstrelSkills = 108;
constexpr int kEquipSkills = 8;
constexpr int kEquipment = 10;
constexpr int kGoods = 8;
constexpr int kSouls = 6;
// These words are written just after the fixed header, and their count is stored at
// tailWordCountOffset, so the image ends with a counted list of four int32 values.
constexpr std::int32_t kTailWords[] = {3, 0, 7, -1};
constexpr int kTable0Records = 2;
constexpr int kTable2Records = 3;
constexpr int kTrailingBytes = 24;
// Item categories that are not worn: no souls or attributes on them.
constexpr int kStoryItem = 9;
constexpr int kListItem = 13;

// An empty save of the variant: empty bag, no items, the given skill count.
std::vector<unsigned char> blankImage(int variant, std::int32_t skillCount) {
    // The image starts as all zeros and is exactly the fixed header plus 4 bytes for each tail
    // word. Tables 0 and 2 are appended after that.
    const layout::Shifts s = shiftsFor(variant);
    const std::size_t tail = std::size(kTailWords);
    std::vector<unsigned char> image(layout::headerFixedSize(s) + 4 * tail, 0);
    // Every bag slot is given a default-built BagSlot record, so no slot is left as plain zero
    // bytes.
    for (int slot = 0; slot < layout::kBagSlots; ++slot)
        binary::encodeRecord(std::span<unsigned char>(image), layout::bagSlotOffset(s, slot),
                             BagSlot{});
    // Equip skill id slots run from 1 to kEquipSkillSlots, and each one starts at -1. setSkills
    // overwrites only as many slots as it fills.
    for (int n = 1; n <= layout::kEquipSkillSlots; ++n)
        binary::writeInt32(image, layout::equipSkillIdOffset(s, n), -1);
    binary::writeInt32(image, layout::skillCountOffset(s), skillCount);
    binary::writeInt32(image, layout::tailWordCountOffset(s), static_cast<std::int32_t>(tail));
    for (std::size_t i = 0; i < tail; ++i)
        binary::writeInt32(image, layout::headerFixedSize(s) + 4 * i, kTailWords[i]);

    // Tables 0 and 2 and the trailing block are the game's; any bytes do.
    binary::writeInt32(image, layout::tableCountOffset(s, layout::kTable0), kTable0Records);
    binary::writeInt32(image, layout::tableCountOffset(s, layout::kTable2), kTable2Records);
    // The record counts for tables 0 and 2 are written above, and this many bytes follow the tail
    // words. The filler is i*7+1 truncated to a byte: 1, 8, 15, and so on; i = 37 gives 260, which
    // is stored as 4.
    const std::size_t extra = kTable0Records * layout::kRecordSize[layout::kTable0] +
                              kTable2Records * layout::kRecordSize[layout::kTable2] +
                              kTrailingBytes;
    for (std::size_t i = 0; i < extra; ++i) image.push_back(static_cast<unsigned char>(i * 7 + 1));
    return image;
}

void setParty(SaveEditor& editor, int variant) {
    // These are fixed header words for the party, each written through setHeaderWord at its layout
    // offset.
    const std::pair<std::size_t, std::int32_t> values[] = {
        {layout::kDifficulty, 1},   {layout::kPartyLevel, 36},     {layout::kExperience, 184250},
        {layout::kSkillPoints, 12}, {layout::kAttributePoints, 7}, {layout::kMoney, 265400},
        {layout::kLife, 1860},      {layout::kInnerForce, 940},    {layout::kStrength, 58},
        {layout::kInner, 47},       {layout::kBody, 52},           {layout::kSpeed, 39},
        {layout::kDefence, 44}};
    for (const auto& [offset, value] : values) editor.setHeaderWord(offset, value);
    // Companion k gets 20k+5, so companions 1, 2 and 3 get 25, 45 and 65.
    for (int k = 1; k <= layout::kCompanions; ++k)
        editor.setHeaderWord(layout::companionOffset(variant, k), 20 * k + 5);
}

void setSkills(SaveEditor& editor, int skills) {
    const GameCatalogue& catalogue = editor.catalogue();
    const layout::Shifts s = editor.save().shifts();
    const int known = catalogue.count(kKindSkill);
    // Skill n takes catalogue row (n-1) % known. With 30 known skills and 40 needed, skills 31 to
    // 40 reuse rows 0 to 9. The level is 1 + n%10, cycling 2..10 and then 1, and the uses are 15n.
    // With no skills in the catalogue, no skill words are written at all.
    for (int n = 1; n <= skills && known > 0; ++n) {
        // With fewer skills in the list than the probe needs, ids repeat.
        const SkillData& skill = catalogue.skill((n - 1) % known);
        editor.setHeaderWord(layout::skillIdOffset(s, n), skill.id);
        editor.setHeaderWord(layout::skillLevelOffset(s, n), 1 + n % 10);
        editor.setHeaderWord(layout::skillUsesOffset(s, n), 15 * n);
    }
    // The equip skill count is capped by the catalogue. Ids come from the catalogue's first rows
    // in order, and the levels (3, 4, …) and exp (340, 680, …) grow with n.
    const int equipSkills = std::min(kEquipSkills, catalogue.count(kKindEquipSkill));
    editor.setHeaderWord(layout::equipSkillCountOffset(s), equipSkills);
    for (int n = 1; n <= equipSkills; ++n) {
        editor.setHeaderWord(layout::equipSkillIdOffset(s, n), catalogue.equipSkill(n - 1).id);
        editor.setHeaderWord(layout::equipSkillLevelOffset(s, n), 2 + n);
        editor.setHeaderWord(layout::equipSkillExpOffset(s, n), 340 * n);
    }
}

void addEquipment(SaveEditor& editor) {
    const GameCatalogue& catalogue = editor.catalogue();
    const int souls = catalogue.count(kKindSoul);
    const int attributes = catalogue.count(kKindItemSkill);
    int added = 0;
    // The scan stops after kEquipment items are added or when the catalogue rows run out.
    // Stackable, story and list items are skipped.
    for (int row = 0; row < catalogue.count(kKindItem) && added < kEquipment; ++row) {
        const ItemData& data = catalogue.item(row);
        if (isStackableCategory(data.category) || data.category == kStoryItem ||
            data.category == kListItem)
            continue;
        CItem item = CItem::fresh(0, data.id);
        // Every attribute slot is first marked with kEmptyAttributeType, so slots past slotCount
        // stay empty.
        for (auto& slot : item.attrSlots) slot.attrGroup = kEmptyAttributeType;
        // Every third item (added % 3 == 2) gets no soul. The others take soul row (added*5) %
        // souls.
        if (souls > 0 && added % 3 != 2) item.soulId = catalogue.soul((added * 5) % souls).id;
        // slotCount cycles 1, 2, 3, 4. It is 0 when the catalogue has no item attributes, which
        // also keeps the modulo by attributes below from dividing by zero.
        item.slotCount = attributes > 0 ? 1 + added % 4 : 0;
        for (int k = 0; k < item.slotCount; ++k) {
            // For example, added = 2 and k = 1 pick attribute row (14+3) % attributes. The value
            // is 5 + 3k + added, which is 10 here.
            const ItemSkillData& attribute = catalogue.itemSkill((added * 7 + k * 3) % attributes);
            item.attrSlots[static_cast<std::size_t>(k)] = {attribute.type, attribute.id,
                                                           5 + 3 * k + added, 0, 0};
        }
        editor.addItem(item);
        ++added;
    }
}

void addGoods(SaveEditor& editor) {
    // This reads the size of the save's item list, so it depends on addEquipment having run first.
    const int entries = editor.save().itemList().size();
    const int kinds = std::min(kGoods, entries);
    std::vector<GoodsQuantity> quantities;
    quantities.reserve(static_cast<std::size_t>(std::max(kinds, 0)));
    // The picks are spread across the list. With 20 entries and 8 kinds, the indices are 0, 2, 5,
    // 7, 10, 12, 15 and 17, and the quantities are 2 + (5i) % 17, giving 2, 7, 12, 17, 5, and so
    // on. With no entries, an empty list is still passed to the editor.
    for (int i = 0; i < kinds; ++i) quantities.push_back({i * entries / kinds, 2 + (i * 5) % 17});
    editor.setGoodsQuantities(quantities);
}

void addSouls(SaveEditor& editor) {
    const GameCatalogue& catalogue = editor.catalogue();
    // Soul i uses catalogue row 2i modulo the soul count, with count 1+i. With 4 souls in the
    // catalogue, the rows are 0, 2, 0, 2, so ids repeat.
    const int souls = std::min(kSouls, catalogue.count(kKindSoul));
    for (int i = 0; i < souls; ++i)
        editor.addSoul({catalogue.soul(i * 2 % catalogue.count(kKindSoul)).id, 1 + i});
}

}  // namespace

std::vector<unsigned char> makeDemoSave(int variant, const std::string& dataRoot) {
    SaveEditor editor;
    // The save type is set before the catalogue loads, and the data root is set before load reads
    // the lists.
    editor.state().saveTypeSetting = variant;
    GameCatalogue& catalogue = editor.catalogue();
    catalogue.setDataRoot(dataRoot);
    catalogue.load(variant, 0);
    // When the lists have no items, the result is an empty image. writeDemoSaves reports that as
    // "no item list".
    if (catalogue.count(kKindItem) == 0) return {};

    // Any nonzero variant is treated as Ostrel and gets its larger skill count.
    const int skills = variant != 0 ? kOstrelSkills : kHalvetSkills;
    // parse must return exactly 1. Any other result gives an empty image, just like a missing item
    // list.
    if (editor.parse(blankImage(variant, skills)) != 1) return {};
    setParty(editor, variant);
    setSkills(editor, skills);
    addEquipment(editor);
    addGoods(editor);
    addSouls(editor);
    return editor.save().JoinSave();
}

bool writeDemoSaves(const std::string& folder, const std::string& dataRoot, std::string* error) {
    std::error_code failed;
    // create_directories gives no error when the folder already exists, so an existing folder is
    // accepted.
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        if (error)
            *error = "cannot write into " + folder + ": cannot make the folder (" +
                     failed.message() + ")";
        return false;
    }
    // Variant 0 is written as the Halvet file and variant 1 as the Ostrel file, in that order.
    const std::pair<int, const char*> saves[] = {{0, kDemoHalvetFile}, {1, kDemoOstrelFile}};
    for (const auto& [variant, name] : saves) {
        const std::vector<unsigned char> image = makeDemoSave(variant, dataRoot);
        const std::string path = folder + "/" + name;
        // The loop stops at the first failure. If the Ostrel save fails, the Halvet file already
        // written stays in place.
        if (image.empty()) {
            if (error) *error = "no item list for " + path;
            return false;
        }
        // The strerror text is added only when safeWrite reports a nonzero error number.
        const WriteOutcome written = safeWrite(path, image);
        if (!written.written) {
            if (error)
                *error =
                    "cannot write " + path +
                    (written.error != 0 ? " (" + std::string(std::strerror(written.error)) + ")"
                                        : std::string());
            return false;
        }
    }
    return true;
}
