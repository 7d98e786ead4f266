// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edit/basic_page_logic.h"
#include "edit/save_dump.h"
#include "save/save_records.h"
#include "tools/cli/edits_json.h"

class CliSession;

// The edits a document in dump --json's shape asks of the opened save: only what
// differs from the save, each as the window's operation takes it. Every part is
// optional; entries are matched as dump_keys says, and an entry or field left out
// stays as it is. A new item is an entry of items without an id, a new skill one
// whose id is not learned, a new soul one without a row. An item with "delete":
// true is removed.
struct EditPlan {
    std::optional<int> difficulty;  // the box index
    // Value rows and the level and use count of learned skills: header words.
    struct Word {
        std::size_t offset = 0;
        std::int32_t value = 0;
    };
    std::vector<Word> words;
    struct NewSkill {
        std::string path;
        std::int32_t id = 0;
        std::int32_t level = 1;
        std::optional<std::int32_t> uses;
    };
    std::vector<NewSkill> newSkills;
    // Every row of the equip-skill list, when one of them changed.
    std::optional<std::vector<basic_page::EquipSkillCells>> equipSkills;
    struct ItemChange {
        int row = 0;  // in table 1
        CItem record;
    };
    std::vector<ItemChange> itemChanges;
    struct NewItem {
        std::string path;
        CItem record;
    };
    std::vector<NewItem> newItems;
    // Items given with "delete": true, by id and occurrence as dump_keys matches them.
    struct DeletedItem {
        std::int32_t id = 0;
        int occurrence = 0;
    };
    std::vector<DeletedItem> deletedItems;
    struct Quantity {
        int entry = 0;  // in itemList
        std::int32_t quantity = 0;
    };
    std::vector<Quantity> quantities;
    struct SoulChange {
        int row = 0;
        SoulEntry soul;
    };
    std::vector<SoulChange> soulChanges;
    std::vector<SoulEntry> newSouls;

    // Names and other texts the save derives, given beside what they describe:
    // accepted when they read as in the save before or after the edits.
    struct DerivedCheck {
        std::string path;
        DumpJson given;
        std::optional<DumpJson> before;  // none for a new entry
        const char* part = "";           // of the document after the edits
        std::string key;                 // of the entry in that list; empty: part is an object
        int newItem = -1;                // or the index in newItems, whose key comes with its id
        std::string pointer;             // inside the entry or object
    };
    std::vector<DerivedCheck> derived;

    bool empty() const;
};

// Reads edits against the opened save, whose dump is before. false with the
// failure in check.
bool readEditPlan(const CliSession& session, const DumpJson& edits, const DumpJson& before,
                  EditPlan& plan, EditsJson& check);
