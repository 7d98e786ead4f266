// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/edit_apply.h"

#include <map>

#include "edit/dump_keys.h"
#include "edit/edit_result.h"
#include "res/item_edit_texts.h"
#include "save/binary_access.h"
#include "save/save_file.h"
#include "save/save_layout.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/cli_texts.h"

namespace {

using Json = DumpJson;

// Picks the message by whether the editor's result carries the no-item-id-left text; any other
// failure is reported as a full table. It always returns kNoRoom, so callers can return its result
// directly.
int noRoom(EditsJson& check, const std::string& path, const EditResult& result) {
    check.fail(path, result.says(item_edit_texts::kNoItemIdLeft) ? cli_texts::kNoItemIdLeft
                                                                 : cli_texts::kTableFull);
    return cli_exit::kNoRoom;
}

// The basic page: its copy of the header, written back word by word.
int editHeader(CliSession& session, const EditPlan& plan, EditsJson& check) {
    // The page logic and the shifts are taken before the call, because the lambda below uses both
    // while the header is being edited.
    const BasicPageLogic logic = session.pageLogic();
    const layout::Shifts shifts = session.save().shifts();
    // The lambda sets this. A skill that does not fit returns from the lambda at once, so later
    // skills and the equipment skills are then left unwritten.
    int result = cli_exit::kOk;
    const bool stored =
        session.editor()
            .editHeader([&](std::span<unsigned char> header) {
                // The order is difficulty, plain words, new skills, then equipment skills. Each
                // later step reads the header as the earlier steps left it.
                if (plan.difficulty) logic.storeDifficulty(header, *plan.difficulty);
                for (const EditPlan::Word& word : plan.words)
                    binary::writeInt32(header, word.offset, word.value);
                for (const EditPlan::NewSkill& skill : plan.newSkills) {
                    // Any return other than 1 from addSkill counts as no room and stops the
                    // lambda.
                    if (logic.addSkill(header, skill.id, skill.level) != 1) {
                        check.fail(skill.path, "the skill table is full (" +
                                                   std::to_string(logic.skillCapacity()) +
                                                   " skills)");
                        result = cli_exit::kNoRoom;
                        return;
                    }
                    // The offset comes from the skill count read after addSkill has returned, so
                    // it depends on the header as the add left it.
                    if (skill.uses) {
                        binary::writeInt32(
                            header, layout::skillUsesOffset(shifts, logic.skillCount(header)),
                            *skill.uses);
                    }
                }
                if (plan.equipSkills) {
                    const auto stored = logic.storeEquipSkills(header, *plan.equipSkills);
                    // Entries that could not be stored fail the edit, but the lambda goes on. The
                    // failure reaches the caller only through result.
                    if (stored.leftOut > 0) {
                        check.fail("equipSkills", "more than " +
                                                      std::to_string(layout::kEquipSkillSlots) +
                                                      " equipment skills above level 0");
                        result = cli_exit::kNoRoom;
                    }
                }
            })
            .ok();
    // When the lambda has already failed, that failure wins over the editor's own report.
    // Otherwise a header the editor could not store becomes a file error.
    if (result == cli_exit::kOk && !stored) {
        check.fail("", "the header has no room for a field");
        result = cli_exit::kFile;
    }
    return result;
}

}  // namespace

int performEdits(CliSession& session, const EditPlan& plan, std::vector<std::int32_t>& addedIds,
                 EditsJson& check) {
    SaveEditor& editor = session.editor();
    const SaveFile& save = editor.save();
    // A header failure returns before any table is touched.
    if (const int header = editHeader(session, plan, check); header != cli_exit::kOk) return header;

    // The item dialog's OK: the record, and its references follow a new kind.
    for (const EditPlan::ItemChange& change : plan.itemChanges)
        editor.replaceTableItem(change.row, change.record);

    if (!plan.quantities.empty()) {
        std::vector<GoodsQuantity> quantities;
        for (const EditPlan::Quantity& quantity : plan.quantities)
            quantities.push_back({quantity.entry, quantity.quantity});
        // All quantities go in one call. If it fails, the failure is reported under the path
        // "goods".
        if (const EditResult applied = editor.setGoodsQuantities(quantities); !applied.ok())
            return noRoom(check, "goods", applied);
    }
    for (const EditPlan::NewItem& item : plan.newItems) {
        // The first item that cannot be added stops the edits. Items added before it stay in the
        // save and in addedIds.
        if (const EditResult added = editor.addItem(item.record); !added.ok())
            return noRoom(check, item.path, added);
        // AddItem appends the new record as the last row of table 1.
        addedIds.push_back(save.itemAt(save.TableCount(layout::kItemTable) - 1).id);
    }

    // After the quantities and the new items, which may move rows of table 1: the
    // items to delete are found again by id and occurrence.
    if (!plan.deletedItems.empty()) {
        std::vector<int> rows;
        const SEquipItemList& equipment = save.equipList();
        // Counts how many times each id has appeared so far in list order. Ids [5, 9, 5] give
        // occurrences 0, 0 and 1, so a deleted item {5, 1} selects row 2.
        std::map<std::int32_t, int> seen;
        for (int i = 0; i < equipment.size(); ++i) {
            const std::int32_t id = equipment.ListAt(i).get().id;
            const int occurrence = seen[id]++;
            for (const EditPlan::DeletedItem& item : plan.deletedItems) {
                // Rows are collected in ascending order. A planned deletion that matches no row is
                // passed over without a message.
                if (item.id == id && item.occurrence == occurrence) rows.push_back(i);
            }
        }
        // All rows are removed in one call, so every index refers to the same state of the list.
        editor.removeItems(rows);
    }

    // Changes to existing rows come before the new souls, whose rows follow the existing ones.
    for (const EditPlan::SoulChange& change : plan.soulChanges)
        editor.setSoul(change.row, change.soul);
    for (const SoulEntry& soul : plan.newSouls) {
        // The first soul that cannot be added stops the edits; souls added before it remain.
        if (!editor.addSoul(soul).ok()) {
            check.fail("souls", cli_texts::kTableFull);
            return cli_exit::kNoRoom;
        }
    }
    return cli_exit::kOk;
}

bool checkDerived(const EditPlan& plan, const std::vector<std::int32_t>& addedIds,
                  const DumpJson& after, EditsJson& check) {
    // One key index per list part, built from the after dump the first time that part is checked,
    // then reused.
    std::map<std::string, dump_keys::Index> indexes;
    const dump_keys::ListKey* kLists[] = {&dump_keys::kBasic,       &dump_keys::kSkills,
                                          &dump_keys::kEquipSkills, &dump_keys::kItems,
                                          &dump_keys::kGoods,       &dump_keys::kSouls};
    for (const EditPlan::DerivedCheck& derived : plan.derived) {
        // A text that repeats the save's own text is not checked. Only texts the edits changed, or
        // that have no earlier value, must match the result.
        if (derived.before && derived.given == *derived.before) continue;
        // For a list part this is the array, and one entry is picked from it below. For a part
        // that is an object, such as difficulty, the pointer applies to the object directly.
        const Json* entry = &after[derived.part];
        if (entry->is_array()) {
            std::string key = derived.key;
            // A new item had no id when the plan was made. Its key is built from the id AddItem
            // gave it, as occurrence 0, and at() throws if the index is beyond addedIds.
            if (derived.newItem >= 0)
                key = dump_keys::keyOf(addedIds.at(static_cast<std::size_t>(derived.newItem)), 0);
            auto index = indexes.find(derived.part);
            if (index == indexes.end()) {
                // A part not in kLists gets no index. The entry then counts as missing, and the
                // check fails with the label-only reason.
                for (const dump_keys::ListKey* list : kLists) {
                    if (std::string(list->part) == derived.part)
                        index = indexes
                                    .emplace(derived.part,
                                             dump_keys::indexOf(dump_keys::keysOf(*entry, *list)))
                                    .first;
                }
            }
            // A key not found in the after dump also makes the entry missing.
            const int at = index == indexes.end() ? -1 : dump_keys::find(index->second, key);
            entry = at < 0 ? nullptr : &(*entry)[static_cast<std::size_t>(at)];
        }
        // A pointer such as "/label" or "/attributes/2/name", relative to the entry.
        const Json::json_pointer pointer(derived.pointer);
        const Json* now =
            entry != nullptr && entry->contains(pointer) ? &entry->at(pointer) : nullptr;
        // The given text matches what the save now shows.
        if (now != nullptr && derived.given == *now) continue;
        // When the field exists, the reason adds what it reads now, so the user can see which text
        // the edits lead to.
        std::string reason = cli_texts::kLabelOnly;
        if (now != nullptr)
            reason +=
                " (it reads " + now->dump(-1, ' ', false, Json::error_handler_t::replace) + ")";
        // Stops at the first mismatch and returns whatever check.fail returns.
        return check.fail(derived.path, reason);
    }
    return true;
}
