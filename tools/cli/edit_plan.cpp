// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/edit_plan.h"

#include <map>
#include <set>
#include <tuple>

#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "edit/dump_keys.h"
#include "edit/item_dialog_logic.h"
#include "edit/picker_logic.h"
#include "save/save_file.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/item_rules.h"
#include "tools/cli/param_fields.h"

namespace {

using Json = DumpJson;

// The parts of the document the save decides; the edits may repeat them as they are.
constexpr const char* kReadOnlyParts[] = {
    "variant",    "script",   "headerSize", "tableCounts", "trailingLength",
    "skillCount", "itemRefs", "bag",        "table0",      "table2"};

// Reads an edits document, a dump of the save as the user may have changed it, into an EditPlan.
// It compares each value with before, the dump of the opened save, and records only the values
// that differ. Problems are reported to check under paths such as "items[2].kind". It holds
// references, so the session, the before dump, the plan and check must outlive it.
class PlanReader {
  public:
    PlanReader(const CliSession& session, const Json& before, EditPlan& plan, EditsJson& check)
        : session_(session), before_(before), plan_(plan), check_(check) {}

    bool read(const Json& edits) {
        // The keys a dump may have at the top. check.object is given this list of allowed keys.
        if (!check_.object(
                edits, "",
                {"file", "variant", "script", "headerSize", "tableCounts", "trailingLength",
                 "difficulty", "basic", "skills", "equipSkills", "items", "goods", "souls",
                 "skillCount", "itemRefs", "bag", "table0", "table2"})) {
            return false;
        }
        // Where the dump came from; any save may take its edits.
        if (edits.contains("file")) check_.text(edits["file"], "file");
        for (const char* part : kReadOnlyParts) {
            // Parts that the save decides may be repeated only with the save's own values.
            if (edits.contains(part)) check_.sameAs(edits[part], before_[part], part);
        }
        // Parts are read in a fixed order. For each part, entries are read in array order, so
        // occurrence counters and new-soul rows follow the order of the document.
        if (edits.contains("difficulty")) difficulty(edits["difficulty"]);
        list(edits, "basic", &PlanReader::basicValue);
        list(edits, "skills", &PlanReader::skill);
        if (edits.contains("equipSkills")) equipSkills(edits["equipSkills"]);
        list(edits, "items", &PlanReader::item);
        list(edits, "goods", &PlanReader::goods);
        list(edits, "souls", &PlanReader::soul);
        // Also false when a check failed without stopping the reading, such as a mismatched row or
        // offset.
        return !check_.failed();
    }

  private:
    using Entry = void (PlanReader::*)(const Json&, const std::string&);

    void list(const Json& edits, const char* part, Entry entry) {
        // An absent part is fine. A part that is not an array is reported and its entries are
        // skipped.
        if (!edits.contains(part) || !check_.array(edits[part], part)) return;
        const Json& entries = edits[part];
        // Stops at the first failure. Paths are built per element, for example element("skills",
        // 3).
        for (std::size_t i = 0; i < entries.size() && !check_.failed(); ++i)
            (this->*entry)(entries[i], EditsJson::element(part, i));
    }

    // The field when the entry has it.
    static const Json* field(const Json& entry, const char* key) {
        const auto found = entry.find(key);
        return found == entry.end() ? nullptr : &*found;
    }

    bool number(const Json& entry, const char* key, const std::string& path, std::int32_t& value) {
        // Callers check that the key exists first, so entry[key] names a present field.
        return check_.int32(entry[key], EditsJson::member(path, key), value);
    }

    // A field dump may print as null (a word outside the header): null is taken
    // only where the save has it null too.
    bool numberOrSame(const Json& entry, const char* key, const std::string& path,
                      const Json& saved, std::optional<std::int32_t>& value) {
        // Null against null succeeds with value left empty, which callers read as "no change".
        // Null against a number goes on to number and is reported there.
        if (entry[key].is_null() && saved.is_null()) return true;
        std::int32_t number = 0;
        if (!this->number(entry, key, path, number)) return false;
        value = number;
        return true;
    }

    bool unique(std::set<std::string>& seen, const std::string& key, const std::string& path) {
        // insert reports false when the key was already in the set, that is, when the same entry
        // is given twice.
        if (seen.insert(key).second) return true;
        return check_.fail(path, "given twice");
    }

    void derived(const Json& entry, const char* key, const std::string& path,
                 std::optional<Json> before, const char* part, std::string afterKey,
                 std::string pointer, int newItem = -1) {
        // A text the edits leave out is not checked. An existing entry keeps newItem at -1, and
        // its afterKey locates it in the after dump.
        if (!entry.contains(key)) return;
        plan_.derived.push_back({EditsJson::member(path, key), entry[key], std::move(before), part,
                                 std::move(afterKey), newItem, std::move(pointer)});
    }

    // ---- The basic page ----

    void difficulty(const Json& edits) {
        if (!check_.object(edits, "difficulty", {"value", "name", "label"})) return;
        const Json& saved = before_["difficulty"];
        std::optional<int> index;
        if (edits.contains("value")) {
            std::int32_t value = 0;
            if (!number(edits, "value", "difficulty", value)) return;
            // A value equal to the save's own is accepted even outside the range. Only a changed
            // value must lie in range.
            if (value != saved["value"].get<std::int32_t>()) {
                if (value < -1 || value > basic_page::kDifficultyEntries - 2)
                    return void(check_.fail("difficulty.value",
                                            std::to_string(value) + " is none of -1 (" +
                                                param_fields::difficultyName(0) + ") to 2 (" +
                                                param_fields::difficultyName(3) + ")"));
                // The stored index is one above the value, so -1 is index 0 and 2 is index 3.
                index = value + 1;
            }
        }
        if (edits.contains("name") && edits["name"] != saved["name"]) {
            if (!check_.text(edits["name"], "difficulty.name")) return;
            int named = 0;
            const std::string name = edits["name"].get<std::string>();
            if (!param_fields::parseDifficulty(name, named))
                return void(check_.fail("difficulty.name", "'" + name + "' is none of " +
                                                               param_fields::difficultyList()));
            // When both value and name change they must name the same entry. Value 1 (index 2)
            // with a name that parses to 3 is refused.
            if (index && *index != named)
                return void(check_.fail("difficulty.name",
                                        "'" + name + "' does not agree with difficulty.value"));
            index = named;
        }
        // Stays empty when neither value nor name changed, so the plan leaves the difficulty
        // alone.
        plan_.difficulty = index;
        // No list key is needed here, because difficulty is a single object.
        derived(edits, "label", "difficulty", saved["label"], "difficulty", {}, "/label");
    }

    void basicValue(const Json& entry, const std::string& path) {
        if (!check_.object(entry, path, {"name", "label", "offset", "value"})) return;
        if (!entry.contains("name")) return void(check_.fail(path, "names no field (name)"));
        if (!check_.text(entry["name"], EditsJson::member(path, "name"))) return;
        const std::string name = entry["name"].get<std::string>();
        const int row = param_fields::findField(name);
        if (row < 0)
            return void(
                check_.fail(EditsJson::member(path, "name"), "unknown field '" + name + "'"));
        if (!unique(basicSeen_, name, path)) return;
        // The row from findField is also used as an index into the dump's basic list, so both must
        // list fields in the same order.
        const Json& saved = before_["basic"][static_cast<std::size_t>(row)];
        if (entry.contains("offset"))
            check_.sameAs(entry["offset"], saved["offset"], EditsJson::member(path, "offset"));
        std::int32_t value = 0;
        // A changed value becomes a header word at the save's offset for that field. An invalid
        // value has already been reported by number.
        if (entry.contains("value") && number(entry, "value", path, value) &&
            value != saved["value"].get<std::int32_t>()) {
            plan_.words.push_back({saved["offset"].get<std::size_t>(), value});
        }
        // Basic entries are keyed by name alone, without an occurrence (-1).
        derived(entry, "label", path, saved["label"], "basic", dump_keys::keyOf(entry["name"], -1),
                "/label");
    }

    void skill(const Json& entry, const std::string& path) {
        if (!check_.object(entry, path, {"id", "name", "level", "uses"})) return;
        std::int32_t id = 0;
        if (!entry.contains("id")) return void(check_.fail(path, "names no skill (id)"));
        if (!number(entry, "id", path, id)) return;
        // The nth entry with one id matches the nth saved skill with that id. A second entry with
        // id 81 gets occurrence 1.
        const std::string key = dump_keys::keyOf(id, skillSeen_[id]++);
        // Both lists are built on the first skill and kept. A position found in the key index is
        // also a position in the header rows.
        if (skillRows_.empty() && skillKeys_.empty()) {
            skillRows_ = session_.pageLogic().skillRows(session_.save().headerBytes());
            skillKeys_ =
                dump_keys::indexOf(dump_keys::keysOf(before_["skills"], dump_keys::kSkills));
        }
        const int at = dump_keys::find(skillKeys_, key);
        // A key the save lacks, including an extra occurrence of a learned skill, is read as a
        // skill to learn.
        if (at < 0) return newSkill(entry, path, id, key);

        const Json& saved = before_["skills"][static_cast<std::size_t>(at)];
        const basic_page::SkillRow& row = skillRows_[static_cast<std::size_t>(at)];
        for (const auto& [name, offset] :
             {std::pair{"level", row.row.offset1}, std::pair{"uses", row.row.offset2}}) {
            std::optional<std::int32_t> value;
            // Skips a field that is absent, invalid, null where the save has null, or equal to the
            // saved value. An invalid value is reported, but the loop goes on to the next field.
            if (!entry.contains(name) || !numberOrSame(entry, name, path, saved[name], value) ||
                !value || Json(*value) == saved[name]) {
                continue;
            }
            plan_.words.push_back({static_cast<std::size_t>(offset), *value});
        }
        // Keeps the name to check against the dump after the edits.
        derived(entry, "name", path, saved["name"], "skills", key, "/name");
    }

    // A skill the picker offers: listed, not one of the game's own, not learned.
    void newSkill(const Json& entry, const std::string& path, std::int32_t id,
                  const std::string& key) {
        const GameCatalogue& catalogue = session_.catalogue();
        const std::string at = EditsJson::member(path, "id");
        // The id must be in the catalogue and one the picker offers.
        if (catalogue.rowOf(kKindSkill, id) == GameCatalogue::kAbsent)
            return void(check_.fail(at, "unknown skill id " + std::to_string(id)));
        if (!picker::isOfferedSkillId(id))
            return void(check_.fail(
                at, "skill " + std::to_string(id) + " is one the game keeps for itself"));
        const auto learned = session_.pageLogic().learnedSkills(session_.save().headerBytes());
        // The first test catches the same new id given twice in the edits. The loop starts at 1,
        // so learned[0] is never compared with the id.
        bool taken = !addedSkills_.insert(id).second;
        for (std::size_t i = 1; i < learned.size(); ++i) taken = taken || learned[i] == id;
        if (taken)
            return void(check_.fail(at, "skill " + std::to_string(id) + " (" +
                                            entryText(catalogue, kKindSkill, id) +
                                            ") is learned already"));
        // A new skill starts at level 1 with uses unset, unless the entry gives them.
        EditPlan::NewSkill skill{path, id, 1, std::nullopt};
        if (entry.contains("level") && !number(entry, "level", path, skill.level)) return;
        std::int32_t uses = 0;
        if (entry.contains("uses")) {
            if (!number(entry, "uses", path, uses)) return;
            skill.uses = uses;
        }
        plan_.newSkills.push_back(skill);
        // A new skill has no earlier name, so its name is always checked after the edits.
        derived(entry, "name", path, std::nullopt, "skills", key, "/name");
    }

    void equipSkills(const Json& edits) {
        if (!check_.array(edits, "equipSkills")) return;
        const Json& saved = before_["equipSkills"];
        // Equipment skills are keyed by id alone, so each id may appear once.
        const auto index = dump_keys::indexOf(dump_keys::keysOf(saved, dump_keys::kEquipSkills));
        // What each row shows now; edits replace cells, an empty cell stores 0.
        std::vector<std::pair<Json, Json>> cells;
        // Cells start as the saved level and exp, nulls included. Edits overwrite them, and rows
        // the edits leave out keep their saved values.
        for (const Json& row : saved) cells.emplace_back(row["level"], row["exp"]);
        bool changed = false;
        std::set<std::string> seen;
        for (std::size_t i = 0; i < edits.size() && !check_.failed(); ++i) {
            const std::string path = EditsJson::element("equipSkills", i);
            const Json& entry = edits[i];
            if (!check_.object(entry, path, {"id", "name", "level", "exp"})) return;
            std::int32_t id = 0;
            if (!entry.contains("id"))
                return void(check_.fail(path, "names no equipment skill (id)"));
            if (!number(entry, "id", path, id)) return;
            const std::string key = dump_keys::keyOf(id, -1);
            const int at = dump_keys::find(index, key);
            if (at < 0)
                return void(check_.fail(EditsJson::member(path, "id"),
                                        "unknown equipment skill id " + std::to_string(id)));
            if (!unique(seen, key, path)) return;
            auto& [level, exp] = cells[static_cast<std::size_t>(at)];
            // Each name is paired with a pointer to its cell. A null stays null, and changed notes
            // any cell that now differs from the save.
            for (auto [name, cell] : {std::pair{"level", &level}, std::pair{"exp", &exp}}) {
                if (!entry.contains(name)) continue;
                std::int32_t value = 0;
                if (!entry[name].is_null() && !number(entry, name, path, value)) return;
                const Json given = entry[name].is_null() ? Json(nullptr) : Json(value);
                changed = changed || given != *cell;
                *cell = given;
            }
            derived(entry, "name", path, saved[static_cast<std::size_t>(at)]["name"], "equipSkills",
                    key, "/name");
        }
        // With no difference the plan leaves equipSkills empty. Otherwise every row is stored,
        // with null cells as 0: level null and exp 30 give {id, 0, 30}.
        if (!changed) return;
        std::vector<basic_page::EquipSkillCells> rows;
        for (std::size_t r = 0; r < saved.size(); ++r) {
            const auto& [level, exp] = cells[r];
            rows.push_back({saved[r]["id"].get<std::int32_t>(),
                            level.is_null() ? 0 : level.get<std::int32_t>(),
                            exp.is_null() ? 0 : exp.get<std::int32_t>()});
        }
        plan_.equipSkills = std::move(rows);
    }

    // ---- Items, goods and souls ----

    void item(const Json& entry, const std::string& path) {
        if (!check_.object(entry, path,
                           {"row", "id", "kind", "name", "slotCount", "soulId", "soul",
                            "attributes", "delete"})) {
            return;
        }
        bool remove = false;
        if (entry.contains("delete")) {
            if (!entry["delete"].is_boolean())
                return void(check_.fail(EditsJson::member(path, "delete"), "wants true or false"));
            // Only a boolean is accepted, and false means the same as leaving delete out.
            remove = entry["delete"].get<bool>();
        }
        if (remove && (!entry.contains("id") || entry["id"].is_null()))
            return void(check_.fail(path, "an item to delete is named by its id"));
        // An entry without an id, or with a null id, describes an item to add.
        if (!entry.contains("id") || entry["id"].is_null()) return newItem(entry, path);
        std::int32_t id = 0;
        if (!number(entry, "id", path, id)) return;
        // Built on the first existing item from the before dump, then reused.
        if (itemKeys_.empty())
            itemKeys_ = dump_keys::indexOf(dump_keys::keysOf(before_["items"], dump_keys::kItems));
        // Counted before the lookup, so a refused entry still uses up an occurrence.
        const int occurrence = itemSeen_[id]++;
        const std::string key = dump_keys::keyOf(id, occurrence);
        const int at = dump_keys::find(itemKeys_, key);
        // The message tells an unknown id apart from an id given more times than the save holds
        // it.
        if (at < 0) {
            return void(check_.fail(EditsJson::member(path, "id"),
                                    occurrence == 0
                                        ? "no item with id " + std::to_string(id) + " in the save"
                                        : "item " + std::to_string(id) +
                                              " is given more often than the save holds it"));
        }
        const Json& saved = before_["items"][static_cast<std::size_t>(at)];
        if (entry.contains("row"))
            check_.sameAs(entry["row"], saved["row"], EditsJson::member(path, "row"));
        // The row comes from the saved dump; a row given in the entry was only checked against it.
        const int row = saved["row"].get<int>();
        if (remove) {
            // A deletion may carry only row, id, name and delete.
            for (const char* name : {"kind", "slotCount", "soulId", "soul", "attributes"}) {
                if (entry.contains(name))
                    return void(check_.fail(EditsJson::member(path, name),
                                            "an item to delete takes no other change"));
            }
            // Kept as id and occurrence, not as row, because performEdits finds the rows again
            // after quantities and new items may have moved them.
            plan_.deletedItems.push_back({id, occurrence});
            derived(entry, "name", path, saved["name"], "items", key, "/name");
            return;
        }
        // Changes are made to a copy, and a change is planned only when the copy ends up different
        // from the saved record.
        const CItem original = session_.save().itemAt(row);
        CItem record = original;
        if (!itemFields(entry, path, record, original)) return;
        if (entry.contains("attributes") &&
            !attributes(entry["attributes"], path, record, original))
            return;
        if (record != original) plan_.itemChanges.push_back({row, record});
        for (const char* name : {"name", "slotCount", "soul"})
            derived(entry, name, path, saved[name], "items", key, std::string("/") + name);
        derivedAttributes(entry, path, &saved, key, -1);
    }

    void newItem(const Json& entry, const std::string& path) {
        if (entry.contains("row"))
            return void(check_.fail(EditsJson::member(path, "row"),
                                    "a new item (one without an id) has no row yet"));
        if (!entry.contains("kind")) return void(check_.fail(path, "a new item needs its kind"));
        CItem record;
        if (!itemFields(entry, path, record, std::nullopt)) return;
        if (entry.contains("attributes") &&
            !attributes(entry["attributes"], path, record, std::nullopt))
            return;
        // The item's position among the new items. checkDerived uses it to look up the id AddItem
        // gave, through addedIds.
        const int index = static_cast<int>(plan_.newItems.size());
        plan_.newItems.push_back({path, record});
        for (const char* name : {"name", "slotCount", "soul"})
            derived(entry, name, path, std::nullopt, "items", {}, std::string("/") + name, index);
        derivedAttributes(entry, path, nullptr, {}, index);
    }

    // Kind and soul as the item dialog's boxes take them; a value the save already
    // holds is kept whatever it is.
    bool itemFields(const Json& entry, const std::string& path, CItem& record,
                    const std::optional<CItem>& original) {
        using Refusal = std::string (*)(const GameCatalogue&, std::int32_t);
        // Each row pairs a field name, the record member it sets, and the function giving a
        // refusal text; an empty text means accepted.
        const std::tuple<const char*, std::int32_t CItem::*, Refusal> fields[] = {
            {"kind", &CItem::kind, item_rules::kindRefusal},
            {"soulId", &CItem::soulId, item_rules::itemSoulRefusal}};
        for (const auto& [name, member, refusalOf] : fields) {
            std::int32_t value = 0;
            if (!entry.contains(name)) continue;
            if (!number(entry, name, path, value)) return false;
            // For an existing item, a value equal to the saved one skips the refusal check. For a
            // new item every given value is checked.
            if (original && value == (*original).*member) continue;
            if (const std::string refusal = refusalOf(session_.catalogue(), value);
                !refusal.empty())
                return check_.fail(EditsJson::member(path, name), refusal);
            record.*member = value;
        }
        return true;
    }

    // The attribute list as the dialog edits it: a value typed into a row, another
    // attribute picked for a row, rows added at the end or deleted from it.
    bool attributes(const Json& list, const std::string& path, CItem& record,
                    const std::optional<CItem>& original) {
        const std::string listPath = EditsJson::member(path, "attributes");
        if (!check_.array(list, listPath)) return false;
        // A new item has no shown rows, so every given attribute is added.
        const int shown = original ? item_dialog::shownSlotCount(*original) : 0;
        if (list.size() > static_cast<std::size_t>(kAttributeSlots))
            return check_.fail(listPath, "more than " + std::to_string(kAttributeSlots) +
                                             " attributes for one item");
        const int given = static_cast<int>(list.size());
        for (int k = 0; k < given; ++k) {
            const std::string at = EditsJson::element(listPath, static_cast<std::size_t>(k));
            const Json& entry = list[static_cast<std::size_t>(k)];
            if (!check_.object(entry, at, {"type", "id", "value", "name"})) return false;
            // Rows within the shown count edit the item's own slot; rows beyond it are added.
            const bool existing = k < shown;
            const AttributeSlot slot =
                existing ? record.attrSlots[static_cast<std::size_t>(k)] : AttributeSlot{};
            // Fields the entry leaves out keep the slot's values. A new row has no values to keep,
            // so it must give all three.
            std::int32_t type = slot.attrGroup, id = slot.attrCode, value = slot.attrValue;
            for (auto [name, target] :
                 {std::pair{"type", &type}, std::pair{"id", &id}, std::pair{"value", &value}}) {
                if (entry.contains(name)) {
                    if (!number(entry, name, at, *target)) return false;
                } else if (!existing) {
                    return check_.fail(at, std::string("a new attribute needs its ") + name);
                }
            }
            // Changing type or id counts as picking another attribute. Only a picked one is
            // checked against the catalogue.
            const bool picked = !existing || type != slot.attrGroup || id != slot.attrCode;
            if (picked) {
                if (const std::string refusal =
                        item_rules::attributeRefusal(session_.catalogue(), type, id);
                    !refusal.empty())
                    return check_.fail(at, refusal);
            }
            // A picked attribute is a listed one, so its key cannot overflow.
            if (!existing) {
                // A new row is added, a picked row is replaced with its new key, and a row whose
                // type and id are unchanged only gets its value.
                item_dialog::addAttribute(record, attributeKey(type, id), value);
            } else if (picked) {
                item_dialog::modifyAttribute(record, k, attributeKey(type, id), value);
            } else {
                record.attrSlots[static_cast<std::size_t>(k)].attrValue = value;
            }
        }
        // Shown rows beyond the given list are deleted: shown 4, given 2 deletes rows 2 and 3.
        if (given < shown) {
            std::vector<int> rows;
            for (int k = given; k < shown; ++k) rows.push_back(k);
            item_dialog::deleteAttributes(record, rows);
        }
        return true;
    }

    void derivedAttributes(const Json& entry, const std::string& path, const Json* saved,
                           const std::string& key, int newItem) {
        if (!entry.contains("attributes")) return;
        const Json& list = entry["attributes"];
        for (std::size_t k = 0; k < list.size(); ++k) {
            std::optional<Json> before;
            // The earlier name comes from the saved attribute at the same index when there is one.
            // Otherwise the name is always checked.
            if (saved != nullptr && k < (*saved)["attributes"].size())
                before = (*saved)["attributes"][k]["name"];
            derived(list[k], "name", EditsJson::element(EditsJson::member(path, "attributes"), k),
                    before, "items", key, "/attributes/" + std::to_string(k) + "/name", newItem);
        }
    }

    void goods(const Json& entry, const std::string& path) {
        if (!check_.object(entry, path, {"id", "name", "quantity"})) return;
        if (!entry.contains("id")) return void(check_.fail(path, "names no item (id)"));
        std::int32_t id = 0;
        if (!number(entry, "id", path, id)) return;
        std::string refusal;
        // The index is a position in the dump's goods list, or negative with refusal filled in.
        const int at = item_rules::goodsEntry(session_.save(), session_.catalogue(), id, refusal);
        if (at < 0) return void(check_.fail(EditsJson::member(path, "id"), refusal));
        const std::string key = dump_keys::keyOf(id, -1);
        // Goods are keyed by id alone, so giving an id twice is refused.
        if (!unique(goodsSeen_, key, path)) return;
        const Json& saved = before_["goods"][static_cast<std::size_t>(at)];
        std::int32_t quantity = 0;
        if (entry.contains("quantity") && number(entry, "quantity", path, quantity) &&
            quantity != saved["quantity"].get<std::int32_t>()) {
            // The range 0..kMaxQuantity is checked only for a changed quantity, so a saved value
            // outside it may be repeated.
            if (quantity < 0 || quantity > SaveFile::kMaxQuantity)
                return void(check_.fail(EditsJson::member(path, "quantity"),
                                        std::to_string(quantity) + " is outside 0.." +
                                            std::to_string(SaveFile::kMaxQuantity)));
            plan_.quantities.push_back({at, quantity});
        }
        derived(entry, "name", path, saved["name"], "goods", key, "/name");
    }

    void soul(const Json& entry, const std::string& path) {
        if (!check_.object(entry, path, {"row", "id", "name", "count"})) return;
        const GameCatalogue& catalogue = session_.catalogue();
        const int rows = session_.save().TableCount(layout::kSoulTable);
        SoulEntry soul;
        std::optional<Json> before;
        // A soul without a row takes the next row after the saved ones and the souls added before
        // it: with 10 saved souls, the second new soul gets row 11. This row only builds its check
        // key.
        int row = rows + static_cast<int>(plan_.newSouls.size());
        if (entry.contains("row")) {
            std::int32_t given = 0;
            if (!number(entry, "row", path, given)) return;
            if (given < 0 || given >= rows)
                return void(check_.fail(EditsJson::member(path, "row"),
                                        "no row " + std::to_string(given) + " (the save has " +
                                            std::to_string(rows) + " souls)"));
            // Rows may not repeat. The row is the key because souls are addressed by row, not by
            // id.
            if (!unique(soulSeen_, std::to_string(given), path)) return;
            row = given;
            soul = session_.save().soulAt(row);
            // Only an existing row has an earlier name. An empty before marks the entry as a new
            // soul below.
            before = before_["souls"][static_cast<std::size_t>(row)]["name"];
        } else {
            for (const char* name : {"id", "count"}) {
                if (!entry.contains(name))
                    return void(check_.fail(path, std::string("a new soul needs its ") + name));
            }
        }
        const SoulEntry original = soul;
        if (entry.contains("id") && number(entry, "id", path, soul.soulId) &&
            (!before || soul.soulId != original.soulId)) {
            if (const std::string refusal = item_rules::soulRefusal(catalogue, soul.soulId);
                !refusal.empty())
                return void(check_.fail(EditsJson::member(path, "id"), refusal));
        }
        if (entry.contains("count")) number(entry, "count", path, soul.soulValue);
        // An invalid id or count has already been reported; nothing is planned for this entry.
        if (check_.failed()) return;
        if (!before) {
            plan_.newSouls.push_back(soul);
        } else if (soul != original) {
            plan_.soulChanges.push_back({row, soul});
        }
        derived(entry, "name", path, before, "souls", dump_keys::keyOf(row, -1), "/name");
    }

    const CliSession& session_;
    const Json& before_;
    EditPlan& plan_;
    EditsJson& check_;
    // Keys seen per part, used to refuse an entry given twice.
    std::set<std::string> basicSeen_, goodsSeen_, soulSeen_;
    // Occurrences counted per id, so repeated ids match the save's rows in order.
    std::map<std::int32_t, int> skillSeen_, itemSeen_;
    std::set<std::int32_t> addedSkills_;
    // Built on first use from the save and the before dump, then shared by later entries.
    std::vector<basic_page::SkillRow> skillRows_;
    dump_keys::Index skillKeys_, itemKeys_;
};

}  // namespace

// True when the plan changes nothing. Derived text checks are not counted.
bool EditPlan::empty() const {
    return !difficulty && words.empty() && newSkills.empty() && !equipSkills &&
           itemChanges.empty() && newItems.empty() && deletedItems.empty() && quantities.empty() &&
           soulChanges.empty() && newSouls.empty();
}

bool readEditPlan(const CliSession& session, const DumpJson& edits, const DumpJson& before,
                  EditPlan& plan, EditsJson& check) {
    // Reading stops at the first failure in a part, but the plan keeps whatever was read before
    // it.
    return PlanReader(session, before, plan, check).read(edits);
}
