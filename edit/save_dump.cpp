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

namespace {

using Json = DumpJson;

// The item list's columns: id, name, slot count, soul.
constexpr int kItemNameColumn = 1;
constexpr int kItemSoulColumn = 3;
// The consumable and soul lists: name, quantity.
constexpr int kNameColumn = 0;

Json orNull(const std::optional<std::int32_t>& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json textOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json basicValues(const SaveEditor& editor) {
    Json rows = Json::array();
    for (const save_views::BasicValue& value : save_views::basicValues(editor)) {
        rows.push_back({{"name", value.name},
                        {"label", value.label},
                        {"offset", value.offset},
                        {"value", value.value}});
    }
    return rows;
}

Json skills(const SaveEditor& editor) {
    const SaveFile& save = editor.save();
    Json rows = Json::array();
    const BasicPageLogic logic = save_views::pageLogic(editor);
    for (const basic_page::SkillRow& skill : logic.skillRows(save.headerBytes())) {
        const auto word = [&](std::int32_t offset) {
            return orNull(save.headerInt(static_cast<std::size_t>(offset)));
        };
        rows.push_back({{"id", word(skill.idOffset)},
                        {"name", skill.row.label},
                        {"level", word(skill.row.offset1)},
                        {"uses", word(skill.row.offset2)}});
    }
    return rows;
}

Json equipSkills(const SaveEditor& editor) {
    Json rows = Json::array();
    const BasicPageLogic logic = save_views::pageLogic(editor);
    for (const basic_page::EquipSkillRow& skill :
         logic.equipSkillRows(editor.save().headerBytes())) {
        rows.push_back({{"id", skill.id},
                        {"name", skill.name},
                        {"level", orNull(skill.level)},
                        {"exp", orNull(skill.exp)}});
    }
    return rows;
}

Json items(const SaveEditor& editor) {
    const SaveFile& save = editor.save();
    const GameCatalogue& catalogue = editor.catalogue();
    Json rows = Json::array();
    for (int i = 0; i < save.equipList().size(); ++i) {
        const CItem item = save.equipList().ListAt(i).get();
        Json attributes = Json::array();
        // Every slot the record holds, also those past the list's sixteen columns.
        const int slots = item_dialog::shownSlotCount(item);
        for (int k = 0; k < slots; ++k) {
            const AttributeSlot& slot = item.attrSlots[static_cast<std::size_t>(k)];
            attributes.push_back(
                {{"type", slot.attrGroup},
                 {"id", slot.attrCode},
                 {"value", slot.attrValue},
                 {"name", entryText(catalogue, kKindItemSkill,
                                    attributeKey(slot.attrGroup, slot.attrCode))}});
        }
        rows.push_back({{"row", save.equipList().rowAt(i)},
                        {"id", item.id},
                        {"kind", item.kind},
                        {"name", list_texts::itemCell(save, catalogue, i, kItemNameColumn)},
                        {"slotCount", item.slotCount},
                        {"soulId", item.soulId},
                        {"soul", list_texts::itemCell(save, catalogue, i, kItemSoulColumn)},
                        {"attributes", std::move(attributes)}});
    }
    return rows;
}

Json goods(const SaveEditor& editor) {
    const SaveFile& save = editor.save();
    Json rows = Json::array();
    for (int i = 0; i < save.itemList().size(); ++i) {
        const ItemCount& entry = save.itemList().ListAt(i);
        rows.push_back(
            {{"id", entry.x},
             {"name", list_texts::consumableCell(save, editor.catalogue(), i, kNameColumn)},
             {"quantity", entry.y}});
    }
    return rows;
}

Json souls(const SaveEditor& editor) {
    const SaveFile& save = editor.save();
    Json rows = Json::array();
    for (int r = 0; r < save.TableCount(layout::kSoulTable); ++r) {
        const SoulEntry soul = save.soulAt(r);
        rows.push_back({{"row", r},
                        {"id", soul.soulId},
                        {"name", list_texts::soulCell(save, editor.catalogue(), r, kNameColumn)},
                        {"count", soul.soulValue}});
    }
    return rows;
}

Json itemRefs(const SaveFile& save) {
    Json rows = Json::array();
    for (int r = 0; r < save.TableCount(layout::kItemRefTable); ++r) {
        const ItemRef ref = save.itemRefAt(r);
        rows.push_back({{"row", r}, {"kind", ref.kind}, {"itemId", ref.itemId}});
    }
    return rows;
}

Json bag(const SaveFile& save) {
    Json slots = Json::array();
    for (int slot = 0; slot < layout::kBagSlots; ++slot) {
        const BagSlot value = save.bagSlot(slot);
        if (value == BagSlot{}) continue;
        slots.push_back({{"slot", slot},
                         {"kind", value.kind},
                         {"itemId", value.itemId},
                         {"count", value.count}});
    }
    return {{"slotCount", orNull(save.headerInt(layout::bagSlotCountOffset(save.shifts())))},
            {"slots", std::move(slots)}};
}

// A carried table, each record as its int32 words.
Json wordTable(const SaveFile& save, int t) {
    Json rows = Json::array();
    for (int r = 0; r < save.TableCount(t); ++r) {
        const auto bytes = save.recordBytes(t, r);
        Json words = Json::array();
        for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
            std::int32_t word = 0;
            binary::readInt32(bytes, offset, word);
            words.push_back(word);
        }
        rows.push_back(std::move(words));
    }
    return rows;
}

}  // namespace

DumpJson dumpDocument(const SaveEditor& editor, const std::string& file) {
    const SaveFile& save = editor.save();
    Json tableCounts = Json::array();
    for (int t = 0; t < layout::kTableCount; ++t) tableCounts.push_back(save.TableCount(t));
    const save_views::Difficulty difficulty = save_views::difficulty(editor);

    Json doc;
    doc["file"] = file;
    doc["variant"] = save_views::variantName(save.variant());
    doc["script"] = save_views::scriptName(editor.state().textScript);
    doc["headerSize"] = save.HeaderSize();
    doc["tableCounts"] = std::move(tableCounts);
    doc["trailingLength"] = save.trailingBytes().size();
    doc["difficulty"] = {{"value", difficulty.stored},
                         {"name", textOrNull(difficulty.name)},
                         {"label", textOrNull(difficulty.label)}};
    doc["basic"] = basicValues(editor);
    doc["skills"] = skills(editor);
    doc["equipSkills"] = equipSkills(editor);
    doc["items"] = items(editor);
    doc["goods"] = goods(editor);
    doc["souls"] = souls(editor);
    doc["skillCount"] = save_views::pageLogic(editor).skillCount(save.headerBytes());
    doc["itemRefs"] = itemRefs(save);
    doc["bag"] = bag(save);
    doc["table0"] = wordTable(save, layout::kTable0);
    doc["table2"] = wordTable(save, layout::kTable2);
    return doc;
}

std::string dumpJson(const SaveEditor& editor, const std::string& file) {
    // A text that is not valid UTF-8 still gives a valid document.
    return dumpDocument(editor, file).dump(2, ' ', false, Json::error_handler_t::replace);
}
