// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

class GameCatalogue;
class SaveFile;

// What the item dialog, its pickers and the consumable list accept, as the
// commands that make or change items and souls check it. Each answers why not,
// or an empty text when the value is accepted.
namespace item_rules {

// A kind of the item box: an equipment item of the catalogue.
std::string kindRefusal(const GameCatalogue& catalogue, std::int32_t kind);
// A soul of the soul box (-1, none, included).
std::string itemSoulRefusal(const GameCatalogue& catalogue, std::int32_t soul);
// A soul of the soul list's picker.
std::string soulRefusal(const GameCatalogue& catalogue, std::int32_t soul);
// An attribute the catalogue lists.
std::string attributeRefusal(const GameCatalogue& catalogue, std::int32_t type, std::int32_t id);

// The entry of the consumable list (itemList) that holds a kind's quantity, or -1
// with the reason.
int goodsEntry(const SaveFile& save, const GameCatalogue& catalogue, std::int32_t kind,
               std::string& refusal);

}  // namespace item_rules
