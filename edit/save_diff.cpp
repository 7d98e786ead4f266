// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_diff.h"

#include <vector>

#include "edit/byte_ranges.h"
#include "edit/dump_keys.h"
#include "edit/save_editor.h"
#include "edit/save_views.h"
#include "save/save_layout.h"

namespace {

using Json = DumpJson;
using byte_ranges::Span;

// Builds an object with exactly the listed fields. A field the entry lacks becomes null, so two
// entries both lacking a field compare equal on it.
Json pick(const Json& entry, const std::vector<const char*>& fields) {
    Json picked = Json::object();
    for (const char* field : fields) picked[field] = entry.value(field, Json());
    return picked;
}

// How one list is compared: key matches entries across the two saves, head names the entry in the
// output, and fields are what get compared.
struct ListShape {
    dump_keys::ListKey key;
    std::vector<const char*> head;    // copied from the entry beside the change
    std::vector<const char*> fields;  // compared, shown as old and new
};

// Head fields come from source. That is the old entry for removals and the matched or new entry
// otherwise.
Json changeOf(const Json& source, const ListShape& shape, const char* change, Json old, Json now) {
    Json entry = pick(source, shape.head);
    entry["change"] = change;
    entry["old"] = std::move(old);
    entry["new"] = std::move(now);
    return entry;
}

// Entries of a only (removed), of b only (added), and of both with other fields.
Json diffList(const Json& a, const Json& b, const ListShape& shape) {
    // Entries are matched by key, not by position, so an entry that moves within the list keeps
    // its match.
    const auto keysA = dump_keys::keysOf(a, shape.key);
    const auto keysB = dump_keys::keysOf(b, shape.key);
    const auto indexA = dump_keys::indexOf(keysA);
    const auto indexB = dump_keys::indexOf(keysB);
    Json changes = Json::array();
    // Output order is the entries of a in a's order (removed or changed), then the entries only b
    // holds, in b's order.
    for (std::size_t i = 0; i < keysA.size(); ++i) {
        const Json old = pick(a[i], shape.fields);
        const int j = dump_keys::find(indexB, keysA[i]);
        if (j < 0) {
            changes.push_back(changeOf(a[i], shape, "removed", old, nullptr));
            continue;
        }
        const Json& match = b[static_cast<std::size_t>(j)];
        // Only the compared fields decide. A head field such as name that differs on its own gives
        // no entry.
        if (Json now = pick(match, shape.fields); now != old)
            changes.push_back(changeOf(match, shape, "changed", old, std::move(now)));
    }
    for (std::size_t j = 0; j < keysB.size(); ++j) {
        if (dump_keys::find(indexA, keysB[j]) < 0)
            changes.push_back(changeOf(b[j], shape, "added", nullptr, pick(b[j], shape.fields)));
    }
    return changes;
}

// Lists whose entries both saves hold, with one value each (basic, goods).
Json diffValues(const Json& a, const Json& b, const dump_keys::ListKey& key,
                const std::vector<const char*>& head, const char* field) {
    // Unlike diffList, an entry that either save lacks is skipped, and one field is compared. Old
    // and new are the raw field values, not objects.
    const auto keysA = dump_keys::keysOf(a, key);
    const auto indexB = dump_keys::indexOf(dump_keys::keysOf(b, key));
    Json changes = Json::array();
    for (std::size_t i = 0; i < keysA.size(); ++i) {
        const int j = dump_keys::find(indexB, keysA[i]);
        if (j < 0) continue;
        const Json& match = b[static_cast<std::size_t>(j)];
        // A missing field reads as null on both sides, so an entry lacking the field in both saves
        // gives no change.
        if (a[i].value(field, Json()) == match.value(field, Json())) continue;
        Json entry = pick(a[i], head);
        entry["old"] = a[i][field];
        entry["new"] = match[field];
        changes.push_back(std::move(entry));
    }
    return changes;
}

// Every catalogue equipment skill has a row in both; an unset level is a skill the
// table does not hold.
Json diffEquipSkills(const Json& a, const Json& b) {
    // Because each equipment skill has a row in both saves, the loop reads a null level on one
    // side as an addition or removal. Example: old level null and new level 2 becomes added, with
    // old set to null.
    Json changes = diffList(a, b, {dump_keys::kEquipSkills, {"id", "name"}, {"level", "exp"}});
    for (Json& change : changes) {
        if (change["old"].is_object() && change["old"]["level"].is_null()) {
            change["change"] = "added";
            change["old"] = nullptr;
        } else if (change["new"].is_object() && change["new"]["level"].is_null()) {
            change["change"] = "removed";
            change["new"] = nullptr;
        }
    }
    return changes;
}

// Only the stored value is compared, so a changed name alone shows nothing. The single entry
// carries no change key.
Json diffDifficulty(const Json& a, const Json& b) {
    Json changes = Json::array();
    if (a["value"] != b["value"])
        changes.push_back(
            {{"old", pick(a, {"value", "name"})}, {"new", pick(b, {"value", "name"})}});
    return changes;
}

Json diffTableCounts(const Json& a, const Json& b) {
    Json changes = Json::array();
    // Only table indices both documents hold are compared, and each entry records its index t.
    for (std::size_t t = 0; t < a.size() && t < b.size(); ++t) {
        if (a[t] != b[t]) changes.push_back({{"table", t}, {"old", a[t]}, {"new", b[t]}});
    }
    return changes;
}

// One int32 word, as the span from offset to offset + 4.
Span wordAt(std::size_t offset) { return {offset, offset + 4}; }

// The words of n entries of a table of int32 laid out from entry 1.
Span entries(std::size_t firstEntry, int n) {
    // Example: n = 3 starting at 100 covers 100 up to 112, that is entries 1 through 3.
    return {firstEntry, firstEntry + 4 * static_cast<std::size_t>(n)};
}

Json bytesOf(const SaveEditor& a, const SaveEditor& b, const Json& diff, const Json& basic) {
    // Lists that show a change decide which bytes are left out, so each change is reported once,
    // by name, and not again as raw bytes.
    const diff_parts::Shown shown = diff_parts::Shown::of(diff);
    std::vector<byte_ranges::Range> ranges;
    const auto take = [&](byte_ranges::Collector& collector) {
        for (byte_ranges::Range& range : collector.take()) ranges.push_back(std::move(range));
    };
    const SaveFile& saveA = a.save();
    const SaveFile& saveB = b.save();

    byte_ranges::Collector header(diff_parts::kHeaderBlock);
    // The header is compared from offset 0 with the covered spans excluded. The spans are laid out
    // by the first save's shifts.
    header.compare(0, saveA.headerBytes(), saveB.headerBytes(),
                   diff_parts::coveredHeader(
                       saveA.shifts(), save_views::pageLogic(a).skillCapacity(), shown, basic));
    take(header);
    for (int t = 0; t < layout::kTableCount; ++t) {
        // A table whose changes a named list already shows is skipped entirely.
        if (diff_parts::tableShown(shown, t)) continue;
        byte_ranges::Collector table(diff_parts::tableBlock(t));
        // Only rows both saves hold are compared; extra rows surface through tableCounts.
        const int rows = std::min(saveA.TableCount(t), saveB.TableCount(t));
        const std::size_t size = layout::kRecordSize[static_cast<std::size_t>(t)];
        for (int r = 0; r < rows; ++r) {
            // Offsets count from the table block's start. With 16-byte records, row 2 would start
            // at 32.
            table.compare(static_cast<std::size_t>(r) * size, saveA.recordBytes(t, r),
                          saveB.recordBytes(t, r));
        }
        take(table);
    }
    byte_ranges::Collector trailing(diff_parts::kTrailingBlock);
    trailing.compare(0, saveA.trailingBytes(), saveB.trailingBytes());
    take(trailing);

    Json bytes = Json::array();
    // Ranges keep their collection order: header, then tables by index, then trailing.
    for (const byte_ranges::Range& range : ranges) bytes.push_back(diff_parts::bytesEntry(range));
    return bytes;
}

}  // namespace

namespace diff_parts {

Json part(std::string_view name, const Json& docA, const Json& docB) {
    const std::string key(name);
    // A list that either document lacks gives no changes rather than an error.
    if (!docA.contains(key) || !docB.contains(key)) return Json::array();
    const Json& a = docA[key];
    const Json& b = docB[key];
    // Basic values are matched by name and goods by id, each comparing one field.
    if (name == "basic") return diffValues(a, b, dump_keys::kBasic, {"name", "label"}, "value");
    if (name == "difficulty") return diffDifficulty(a, b);
    if (name == "skills")
        return diffList(a, b, {dump_keys::kSkills, {"id", "name"}, {"level", "uses"}});
    if (name == "equipSkills") return diffEquipSkills(a, b);
    if (name == "items") {
        return diffList(
            a, b,
            {dump_keys::kItems, {"id", "name"}, {"kind", "slotCount", "soulId", "attributes"}});
    }
    if (name == "goods") return diffValues(a, b, dump_keys::kGoods, {"id", "name"}, "quantity");
    if (name == "souls")
        return diffList(a, b, {dump_keys::kSouls, {"row"}, {"id", "name", "count"}});
    if (name == "tableCounts") return diffTableCounts(a, b);
    // Any other name, bytes included, gives an empty list here; diffSaves fills bytes itself.
    return Json::array();
}

Shown Shown::of(const Json& diff) {
    // An empty list means the matching bytes are compared raw.
    return {!diff["skills"].empty(), !diff["equipSkills"].empty(), !diff["items"].empty(),
            !diff["goods"].empty(), !diff["souls"].empty()};
}

std::vector<Span> coveredHeader(layout::Shifts s, int skillCapacity, const Shown& shown,
                                const Json& basic) {
    // Difficulty, every basic value and every table count word are always covered, whatever shown
    // says, because named parts always report them.
    std::vector<Span> covered{wordAt(layout::kDifficulty)};
    for (const Json& value : basic) covered.push_back(wordAt(value["offset"].get<std::size_t>()));
    for (int t = 0; t < layout::kTableCount; ++t)
        covered.push_back(wordAt(layout::tableCountOffset(s, t)));
    if (shown.skills) {
        covered.push_back(wordAt(layout::skillCountOffset(s)));
        // Each skill column covers the whole capacity from entry 1, not just the rows in use.
        covered.push_back(entries(layout::skillIdOffset(s, 1), skillCapacity));
        covered.push_back(entries(layout::skillLevelOffset(s, 1), skillCapacity));
        covered.push_back(entries(layout::skillUsesOffset(s, 1), skillCapacity));
    }
    if (shown.equipSkills) {
        covered.push_back(wordAt(layout::equipSkillCountOffset(s)));
        covered.push_back(entries(layout::equipSkillIdOffset(s, 1), layout::kEquipSkillSlots));
        covered.push_back(entries(layout::equipSkillLevelOffset(s, 1), layout::kEquipSkillSlots));
        covered.push_back(entries(layout::equipSkillExpOffset(s, 1), layout::kEquipSkillSlots));
    }
    // Adding items and changing quantities keep the bag in step.
    if (shown.items || shown.goods)
        covered.push_back(
            {layout::bagSlotCountOffset(s), layout::bagSlotOffset(s, layout::kBagSlots)});
    return covered;
}

bool tableShown(const Shown& shown, int t) {
    if (t == layout::kItemTable || t == layout::kItemRefTable) return shown.items || shown.goods;
    if (t == layout::kSoulTable) return shown.souls;
    return false;
}

// Example: 3 gives table3, which linesOf parses back into the index.
std::string tableBlock(int t) { return "table" + std::to_string(t); }

Json bytesEntry(const byte_ranges::Range& range) {
    return {{"block", range.block},
            {"offset", range.offset},
            {"length", range.length},
            {"old", range.oldHex},
            {"new", range.newHex}};
}

}  // namespace diff_parts

// The variant comes from the first document. Keys outside kParts, such as file, are never
// compared.
DumpJson diffDocuments(const DumpJson& docA, const DumpJson& docB) {
    Json diff;
    diff["variant"] = docA["variant"];
    for (const char* name : diff_parts::kParts) diff[name] = diff_parts::part(name, docA, docB);
    return diff;
}

DumpJson diffSaves(const SaveEditor& a, const SaveEditor& b) {
    // Both dumps get an empty file name. The first dump's basic list supplies the offsets
    // coveredHeader leaves out.
    const Json docA = dumpDocument(a, {});
    Json diff = diffDocuments(docA, dumpDocument(b, {}));
    diff["bytes"] = bytesOf(a, b, diff, docA["basic"]);
    return diff;
}

bool diffIsEmpty(const DumpJson& diff) {
    // bytes is one of the kParts, so a byte-only difference makes the diff non-empty. A part
    // missing from the document counts as empty.
    for (const char* part : diff_parts::kParts) {
        if (diff.contains(part) && !diff[part].empty()) return false;
    }
    return true;
}
