// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/save_builder.h"

#include <random>

#include "save/binary_access.h"

// Offsets that move between variants are computed from shifts_, which is derived once here;
// companion offsets take the variant itself.
SaveBuilder::SaveBuilder(int variant) : variant_(variant), shifts_(shiftsFor(variant)) {}

// The seed is only stored; build fills the whole header with generator bytes before writing any
// field, so only the fields it writes hold known values.
SaveBuilder& SaveBuilder::noise(std::uint32_t seed) {
    noiseSeed_ = seed;
    return *this;
}

SaveBuilder& SaveBuilder::tailWords(std::vector<std::int32_t> words) {
    tail_ = std::move(words);
    return *this;
}

// Gives count zero words, so the header grows by 4 * count bytes.
SaveBuilder& SaveBuilder::tailWordCount(std::int32_t count) {
    tail_.assign(static_cast<std::size_t>(count), 0);
    return *this;
}

// Overrides only the count stored in the header; the words actually written stay as they are, so
// the image can claim more words than it holds.
SaveBuilder& SaveBuilder::rawTailWordCount(std::int32_t value) {
    rawTail_ = value;
    return *this;
}

// at() throws for a table index outside the array; the table's records are written unchanged.
SaveBuilder& SaveBuilder::rawTableCount(int t, std::int32_t value) {
    rawCounts_.at(static_cast<std::size_t>(t)) = value;
    return *this;
}

// Fields are kept in call order and applied after build's defaults, so a later call on the same
// offset wins.
SaveBuilder& SaveBuilder::headerInt(std::size_t offset, std::int32_t value) {
    fields_.emplace_back(offset, value);
    return *this;
}

SaveBuilder& SaveBuilder::probe(std::int32_t value) {
    return headerInt(layout::kProbeOffset, value);
}

// Writes the list size at the count offset, then id, level and uses for slots numbered from 1.
SaveBuilder& SaveBuilder::skills(const std::vector<Skill>& list) {
    headerInt(layout::skillCountOffset(shifts_), static_cast<std::int32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        headerInt(layout::skillIdOffset(shifts_, n), list[i].id);
        headerInt(layout::skillLevelOffset(shifts_, n), list[i].level);
        headerInt(layout::skillUsesOffset(shifts_, n), list[i].uses);
    }
    return *this;
}

// Slots past the list keep build's defaults of id -1, level 0 and exp 0.
SaveBuilder& SaveBuilder::equipSkills(const std::vector<EquipSkill>& list) {
    headerInt(layout::equipSkillCountOffset(shifts_), static_cast<std::int32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        headerInt(layout::equipSkillIdOffset(shifts_, n), list[i].id);
        headerInt(layout::equipSkillLevelOffset(shifts_, n), list[i].level);
        headerInt(layout::equipSkillExpOffset(shifts_, n), list[i].exp);
    }
    return *this;
}

SaveBuilder& SaveBuilder::companion(int k, std::int32_t value) {
    return headerInt(layout::companionOffset(variant_, k), value);
}

// A slot is three ints: kind at its offset, item id at +4 and count at +8.
SaveBuilder& SaveBuilder::bagSlot(int slot, const BagSlot& value) {
    const std::size_t at = layout::bagSlotOffset(shifts_, slot);
    headerInt(at, value.kind);
    headerInt(at + 4, value.itemId);
    return headerInt(at + 8, value.count);
}

// Each editable slot gets the kind, item id -1 and count 1.
SaveBuilder& SaveBuilder::fullBag(std::int32_t kind) {
    for (int slot = 0; slot < layout::kBagEditableSlots; ++slot) bagSlot(slot, {kind, -1, 1});
    return *this;
}

namespace {

// The low byte of each mt19937 output, so the same seed always gives the same table bytes.
void appendPattern(std::vector<unsigned char>& table, std::size_t bytes, std::uint32_t seed) {
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < bytes; ++i) table.push_back(static_cast<unsigned char>(random()));
}

// Grows the table by sizeof(Record) and has encodeRecord fill those bytes at the old end, so
// records follow one another.
template <class Record>
void appendRecord(std::vector<unsigned char>& table, const Record& record) {
    const std::size_t at = table.size();
    table.resize(at + sizeof(Record));
    binary::encodeRecord(std::span<unsigned char>(table), at, record);
}

}  // namespace

// Filler bytes for records times the record size; no field of these records is set on purpose.
SaveBuilder& SaveBuilder::table0(int records, std::uint32_t seed) {
    appendPattern(tables_[layout::kTable0],
                  static_cast<std::size_t>(records) * layout::kRecordSize[layout::kTable0], seed);
    return *this;
}

SaveBuilder& SaveBuilder::table2(int records, std::uint32_t seed) {
    appendPattern(tables_[layout::kTable2],
                  static_cast<std::size_t>(records) * layout::kRecordSize[layout::kTable2], seed);
    return *this;
}

SaveBuilder& SaveBuilder::item(const CItem& record) {
    appendRecord(tables_[layout::kItemTable], record);
    return *this;
}

SaveBuilder& SaveBuilder::itemRef(const ItemRef& record) {
    appendRecord(tables_[layout::kItemRefTable], record);
    return *this;
}

// Adds the item record and a matching entry {kind, id} to the item-ref table.
SaveBuilder& SaveBuilder::unit(std::int32_t id, std::int32_t kind) {
    item(CItem::fresh(id, kind));
    return itemRef({kind, id});
}

SaveBuilder& SaveBuilder::soul(const SoulEntry& record) {
    appendRecord(tables_[layout::kSoulTable], record);
    return *this;
}

SaveBuilder& SaveBuilder::trailing(std::vector<unsigned char> bytes) {
    trailing_ = std::move(bytes);
    return *this;
}

std::vector<unsigned char> SaveBuilder::build() const {
    // The tail words sit right after the fixed header, so 50 tail words add 200 bytes.
    const std::size_t headerSize = layout::headerFixedSize(shifts_) + 4 * tail_.size();
    std::vector<unsigned char> image(headerSize, 0);
    const std::span<unsigned char> header(image);
    if (noiseSeed_) {
        std::mt19937 random(*noiseSeed_);
        for (auto& byte : image) byte = static_cast<unsigned char>(random());
    }
    for (int slot = 0; slot < layout::kBagSlots; ++slot)
        binary::encodeRecord(header, layout::bagSlotOffset(shifts_, slot), BagSlot{});
    for (int n = 1; n <= layout::kEquipSkillSlots; ++n) {
        binary::writeInt32(header, layout::equipSkillIdOffset(shifts_, n), -1);
        binary::writeInt32(header, layout::equipSkillLevelOffset(shifts_, n), 0);
        binary::writeInt32(header, layout::equipSkillExpOffset(shifts_, n), 0);
    }
    binary::writeInt32(header, layout::equipSkillCountOffset(shifts_), 0);
    binary::writeInt32(header, layout::kProbeOffset, 0);
    // Explicit fields come after the defaults so that they win, but before the tail and table
    // counts, which overwrite any field at their offsets.
    for (const auto& [offset, value] : fields_) binary::writeInt32(header, offset, value);

    binary::writeInt32(header, layout::tailWordCountOffset(shifts_),
                       rawTail_.value_or(static_cast<std::int32_t>(tail_.size())));
    for (std::size_t i = 0; i < tail_.size(); ++i)
        binary::writeInt32(header, layout::headerFixedSize(shifts_) + 4 * i, tail_[i]);
    // Each count is the table's bytes divided by its record size, e.g. 3000 units give 3000 item
    // records, unless a raw count replaces it.
    for (int t = 0; t < layout::kTableCount; ++t) {
        const auto records = static_cast<std::int32_t>(tables_[t].size() / layout::kRecordSize[t]);
        binary::writeInt32(header, layout::tableCountOffset(shifts_, t),
                           rawCounts_[t].value_or(records));
    }
    // Tables follow the header in index order, then the trailing bytes, so the image is the header
    // plus all tables plus the trailing block.
    for (const auto& table : tables_) image.insert(image.end(), table.begin(), table.end());
    image.insert(image.end(), trailing_.begin(), trailing_.end());
    return image;
}
