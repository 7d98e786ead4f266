// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/review_lines.h"

#include "catalogue/script_text.h"
#include "edit/basic_page_logic.h"
#include "edit/save_diff.h"
#include "edit/save_editor.h"
#include "edit/save_session.h"
#include "edit/save_views.h"
#include "res/field_names.h"
#include "res/ids.h"
#include "res/review_texts.h"
#include "res/strings.h"
#include "save/save_layout.h"

namespace review {
namespace {

using Json = DumpJson;
namespace rt = review_texts;

// Tab indices of the main view carried in a Line's tab field. Table count and byte lines take
// kNoTab when no tab applies.
constexpr int kBasicTab = 0;
constexpr int kItemTab = 1;
constexpr int kGoodsTab = 2;
constexpr int kSoulTab = 3;

// Turns diff entries into review text in the current script and finds where each change sits in
// memory's lists. It holds a reference to the editor, so the editor must outlive it. The page
// logic is built once, at construction.
class LineWriter {
  public:
    explicit LineWriter(const SaveEditor& memory)
        : memory_(memory), logic_(save_views::pageLogic(memory)) {}

    // Looks the text up in the script that memory's state selects, so every line follows the
    // current script.
    std::string word(const char* text) const { return scriptText(memory_.state(), text); }

    // text with %1 replaced by value.
    std::string with(const char* text, const std::string& value) const {
        std::string line = word(text);
        // Only the first %1 is replaced. A text with no %1 comes back unchanged and the value is
        // dropped.
        if (const auto at = line.find("%1"); at != std::string::npos) line.replace(at, 2, value);
        return line;
    }

    // Strings come back bare, without quotes. Any other value is dumped compactly, and invalid
    // UTF-8 is replaced rather than thrown on, so an odd name cannot abort the review.
    static std::string value(const Json& v) {
        if (v.is_string()) return v.get<std::string>();
        return v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    // A null side, such as the missing old of an added entry, reads as the script's word for none
    // instead of the text null.
    std::string shown(const Json& v) const { return v.is_null() ? word(rt::kNone) : value(v); }

    // Each slot as TYPE:ID:VALUE and its name.
    std::string attributes(const Json& list) const {
        std::string text = "[";
        for (const Json& slot : list) {
            // After the opening bracket the size is 1, so the separator goes before every slot but
            // the first. Two slots give the bracket, slot one, the separator, slot two, then the
            // closing bracket.
            if (text.size() > 1) text += word(rt::kComma);
            text += value(slot["type"]) + ":" + value(slot["id"]) + ":" + value(slot["value"]);
            // The name is appended only when it is a string. A null name leaves just the three
            // numbers.
            if (slot.contains("name") && slot["name"].is_string()) {
                text += ' ';
                text += slot["name"].get<std::string>();
            }
        }
        return text + "]";
    }

    // Maps the diff's field keys to their texts. A key not in the table is shown as the raw key.
    std::string fieldName(const std::string& field) const {
        static constexpr std::pair<const char*, const char*> kNames[] = {
            {"level", rt::kLevel},
            {"uses", rt::kUses},
            {"exp", rt::kExp},
            {"kind", rt::kKind},
            {"slotCount", rt::kSlotCount},
            {"soulId", rt::kSoulId},
            {"attributes", rt::kAttributes},
            {"id", rt::kId},
            {"name", rt::kName},
            {"count", rt::kCount}};
        for (const auto& [key, name] : kNames) {
            if (field == key) return word(name);
        }
        return field;
    }

    std::string fieldValue(const std::string& field, const Json& v) const {
        // Attribute arrays get the bracketed form. Any other value, including attributes that are
        // not an array, goes through shown, so null reads as none.
        return field == "attributes" && v.is_array() ? attributes(v) : shown(v);
    }

    // "等级 3 → 4，使用次数 10 → 12" for the fields that changed.
    std::string changedFields(const Json& old, const Json& now) const {
        std::string text;
        for (const auto& [field, v] : now.items()) {
            // A field missing from old reads as null, so a field that only now holds is always
            // shown as changed. Fields that only old holds are never visited.
            if (old.value(field, Json()) == v) continue;
            if (!text.empty()) text += word(rt::kComma);
            // Example: level 3 to 4 with uses unchanged gives the level text, 3, the arrow and 4,
            // and nothing for uses.
            text += fieldName(field) + " " + fieldValue(field, old.value(field, Json())) +
                    word(rt::kArrow) + fieldValue(field, v);
        }
        return text;
    }

    std::string fields(const Json& values) const {
        std::string text;
        for (const auto& [field, v] : values.items()) {
            if (!text.empty()) text += word(rt::kComma);
            text += fieldName(field) + " " + fieldValue(field, v);
        }
        return text;
    }

    // The change key must be present. Added and removed entries list their one existing side in
    // parentheses; any other kind is shown field by field.
    std::string change(const Json& entry) const {
        const std::string kind = entry["change"].get<std::string>();
        if (kind == "added")
            return word(rt::kAdded) + word(rt::kOpen) + fields(entry["new"]) +
                   word(rt::kCloseParen);
        if (kind == "removed")
            return word(rt::kRemoved) + word(rt::kOpen) + fields(entry["old"]) +
                   word(rt::kCloseParen);
        return changedFields(entry["old"], entry["new"]);
    }

    std::string difficulty(const Json& side) const {
        const std::int32_t stored = side["value"].get<std::int32_t>();
        // The value is widened before adding one, so the largest int32 cannot overflow. A stored
        // -1 maps to name 0 and a stored 2 to name 3. An index outside the names table reads as
        // unknown, but the raw number is still shown in parentheses.
        const std::int64_t index = std::int64_t{stored} + 1;
        const std::string name =
            index >= 0 && index < basic_page::kDifficultyEntries
                ? word(strings::kDifficultyNames[static_cast<std::size_t>(index)])
                : word(rt::kUnknown);
        return name + " (" + value(side["value"]) + ")";
    }

    // An entry with no change key, such as a goods entry, never counts as removed.
    static bool removed(const Json& entry) { return entry.value("change", "") == "removed"; }

    // The row is the position of the entry's name among the basic value names; a name not found
    // gives no row.
    int basicRow(const Json& entry) const {
        for (std::size_t r = 0; r < field_names::kValueNames.size(); ++r) {
            if (entry["name"] == field_names::kValueNames[r]) return static_cast<int>(r);
        }
        return kNoRow;
    }

    int skillRow(const Json& entry) const {
        // A removed skill has nothing left in memory to point at.
        if (removed(entry)) return kNoRow;
        const SaveFile& save = memory_.save();
        const auto rows = logic_.skillRows(save.headerBytes());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Each row's id is read from memory's header at that row's id offset. An unreadable
            // word compares as -1.
            if (Json(save.headerInt(static_cast<std::size_t>(rows[r].idOffset)).value_or(-1)) ==
                entry["id"])
                return static_cast<int>(r);
        }
        return kNoRow;
    }

    int equipSkillRow(const Json& entry) const {
        if (removed(entry)) return kNoRow;
        const auto rows = logic_.equipSkillRows(memory_.save().headerBytes());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (Json(rows[r].id) == entry["id"]) return static_cast<int>(r);
        }
        return kNoRow;
    }

    int itemRow(const Json& entry) const {
        if (removed(entry)) return kNoRow;
        const SEquipItemList& equipment = memory_.save().equipList();
        // The row is the index in memory's equipment list, not the table row that the diff entry
        // carries.
        for (int i = 0; i < equipment.size(); ++i) {
            if (Json(equipment.ListAt(i).get().id) == entry["id"]) return i;
        }
        return kNoRow;
    }

    // Goods entries come only from goods both saves hold, so no removed check is needed. The first
    // entry with a matching id wins.
    int goodsRow(const Json& entry) const {
        const SItemList& goods = memory_.save().itemList();
        for (int i = 0; i < goods.size(); ++i) {
            if (Json(goods.ListAt(i).x) == entry["id"]) return i;
        }
        return kNoRow;
    }

    int soulRow(const Json& entry) const {
        if (removed(entry)) return kNoRow;
        const int row = entry["row"].get<int>();
        // The diff's row is a soul table row. It is used only while memory still holds that many
        // records; a row past the end gives no row.
        return row < memory_.save().TableCount(layout::kSoulTable) ? row : kNoRow;
    }

    static int tabOfTable(int t) {
        // Item records and item references both show on the items tab. Any other table has no tab.
        if (t == layout::kItemTable || t == layout::kItemRefTable) return kItemTab;
        if (t == layout::kSoulTable) return kSoulTab;
        return kNoTab;
    }

  private:
    const SaveEditor& memory_;
    BasicPageLogic logic_;
};

}  // namespace

// A line of the review is built once per review as one sentence; appends would only
// hide its shape.
// NOLINTBEGIN(performance-inefficient-string-concatenation)
std::vector<Line> linesOf(const DumpJson& diff, const SaveEditor& memory) {
    const LineWriter w(memory);
    std::vector<Line> lines;
    // Arrow and colon are looked up once and reused by every line.
    const std::string arrow = w.word(rt::kArrow);
    const std::string colon = w.word(rt::kColon);
    // Lines follow the diff's part order and, within a part, the diff's entry order. Basic values
    // show the label, old and new exactly as the diff gives them.
    for (const Json& v : diff["basic"])
        lines.push_back(
            {w.value(v["label"]) + colon + w.value(v["old"]) + arrow + w.value(v["new"]), kBasicTab,
             ids::kValueList, w.basicRow(v)});
    for (const Json& v : diff["difficulty"])
        lines.push_back({w.word(rt::kDifficulty) + colon + w.difficulty(v["old"]) + arrow +
                             w.difficulty(v["new"]),
                         kBasicTab, ids::kDifficultyCombo, kNoRow});
    for (const Json& skill : diff["skills"])
        lines.push_back({w.word(rt::kSkill) + " " + w.value(skill["id"]) + " " +
                             w.shown(skill["name"]) + colon + w.change(skill),
                         kBasicTab, ids::kSkillList, w.skillRow(skill)});
    for (const Json& skill : diff["equipSkills"])
        lines.push_back({w.word(rt::kEquipSkill) + " " + w.value(skill["id"]) + " " +
                             w.shown(skill["name"]) + colon + w.change(skill),
                         kBasicTab, ids::kEquipSkillList, w.equipSkillRow(skill)});
    for (const Json& item : diff["items"])
        lines.push_back({w.word(rt::kItem) + " " + w.value(item["id"]) + " " +
                             w.shown(item["name"]) + colon + w.change(item),
                         kItemTab, ids::kItemList, w.itemRow(item)});
    // Goods lines show old and new quantities directly, because goods entries carry no change key.
    for (const Json& goods : diff["goods"])
        lines.push_back({w.word(rt::kGoods) + " " + w.value(goods["id"]) + " " +
                             w.shown(goods["name"]) + colon + w.value(goods["old"]) + arrow +
                             w.value(goods["new"]),
                         kGoodsTab, ids::kConsumableList, w.goodsRow(goods)});
    for (const Json& soul : diff["souls"])
        lines.push_back({w.with(rt::kSoulRow, w.value(soul["row"])) + colon + w.change(soul),
                         kSoulTab, ids::kSoulList, w.soulRow(soul)});
    // A table count line has no list control (0) and no row. Its tab comes from the table index.
    for (const Json& count : diff["tableCounts"]) {
        const int t = count["table"].get<int>();
        lines.push_back({w.with(rt::kTable, w.value(count["table"])) + colon +
                             w.value(count["old"]) + arrow + w.value(count["new"]) +
                             w.word(rt::kRecords),
                         LineWriter::tabOfTable(t), 0, kNoRow});
    }
    for (const Json& range : diff["bytes"]) {
        const std::string block = range["block"].get<std::string>();
        std::string name;
        int tab = kNoTab;
        // Header bytes belong to the basic page. Trailing bytes get no tab.
        if (block == "header") {
            name = w.word(rt::kHeaderBlock);
            tab = kBasicTab;
        } else if (block == "trailing") {
            name = w.word(rt::kTrailingBlock);
        } else {
            // A table block is named table plus its index, so table3 yields "3". That digit text
            // names the table and, parsed, gives its tab.
            const std::string t = block.substr(block.find_first_of("0123456789"));
            name = w.with(rt::kTable, t);
            tab = LineWriter::tabOfTable(std::stoi(t));
        }
        // The line reads: the block name, plus the offset, the length in bytes in parentheses,
        // then the old and new hex.
        lines.push_back({name + " +" + w.value(range["offset"]) + w.word(rt::kOpen) +
                             w.value(range["length"]) + w.word(rt::kBytes) +
                             w.word(rt::kCloseParen) + colon + w.value(range["old"]) + arrow +
                             w.value(range["new"]),
                         tab, 0, kNoRow});
    }
    return lines;
}

Review reviewAgainst(const SaveEditor& memory, const std::string& path) {
    Review review;
    // An empty path or a save with no header leaves the status at NoFile, with no lines.
    if (path.empty() || !memory.save().hasHeader()) return review;
    // The file read through the door an open takes, with the same save-type setting.
    SaveSession disk({.keepHistory = false});
    disk.state().saveTypeSetting = memory.state().saveTypeSetting;
    disk.state().textScript = memory.state().textScript;
    disk.catalogue().setDataRoot(memory.catalogue().dataRoot());
    // Any result of open other than 1 is reported as an unreadable file.
    if (disk.open(path) != 1) {
        review.status = Status::Unreadable;
        return review;
    }
    // Saves of different variants are not compared.
    if (disk.save().variant() != memory.save().variant()) {
        review.status = Status::OtherVariant;
        return review;
    }
    review.status = Status::Compared;
    // The file goes first, so old values are the file's and new values are memory's. Rows are then
    // looked up in memory.
    review.lines = linesOf(diffSaves(disk.editor(), memory), memory);
    return review;
}

// NOLINTEND(performance-inefficient-string-concatenation)
}  // namespace review
