// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/game_catalogue.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "catalogue/catalogue_limits.h"
#include "catalogue/data_list_reader.h"
#include "catalogue/list_files.h"
#include "catalogue/list_numbers.h"
#include "catalogue/list_text.h"
#include "catalogue/program_folder.h"

namespace limits = catalogue_limits;

namespace {

// Column 0 without its blanks and line feed; those bytes are never the trail byte
// of a GBK or Big5 character, so a byte filter is safe.
std::string cleanKey(const std::string& field) {
    std::string key;
    key.reserve(field.size());
    // Fields are split only on spaces and tabs, so a line with a single field keeps its line feed
    // in column 0; this drops it so the key parses.
    for (const char c : field) {
        if (c != ' ' && c != '\t' && c != '\n') key.push_back(c);
    }
    return key;
}

// The bound is the loaded count, not the table size. A table keeps records from an earlier, longer
// load, and these stay unreachable. A bad row throws std::out_of_range with what as its message.
template <typename Record>
const Record& recordAt(const std::vector<Record>& table, int count, int row, const char* what) {
    if (row < 0 || row >= count) throw std::out_of_range(what);
    return table[static_cast<std::size_t>(row)];
}

// Negative ids fall outside every map.
bool inMap(int id, int size) { return id >= 0 && id < size; }

// Records for the rows a list read, at most its capacity, before they are placed.
// A table only grows, inside the room reserved for it, so a record a caller holds
// stays where it is through a later load.
template <typename Record>
void makeRows(std::vector<Record>& table, std::size_t rows, int capacity) {
    // A later, shorter list leaves the table at its earlier size. The count, not the size, says
    // how many records are current.
    const std::size_t wanted = std::min(rows, static_cast<std::size_t>(capacity));
    if (table.size() < wanted) table.resize(wanted);
}

// How a list treats a repeated id: souls keep their first row, items and skills let
// the last row overwrite the record at the place of the first.
enum class Repeat { FirstWins, LastWins };

// Walks the rows of a list keyed by column 0 and calls fill(row, id, columns) for
// each row that places a record; answers the table's count. Rows without an id,
// with an id outside the map or above maxId, and new ids once the table is full are
// skipped: they could not be looked up.
template <typename Fill>
int placeKeyedRows(std::span<const DataRow> rows, std::vector<std::int32_t>& map, int maxId,
                   int capacity, Repeat repeat, Fill fill) {
    // The map turns an id into a row. A new id takes the next row, so records are packed in the
    // order ids first appear. For example, ids 5, 9, 5 give 5→0 and 9→1, and count is 2. Under
    // LastWins the second 5 refills row 0; under FirstWins it is skipped.
    const int mapSize = static_cast<int>(map.size());
    int count = 0;
    for (const DataRow& columns : rows) {
        const std::string key = cleanKey(columns[0]);
        if (key.empty()) continue;
        const std::int32_t id = parseListInt(key);
        // maxId is inclusive and the map bound is exclusive. Souls and items pass their map size,
        // so only inMap limits them. Skills pass 1000, so id 1000 is kept and 1001 is skipped.
        if (id > maxId || !inMap(id, mapSize)) continue;
        std::int32_t& entry = map[static_cast<std::size_t>(id)];
        if (entry != GameCatalogue::kAbsent && repeat == Repeat::FirstWins) continue;
        if (entry == GameCatalogue::kAbsent) {
            // Once capacity records are placed, new ids are dropped, but a LastWins repeat of a
            // placed id still overwrites its row.
            if (count >= capacity) continue;
            entry = count++;
        }
        fill(static_cast<std::size_t>(entry), id, columns);
    }
    return count;
}

}  // namespace

// All lists share one scratch buffer, which only grows. The span returned is good only until the
// next readRows call, so each loader places its records before the next list is read.
std::span<const DataRow> GameCatalogue::readRows(const std::string& file, int capacity,
                                                 int columns) {
    if (rowScratch_.size() < static_cast<std::size_t>(capacity))
        rowScratch_.resize(static_cast<std::size_t>(capacity));
    const std::span<DataRow> table =
        std::span(rowScratch_).first(static_cast<std::size_t>(capacity));
    ListReadReport report;
    const int produced = DataListReader::readDataList(file, columns, table, &report);
    using Kind = ListProblem::Kind;
    if (report.missing) listProblems_.push_back({file, Kind::Missing, capacity});
    if (report.notRegular) listProblems_.push_back({file, Kind::NotRegular, capacity});
    if (report.tooLarge) listProblems_.push_back({file, Kind::TooLarge, capacity});
    if (report.cut) listProblems_.push_back({file, Kind::Cut, capacity});
    // Only produced rows are returned, each with exactly columns fields. So loaders can index any
    // column below columns without a check, even for short lines.
    return table.first(static_cast<std::size_t>(produced));
}

// Room for every table's largest count is taken once, so a record never moves;
// only the rows a list fills are made (and their memory touched).
GameCatalogue::GameCatalogue() {
    souls_.reserve(limits::kSoulCapacity);
    items_.reserve(limits::kTableCapacity);
    skills_.reserve(limits::kTableCapacity);
    equipSkills_.reserve(limits::kTableCapacity);
    itemSkills_.reserve(limits::kTableCapacity);
}

// A new folder marks the catalogue unloaded, so the next load reads again even for the same
// variant and script. The same folder keeps what is loaded.
void GameCatalogue::setDataRoot(std::string folder) {
    if (folder == dataRoot_) return;
    dataRoot_ = std::move(folder);
    hasLoaded_ = false;
}

// Reuse needs the same variant and script and enough text. A Skipped request reuses a Decoded
// load, but a Decoded request after a Skipped load reads everything again.
void GameCatalogue::load(int variant, int script, Texts texts) {
    // The lists are opened by absolute path; the current folder is the caller's.
    if (hasLoaded_ && variant == loadedVariant_ && script == loadedScript_ &&
        (loadedTexts_ == Texts::Decoded || texts == Texts::Skipped))
        return;

    // With no folder set, the lists come from dataFolder().
    const std::string root = dataRoot_.empty() ? dataFolder() : dataRoot_;
    const auto path = [&](const char* name) {
        return list_files::listPath(root, variant, script, name);
    };

    // Problems are cleared only when the lists are read again; an early return keeps the last
    // load's problems.
    listProblems_.clear();
    // A nonzero script reads with the traditional code page and zero with the simplified one.
    // Skipped passes no code page.
    const ListTextDecoder decoder(texts == Texts::Skipped ? nullptr
                                  : script != 0           ? list_files::kTraditionalCodePage
                                                          : list_files::kSimplifiedCodePage);
    // These run one after another because each loader's rows live in the shared scratch buffer
    // that the next readRows overwrites.
    loadSouls(path(list_files::kSoulList), decoder);
    loadItems(path(list_files::kItemList), decoder);
    loadSkills(path(list_files::kSkillList), decoder, kKindSkill, skills_);
    loadSkills(path(list_files::kEquipSkillList), decoder, kKindEquipSkill, equipSkills_);
    loadItemSkills(path(list_files::kItemSkillList), decoder);

    // The loaded state is recorded only after all five lists are read.
    loadedVariant_ = variant;
    loadedScript_ = script;
    loadedTexts_ = texts;
    hasLoaded_ = true;
}

// A map is sized on its first use and afterwards only refilled with kAbsent, so its size stays
// fixed. A kind never loaded keeps an empty map, which rowOf bounds by size.
std::vector<std::int32_t>& GameCatalogue::clearedMap(int kind, int size) {
    std::vector<std::int32_t>& map = maps_[static_cast<std::size_t>(kind)];
    if (map.empty()) map.resize(static_cast<std::size_t>(size));
    std::fill(map.begin(), map.end(), kAbsent);
    return map;
}

void GameCatalogue::loadSouls(const std::string& file, const ListTextDecoder& decoder) {
    const std::span<const DataRow> rows =
        readRows(file, limits::kSoulCapacity, limits::kSoulColumns);
    std::vector<std::int32_t>& map = clearedMap(kKindSoul, limits::kSoulMapSize);
    // Rows are made before placing, because placeKeyedRows hands fill row indices up to the number
    // of rows read.
    makeRows(souls_, rows.size(), limits::kSoulCapacity);
    counts_[kKindSoul] =
        placeKeyedRows(rows, map, limits::kSoulMapSize, limits::kSoulCapacity, Repeat::FirstWins,
                       [&](std::size_t row, std::int32_t id, const DataRow& columns) {
                           SoulData& soul = souls_[row];
                           // Resetting the record first means a repeat, or a reused row from an
                           // earlier load, keeps nothing from before.
                           soul = SoulData{};
                           soul.id = id;
                           soul.name = decoder.fieldText(columns[1], limits::kSoulNameBytes);
                           soul.value2 = parseListInt(columns[2]);
                           soul.value3 = parseListInt(columns[3]);
                           soul.value4 = parseListInt(columns[4]);
                           soul.category = parseListInt(columns[5]);
                           soul.value6 = parseListInt(columns[6]);
                           soul.text = decoder.fieldText(columns[7], limits::kSoulTextBytes);
                       });
}

void GameCatalogue::loadItems(const std::string& file, const ListTextDecoder& decoder) {
    const std::span<const DataRow> rows =
        readRows(file, limits::kTableCapacity, limits::kListColumns);
    std::vector<std::int32_t>& map = clearedMap(kKindItem, limits::kItemMapSize);
    makeRows(items_, rows.size(), limits::kTableCapacity);
    counts_[kKindItem] =
        placeKeyedRows(rows, map, limits::kItemMapSize, limits::kTableCapacity, Repeat::LastWins,
                       [&](std::size_t row, std::int32_t id, const DataRow& columns) {
                           ItemData& item = items_[row];
                           item = ItemData{};
                           item.id = id;
                           item.name = decoder.fieldText(columns[1], limits::kItemNameBytes);
                           item.text2 = decoder.fieldText(columns[2], limits::kItemText2Bytes);
                           item.real3 = parseListFloat(columns[3]);
                           item.text4 = decoder.fieldText(columns[4], limits::kItemText4Bytes);
                           item.value5 = parseListInt(columns[5]);
                           item.text6 = decoder.fieldText(columns[6], limits::kItemText6Bytes);
                           item.category = parseListInt(columns[7]);
                           item.value8 = parseListInt(columns[8]);
                           item.value9 = parseListInt(columns[9]);
                           item.value10 = parseListInt(columns[10]);
                           item.value11 = parseListInt(columns[11]);
                           item.text12 = decoder.fieldText(columns[12], limits::kItemText12Bytes);
                       });
}

void GameCatalogue::loadSkills(const std::string& file, const ListTextDecoder& decoder, int kind,
                               std::vector<SkillData>& table) {
    // Both skill tables are cut at kMaxSkillId (1000), below their 3000-entry maps, so entries
    // above 1000 stay kAbsent.
    const int mapSize = kind == kKindSkill ? limits::kSkillMapSize : limits::kEquipSkillMapSize;
    const std::span<const DataRow> rows =
        readRows(file, limits::kTableCapacity, limits::kListColumns);
    std::vector<std::int32_t>& map = clearedMap(kind, mapSize);
    makeRows(table, rows.size(), limits::kTableCapacity);
    counts_[static_cast<std::size_t>(kind)] =
        placeKeyedRows(rows, map, limits::kMaxSkillId, limits::kTableCapacity, Repeat::LastWins,
                       [&](std::size_t row, std::int32_t id, const DataRow& columns) {
                           SkillData& skill = table[row];
                           skill = SkillData{};
                           skill.id = id;
                           skill.value1 = parseListTruncated(columns[1]);
                           skill.name = decoder.fieldText(columns[2], limits::kSkillNameBytes);
                           skill.value3 = parseListTruncated(columns[3]);
                           skill.text4 = decoder.fieldText(columns[4], limits::kSkillText4Bytes);
                           skill.value5 = parseListTruncated(columns[5]);
                           skill.category = parseListTruncated(columns[6]);
                       });
}

// Column 0 is the attribute type and column 1 the id. Unlike the other lists, each keyed row
// becomes a record up to capacity, even when its type or id cannot be mapped.
void GameCatalogue::loadItemSkills(const std::string& file, const ListTextDecoder& decoder) {
    const std::span<const DataRow> rows =
        readRows(file, limits::kTableCapacity, limits::kListColumns);
    // All six maps are cleared even for an empty list, so rows from an earlier load are never
    // found.
    for (int type = 0; type < limits::kItemSkillTypes; ++type) {
        clearedMap(kKindItemSkill + type, limits::kItemSkillMapSize);
    }
    makeRows(itemSkills_, rows.size(), limits::kTableCapacity);
    int count = 0;
    for (const DataRow& columns : rows) {
        if (count >= limits::kTableCapacity) break;
        const std::string key = cleanKey(columns[0]);
        if (key.empty()) continue;

        // Every row is a record, duplicates included; only a known type and an id
        // inside its map can be looked up, and the later row takes the entry.
        ItemSkillData& itemSkill = itemSkills_[static_cast<std::size_t>(count)];
        itemSkill = ItemSkillData{};
        itemSkill.type = parseListInt(key);
        itemSkill.id = parseListInt(columns[1]);
        itemSkill.text = decoder.fieldText(columns[2], limits::kItemSkillTextBytes);
        itemSkill.text3 = decoder.fieldText(columns[3], limits::kItemSkillText3Bytes);
        // For example, two rows (2, 7) become records 0 and 1, and map 12 then points id 7 at row
        // 1.
        if (itemSkill.type >= 0 && itemSkill.type < limits::kItemSkillTypes &&
            inMap(itemSkill.id, limits::kItemSkillMapSize)) {
            maps_[static_cast<std::size_t>(kKindItemSkill) +
                  static_cast<std::size_t>(itemSkill.type)]
                 [static_cast<std::size_t>(itemSkill.id)] = count;
        }
        ++count;
    }
    // One count, stored under kind 10, covers the rows of all six maps, and itemSkill checks rows
    // against it.
    counts_[kKindItemSkill] = count;
}

// The answer is a row for the record accessors, or kAbsent for a kind outside 0..19, an id outside
// the map, or an id no row placed.
int GameCatalogue::rowOf(int kind, int id) const {
    if (kind < 0 || kind >= kKindCount) return kAbsent;
    const std::vector<std::int32_t>& map = maps_[static_cast<std::size_t>(kind)];
    if (id < 0 || static_cast<std::size_t>(id) >= map.size()) return kAbsent;
    return map[static_cast<std::size_t>(id)];
}

// Kinds outside 0..19 count 0.
int GameCatalogue::count(int kind) const {
    if (kind < 0 || kind >= kKindCount) return 0;
    return counts_[static_cast<std::size_t>(kind)];
}

// Each accessor takes a row from rowOf and throws std::out_of_range for a row outside 0..count-1
// of its table.
const SoulData& GameCatalogue::soul(int row) const {
    return recordAt(souls_, counts_[kKindSoul], row, "soul row");
}

const ItemData& GameCatalogue::item(int row) const {
    return recordAt(items_, counts_[kKindItem], row, "item row");
}

const SkillData& GameCatalogue::skill(int row) const {
    return recordAt(skills_, counts_[kKindSkill], row, "skill row");
}

// Equipment skills have their own table and count under kind 4, though they share SkillData with
// skills.
const SkillData& GameCatalogue::equipSkill(int row) const {
    return recordAt(equipSkills_, counts_[kKindEquipSkill], row, "equipment skill row");
}

const ItemSkillData& GameCatalogue::itemSkill(int row) const {
    return recordAt(itemSkills_, counts_[kKindItemSkill], row, "item skill row");
}
