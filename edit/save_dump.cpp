// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_dump.h"

#include <nlohmann/json.hpp>

#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "edit/basic_page_logic.h"
#include "edit/item_dialog_logic.h"
#include "edit/list_texts.h"
#include "edit/save_editor.h"
#include "edit/save_views.h"
#include "res/ids.h"
#include "save/binary_access.h"
#include "save/save_layout.h"

namespace dump_parts {
namespace {

using Json = DumpJson;

// The item list's columns: id, name, slot count, soul.
constexpr int kItemNameColumn = 1;
// Column indices passed to the list text helpers, so names in the dump read as the list cells do.
constexpr int kItemSoulColumn = 3;
// The consumable and soul lists: name, quantity.
constexpr int kNameColumn = 0;

// An absent value becomes JSON null, so an unreadable word shows as null and not as a number.
Json orNull(const std::optional<std::int32_t>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// An empty text becomes null.
Json textOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

}  // namespace

// Gives the heading fields: the file as passed, the variant and script by name, the header size in
// bytes, each table's record count in table order, and the trailing length.
Json opening(const std::string& file, const Measure& measure, std::span<const unsigned char> header,
             const AppState& state) {
    Json tableCounts = Json::array();
    for (const int count : measure.counts) tableCounts.push_back(count);
    Json doc;
    doc["file"] = file;
    doc["variant"] = save_views::variantName(measure.variant);
    doc["script"] = save_views::scriptName(state.textScript);
    doc["headerSize"] = header.size();
    doc["tableCounts"] = std::move(tableCounts);
    doc["trailingLength"] = measure.trailingLength;
    return doc;
}

Json difficulty(const BasicPageLogic& logic, std::span<const unsigned char> header,
                const AppState& state) {
    // value is the raw stored number. name and label are null when their texts are empty.
    const save_views::Difficulty difficulty = save_views::difficulty(logic, header, state);
    return {{"value", difficulty.stored},
            {"name", textOrNull(difficulty.name)},
            {"label", textOrNull(difficulty.label)}};
}

// offset is each value's header offset; diffSaves uses it to leave those words out of the byte
// comparison.
Json basicValues(const BasicPageLogic& logic, std::span<const unsigned char> header) {
    Json rows = Json::array();
    for (const save_views::BasicValue& value : save_views::basicValues(logic, header)) {
        rows.push_back({{"name", value.name},
                        {"label", value.label},
                        {"offset", value.offset},
                        {"value", value.value}});
    }
    return rows;
}

Json skills(const BasicPageLogic& logic, std::span<const unsigned char> header) {
    Json rows = Json::array();
    for (const basic_page::SkillRow& skill : logic.skillRows(header)) {
        // Reads a header word at the given offset, giving null when it cannot be read.
        const auto word = [&](std::int32_t offset) {
            return orNull(binary::wordAt(header, offset));
        };
        rows.push_back({{"id", word(skill.idOffset)},
                        {"name", skill.row.label},
                        {"level", word(skill.row.offset1)},
                        {"uses", word(skill.row.offset2)}});
    }
    return rows;
}

Json equipSkills(const BasicPageLogic& logic, std::span<const unsigned char> header) {
    Json rows = Json::array();
    for (const basic_page::EquipSkillRow& skill : logic.equipSkillRows(header)) {
        rows.push_back({{"id", skill.id},
                        {"name", skill.name},
                        {"level", orNull(skill.level)},
                        {"exp", orNull(skill.exp)}});
    }
    return rows;
}

Json skillCount(const BasicPageLogic& logic, std::span<const unsigned char> header) {
    return logic.skillCount(header);
}

Json bag(std::span<const unsigned char> header, layout::Shifts shifts) {
    Json slots = Json::array();
    for (int slot = 0; slot < layout::kBagSlots; ++slot) {
        // Each slot's offset follows the variant's shifts.
        const std::size_t at = layout::bagSlotOffset(shifts, slot);
        // Every variant's header holds the whole bag: the open measures it so.
        const BagSlot value = binary::decodeRecord<BagSlot>(header, at);
        // A slot equal to a default BagSlot is skipped, so slots lists only the others, each with
        // its index.
        if (value == BagSlot{}) continue;
        slots.push_back({{"slot", slot},
                         {"kind", value.kind},
                         {"itemId", value.itemId},
                         {"count", value.count}});
    }
    // The slot count is read separately and is null when its word cannot be read.
    const auto slotCount =
        binary::wordAt(header, static_cast<std::int32_t>(layout::bagSlotCountOffset(shifts)));
    return {{"slotCount", orNull(slotCount)}, {"slots", std::move(slots)}};
}

Json item(int row, const CItem& item, const GameCatalogue& catalogue) {
    Json attributes = Json::array();
    // Every slot the record holds, also those past the list's sixteen columns.
    const int slots = item_dialog::shownSlotCount(item);
    for (int k = 0; k < slots; ++k) {
        const AttributeSlot& slot = item.attrSlots[static_cast<std::size_t>(k)];
        attributes.push_back({{"type", slot.attrGroup},
                              {"id", slot.attrCode},
                              {"value", slot.attrValue},
                              {"name", entryText(catalogue, kKindItemSkill,
                                                 attributeKey(slot.attrGroup, slot.attrCode))}});
    }
    // row is the table row the record came from, passed in by the caller, not its position in the
    // list.
    return {{"row", row},
            {"id", item.id},
            {"kind", item.kind},
            {"name", list_texts::itemRecordCell(item, catalogue, kItemNameColumn)},
            {"slotCount", item.slotCount},
            {"soulId", item.soulId},
            {"soul", list_texts::itemRecordCell(item, catalogue, kItemSoulColumn)},
            {"attributes", std::move(attributes)}};
}

Json goods(const ItemCount& entry, const GameCatalogue& catalogue) {
    // Goods carry no row. x is taken as the id and y as the quantity.
    return {{"id", entry.x},
            {"name", list_texts::goodsCell(entry, catalogue, kNameColumn)},
            {"quantity", entry.y}};
}

Json soul(int row, const SoulEntry& soul, const GameCatalogue& catalogue) {
    return {{"row", row},
            {"id", soul.soulId},
            {"name", list_texts::soulRecordCell(soul, catalogue, kNameColumn)},
            {"count", soul.soulValue}};
}

Json itemRef(int row, const ItemRef& ref) {
    return {{"row", row}, {"kind", ref.kind}, {"itemId", ref.itemId}};
}

Json words(std::span<const unsigned char> record) {
    Json words = Json::array();
    // Reads one int32 per full 4 bytes; a tail shorter than 4 bytes is not read. Example: 10 bytes
    // give 2 words.
    for (std::size_t offset = 0; offset + 4 <= record.size(); offset += 4) {
        std::int32_t word = 0;
        binary::readInt32(record, offset, word);
        words.push_back(word);
    }
    return words;
}

}  // namespace dump_parts

namespace {

using Json = DumpJson;

// A table of the loaded save, each record as its part gives it.
template <class Entry>
Json tableOf(const SaveFile& save, int t, Entry entry) {
    Json rows = Json::array();
    // One entry per record of table t, in row order.
    for (int r = 0; r < save.TableCount(t); ++r) rows.push_back(entry(r));
    return rows;
}

}  // namespace

DumpJson dumpDocument(const SaveEditor& editor, const std::string& file) {
    const SaveFile& save = editor.save();
    const GameCatalogue& catalogue = editor.catalogue();
    const std::span<const unsigned char> header = save.headerBytes();
    const BasicPageLogic logic = save_views::pageLogic(editor);
    // The table counts and trailing length fill the opening fields.
    dump_parts::Measure measure{save.variant(), {}, save.trailingBytes().size()};
    for (int t = 0; t < layout::kTableCount; ++t)
        measure.counts[static_cast<std::size_t>(t)] = save.TableCount(t);

    Json doc = dump_parts::opening(file, measure, header, editor.state());
    doc["difficulty"] = dump_parts::difficulty(logic, header, editor.state());
    doc["basic"] = dump_parts::basicValues(logic, header);
    doc["skills"] = dump_parts::skills(logic, header);
    doc["equipSkills"] = dump_parts::equipSkills(logic, header);
    Json items = Json::array();
    // Items follow the equipment list's order, and each is tagged with its table row through
    // rowAt.
    for (int i = 0; i < save.equipList().size(); ++i) {
        items.push_back(dump_parts::item(save.equipList().rowAt(i),
                                         save.equipList().ListAt(i).get(), catalogue));
    }
    doc["items"] = std::move(items);
    Json goods = Json::array();
    for (int i = 0; i < save.itemList().size(); ++i)
        goods.push_back(dump_parts::goods(save.itemList().ListAt(i), catalogue));
    doc["goods"] = std::move(goods);
    doc["souls"] = tableOf(save, layout::kSoulTable,
                           [&](int r) { return dump_parts::soul(r, save.soulAt(r), catalogue); });
    doc["skillCount"] = dump_parts::skillCount(logic, header);
    doc["itemRefs"] = tableOf(save, layout::kItemRefTable,
                              [&](int r) { return dump_parts::itemRef(r, save.itemRefAt(r)); });
    doc["bag"] = dump_parts::bag(header, save.shifts());
    // Tables 0 and 2 have no named form, so each of their records is given as raw words.
    for (const int t : {layout::kTable0, layout::kTable2}) {
        doc["table" + std::to_string(t)] =
            tableOf(save, t, [&](int r) { return dump_parts::words(save.recordBytes(t, r)); });
    }
    return doc;
}

// Output is indented by 2 spaces.
std::string dumpJson(const SaveEditor& editor, const std::string& file) {
    // A text that is not valid UTF-8 still gives a valid document.
    return dumpDocument(editor, file).dump(2, ' ', false, Json::error_handler_t::replace);
}
