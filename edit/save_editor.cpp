#include "edit/save_editor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "edit/view_item_kind.h"
#include "save/binary_access.h"
#include "save/soul_rows.h"

SaveEditor::SaveEditor() : catalogue_(state_), save_(state_) {
    // Reachable from the start, so any open can load the lists it needs.
    state_.catalogueRef = &catalogue_;
}

int SaveEditor::addListener(Listener listener) {
    const int token = nextToken_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

void SaveEditor::removeListener(int token) {
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void SaveEditor::tell(const EditChange& change) {
    // A copy: a listener may add or remove listeners while it is told.
    const auto listeners = listeners_;
    for (const auto& [token, listener] : listeners) listener(change);
}

void SaveEditor::tellWholeList(EditPart part, bool saveChanged) {
    int rows = 0;
    switch (part) {
        case EditPart::Equipment:
            rows = save_.equipList().size();
            break;
        case EditPart::Goods:
            rows = save_.itemList().size();
            break;
        case EditPart::Souls:
            rows = save_.TableCount(layout::kSoulTable);
            break;
        case EditPart::Everything:
        case EditPart::Header:
            break;
    }
    tell({part, 0, rows - 1, rows, false, saveChanged});
}

bool SaveEditor::hasRow(int table, int row) const {
    if (!save_.hasHeader() || row < 0) return false;
    if (table == layout::kItemTable) return row < save_.equipList().size();
    return row < save_.TableCount(table);
}

int SaveEditor::open(const std::string& path) {
    const int result = save_.ReadSaveFile(path);
    if (result == 1) tell({EditPart::Everything});
    return result;
}

int SaveEditor::parse(std::span<const unsigned char> image) {
    const int result = save_.ParseSave(image);
    if (result == 1) tell({EditPart::Everything});
    return result;
}

int SaveEditor::storeHeaderWords(std::span<const unsigned char> block) {
    if (!save_.hasHeader()) return 0;
    const auto header = save_.headerBytes();
    const std::size_t size = std::min(header.size(), block.size());
    // Runs that match are skipped whole; the page changes a few words of a header
    // of some 66 000 bytes.
    constexpr std::size_t kRun = 256;
    int written = 0;
    for (std::size_t run = 0; run < size; run += kRun) {
        const std::size_t end = std::min(size, run + kRun);
        if (std::memcmp(block.data() + run, header.data() + run, end - run) == 0) continue;
        for (std::size_t offset = run; offset < end && binary::fits(size, offset, 4); offset += 4) {
            if (std::memcmp(block.data() + offset, header.data() + offset, 4) == 0) continue;
            std::int32_t value = 0;
            binary::readInt32(block, offset, value);
            if (save_.setHeaderInt(offset, value) == 1) ++written;
        }
    }
    if (written > 0) tell({EditPart::Header});
    return written;
}

bool SaveEditor::editHeader(const std::function<void(std::span<unsigned char>)>& rule) {
    if (!save_.hasHeader()) return false;
    const auto header = save_.headerBytes();
    std::vector<unsigned char> block(header.begin(), header.end());
    rule(block);
    storeHeaderWords(block);
    // Every word the rule changed is in the header now, unless it was refused.
    const auto stored = save_.headerBytes();
    return std::equal(block.begin(), block.end(), stored.begin(), stored.end());
}

bool SaveEditor::setHeaderWord(std::size_t offset, std::int32_t value) {
    if (!save_.hasHeader()) return false;
    std::int32_t was = 0;
    const bool readable = binary::readInt32(save_.headerBytes(), offset, was);
    if (save_.setHeaderInt(offset, value) != 1) return false;
    if (!readable || was != value) tell({EditPart::Header});
    return true;
}

int SaveEditor::setGoodsQuantities(std::span<const GoodsQuantity> quantities) {
    if (!save_.hasHeader()) return 0;
    // With every quantity as it was, the pass changes the save only by dropping the
    // records marked as gone, which shortens table 1 or 3.
    bool quantityDiffers = false;
    const SItemList& goods = save_.itemList();
    for (const GoodsQuantity& q : quantities) {
        if (q.entry >= 0 && q.entry < goods.size() &&
            goods.ListAt(q.entry).y != SaveFile::clampQuantity(q.quantity))
            quantityDiffers = true;
    }
    const int items = save_.TableCount(layout::kItemTable);
    const int refs = save_.TableCount(layout::kItemRefTable);
    const int result = ::setGoodsQuantities(save_, quantities);
    if (result == 0) return result;
    const bool changed =
        result == 1 && (quantityDiffers || save_.TableCount(layout::kItemTable) != items ||
                        save_.TableCount(layout::kItemRefTable) != refs);
    // Also a refused change rebuilt the lists from the tables as they were; units
    // that came or went may have moved rows of table 1 under the equipment list.
    tellWholeList(EditPart::Goods, changed);
    tellWholeList(EditPart::Equipment, changed);
    return result;
}

int SaveEditor::setGoodsQuantity(int entry, std::int64_t quantity) {
    const GoodsQuantity one{entry, quantity};
    return setGoodsQuantities({&one, 1});
}

int SaveEditor::addItem(const CItem& record) {
    if (!save_.hasHeader()) return 0;
    const int result = save_.AddItem(record);
    if (result == 1) {
        // The new item may be goods, which the goods list counts.
        tellWholeList(EditPart::Equipment);
        tellWholeList(EditPart::Goods);
    }
    return result;
}

bool SaveEditor::writeItem(int tableRow, const CItem& record) {
    const CItem before = save_.itemAt(tableRow);
    save_.setItemAt(tableRow, record);
    if (record.kind == before.kind) return false;
    carryItemKind(save_, before.id, record.kind);
    // Another kind may move the item between the equipment and the goods.
    save_.RebuildLists();
    return true;
}

void SaveEditor::replaceItem(int row, const CItem& record) {
    if (!hasRow(layout::kItemTable, row)) return;
    if (!writeItem(save_.equipList().rowAt(row), record)) {
        tell({EditPart::Equipment, row, row, save_.equipList().size(), false});
        return;
    }
    tellWholeList(EditPart::Equipment);
    tellWholeList(EditPart::Goods);
}

void SaveEditor::replaceTableItem(int tableRow, const CItem& record) {
    if (!save_.hasHeader() || tableRow < 0 || tableRow >= save_.TableCount(layout::kItemTable))
        return;
    writeItem(tableRow, record);
    // The row may stand in either list, or in neither.
    tellWholeList(EditPart::Equipment);
    tellWholeList(EditPart::Goods);
}

void SaveEditor::pasteAttributes(int row, const CItem& source) {
    if (!hasRow(layout::kItemTable, row)) return;
    const EquipItem target = save_.equipList().ListAt(row);
    CItem item = target.get();
    item.slotCount = source.slotCount;
    item.attrSlots = source.attrSlots;
    target.set(item);
    tell({EditPart::Equipment, row, row, save_.equipList().size(), false});
}

bool SaveEditor::addSoul(const SoulEntry& soul) {
    if (!save_.hasHeader()) return false;
    const int before = save_.TableCount(layout::kSoulTable);
    if (save_.appendSoul(soul) == before) return false;
    tell({EditPart::Souls, before, before, before + 1, false});
    return true;
}

void SaveEditor::setSoul(int row, const SoulEntry& soul) {
    if (!hasRow(layout::kSoulTable, row)) return;
    save_.setSoulAt(row, soul);
    tell({EditPart::Souls, row, row, save_.TableCount(layout::kSoulTable), false});
}

void SaveEditor::setSoulValue(int row, std::int32_t value) {
    if (!hasRow(layout::kSoulTable, row)) return;
    SoulEntry soul = save_.soulAt(row);
    if (soul.soulValue == value) return;
    soul.soulValue = value;
    setSoul(row, soul);
}

int SaveEditor::removeSouls(std::vector<int> rows) {
    if (!save_.hasHeader()) return 0;
    const int removed = removeSoulRows(save_, std::move(rows));
    if (removed == 0) return 0;
    const int count = save_.TableCount(layout::kSoulTable);
    tell({EditPart::Souls, 0, count - 1, count, true});
    return removed;
}
