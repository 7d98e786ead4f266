// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/entry_text.h"

#include <initializer_list>
#include <limits>

#include "catalogue/catalogue_kind.h"
#include "catalogue/catalogue_limits.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/numbered_text.h"
#include "catalogue/script_text.h"
#include "res/catalogue_texts.h"

namespace {

// Resolves the pattern for the script the catalogue was last loaded with, then fills its numbered
// places from arguments in the order given.
std::string fallback(const GameCatalogue& catalogue, const char* pattern,
                     std::initializer_list<int> arguments) {
    return numberedText(scriptText(catalogue.loadedScript(), pattern), arguments);
}

}  // namespace

// An item-skill key picks both the map and the id. For example, kind 10 with key 2 * 65536 + 7 =
// 131079 becomes kind 12 with id 7. Type 99 gives the empty-slot text. Types 6 and up give the
// unknown-id text with the whole key.
std::string entryText(const GameCatalogue& catalogue, int kind, int value) {
    if (kind >= kKindItemSkill) {
        const int type = attributeType(value);
        if (type == kEmptyAttributeType) {
            return fallback(catalogue, catalogue_texts::kEmptyAttributeSlot, {});
        }
        if (type >= catalogue_limits::kItemSkillTypes) {
            return fallback(catalogue, catalogue_texts::kUnknownId, {value});
        }
        // Saturates instead of overflowing; any such kind names nothing anyway.
        kind = type > 0 && kind > std::numeric_limits<int>::max() - type
                   ? std::numeric_limits<int>::max()
                   : kind + type;
        value = attributeId(value);
    }
    if (kind >= kKindCount)
        return fallback(catalogue, catalogue_texts::kUnknownKind, {kind, value});

    // rowOf also answers kAbsent for a kind with no loaded map, or for an id beyond its map.
    const int row = catalogue.rowOf(kind, value);
    if (row == GameCatalogue::kAbsent)
        return fallback(catalogue, catalogue_texts::kUnknownId, {value});

    switch (kind) {
        case kKindItem:
            return catalogue.item(row).name;
        case kKindSoul:
            return catalogue.soul(row).name;
        case kKindSkill:
            return catalogue.skill(row).name;
        // A kind that has rows but no case here, such as equipment skills (4), ends at the
        // unknown-kind-type text.
        default:
            break;
    }
    if (kind >= kKindItemSkill && kind < kKindItemSkill + catalogue_limits::kItemSkillTypes) {
        return catalogue.itemSkill(row).text;
    }
    return fallback(catalogue, catalogue_texts::kUnknownKindType, {kind, value});
}
