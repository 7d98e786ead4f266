// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_editor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "edit/view_item_kind.h"
#include "res/restore_texts.h"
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

int SaveEditor::parse(std::span<const unsigned char> image) {
    const int result = save_.ParseSave(image);
    if (result == 1) {
        startHistory();
        tell({EditPart::Everything});
    }
    return result;
}

int SaveEditor::addHistoryListener(HistoryListener listener) {
    const int token = nextToken_++;
    historyListeners_.emplace_back(token, std::move(listener));
    return token;
}

void SaveEditor::removeHistoryListener(int token) {
    std::erase_if(historyListeners_, [token](const auto& entry) { return entry.first == token; });
}

void SaveEditor::tellHistory() {
    const auto listeners = historyListeners_;
    for (const auto& [token, listener] : listeners) listener();
}

void SaveEditor::begin() {
    pending_ = SaveJournal();
    if (recording_) save_.setJournal(&pending_);
}

void SaveEditor::end(EditStep name) {
    save_.setJournal(nullptr);
    if (pending_.empty()) return;
    history_.push(name, std::move(pending_));
    pending_ = SaveJournal();
    tellHistory();
}

void SaveEditor::drop() {
    save_.setJournal(nullptr);
    pending_ = SaveJournal();
}

void SaveEditor::startHistory() {
    history_.clear();
    tellHistory();
}

void SaveEditor::markSaved() {
    history_.markSaved();
    tellHistory();
}

bool SaveEditor::undo() {
    if (!history_.canUndo() || !save_.hasHeader()) return false;
    const ItemCountTable before = save_.itemCounts();
    save_.undo(history_.undoStep());
    history_.undone();
    tellRestored(before);
    tellHistory();
    return true;
}

bool SaveEditor::redo() {
    if (!history_.canRedo() || !save_.hasHeader()) return false;
    const ItemCountTable before = save_.itemCounts();
    save_.redo(history_.redoStep());
    history_.redone();
    tellRestored(before);
    tellHistory();
    return true;
}

void SaveEditor::tellRestored(const ItemCountTable& countsBefore) {
    EditChange header{EditPart::Header};
    header.restored = true;
    tell(header);
    // The goods rows whose quantity moved; the other lists are told whole, which
    // repaints them and keeps their selection while their row counts allow it.
    const SItemList& goods = save_.itemList();
    int first = goods.size();
    int last = -1;
    for (int row = 0; row < goods.size(); ++row) {
        const int kind = goods.kindAt(row);
        if (kind < 0 || kind >= kItemCountKinds) continue;
        if (countsBefore[static_cast<std::size_t>(kind)].y != goods.ListAt(row).y) {
            first = std::min(first, row);
            last = row;
        }
    }
    EditChange changed{EditPart::Goods, first, last, goods.size(), false, true, true};
    tell(changed);
    for (const EditPart part : {EditPart::Equipment, EditPart::Souls}) {
        const int rows = part == EditPart::Equipment ? save_.equipList().size()
                                                     : save_.TableCount(layout::kSoulTable);
        tell({part, 0, rows - 1, rows, false, true, true});
    }
}

int SaveEditor::storeHeaderWords(std::span<const unsigned char> block) {
    if (!save_.hasHeader()) return 0;
    begin();
    const int written = writeWords(block);
    end(EditStep::BasicPage);
    if (written > 0) tell({EditPart::Header});
    return written;
}

int SaveEditor::writeWords(std::span<const unsigned char> block) {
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
    return written;
}

bool SaveEditor::editHeader(const std::function<void(std::span<unsigned char>)>& rule) {
    if (!save_.hasHeader()) return false;
    const auto header = save_.headerBytes();
    std::vector<unsigned char> block(header.begin(), header.end());
    rule(block);
    begin();
    const int written = writeWords(block);
    end(EditStep::BasicPage);
    if (written > 0) tell({EditPart::Header});
    // Every word the rule changed is in the header now, unless it was refused.
    const auto stored = save_.headerBytes();
    return std::equal(block.begin(), block.end(), stored.begin(), stored.end());
}

bool SaveEditor::setHeaderWord(std::size_t offset, std::int32_t value) {
    if (!save_.hasHeader()) return false;
    std::int32_t was = 0;
    const bool readable = binary::readInt32(save_.headerBytes(), offset, was);
    begin();
    const int set = save_.setHeaderInt(offset, value);
    end(EditStep::HeaderWord);
    if (set != 1) return false;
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
    begin();
    const int result = ::setGoodsQuantities(save_, quantities);
    // A change that did not fit put the save back itself.
    if (result == 1) {
        end(EditStep::Quantity);
    } else {
        drop();
    }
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
    begin();
    const int result = save_.AddItem(record);
    if (result == 1) {
        end(EditStep::AddItem);
    } else {
        drop();
    }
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
    begin();
    const bool kindChanged = writeItem(save_.equipList().rowAt(row), record);
    end(EditStep::ModifyItem);
    if (!kindChanged) {
        tell({EditPart::Equipment, row, row, save_.equipList().size(), false});
        return;
    }
    tellWholeList(EditPart::Equipment);
    tellWholeList(EditPart::Goods);
}

void SaveEditor::replaceTableItem(int tableRow, const CItem& record) {
    if (!save_.hasHeader() || tableRow < 0 || tableRow >= save_.TableCount(layout::kItemTable))
        return;
    begin();
    writeItem(tableRow, record);
    end(EditStep::ModifyItem);
    // The row may stand in either list, or in neither.
    tellWholeList(EditPart::Equipment);
    tellWholeList(EditPart::Goods);
}

void SaveEditor::pasteAttributes(int row, const CItem& source) {
    if (!hasRow(layout::kItemTable, row)) return;
    const EquipItem target = save_.equipList().ListAt(row);  // read only
    CItem item = target.get();
    item.slotCount = source.slotCount;
    item.attrSlots = source.attrSlots;
    begin();
    save_.setItemAt(target.row(), item);
    end(EditStep::PasteAttributes);
    tell({EditPart::Equipment, row, row, save_.equipList().size(), false});
}

bool SaveEditor::addSoul(const SoulEntry& soul) {
    if (!save_.hasHeader()) return false;
    const int before = save_.TableCount(layout::kSoulTable);
    begin();
    const bool added = save_.appendSoul(soul) != before;
    end(EditStep::AddSoul);
    if (!added) return false;
    tell({EditPart::Souls, before, before, before + 1, false});
    return true;
}

void SaveEditor::setSoul(int row, const SoulEntry& soul) {
    writeSoul(row, soul, EditStep::ModifySoul);
}

void SaveEditor::writeSoul(int row, const SoulEntry& soul, EditStep name) {
    if (!hasRow(layout::kSoulTable, row)) return;
    begin();
    save_.setSoulAt(row, soul);
    end(name);
    tell({EditPart::Souls, row, row, save_.TableCount(layout::kSoulTable), false});
}

void SaveEditor::setSoulValue(int row, std::int32_t value) {
    if (!hasRow(layout::kSoulTable, row)) return;
    SoulEntry soul = save_.soulAt(row);
    if (soul.soulValue == value) return;
    soul.soulValue = value;
    writeSoul(row, soul, EditStep::SoulCount);
}

EditResult SaveEditor::setSoulValues(std::span<const int> rows, std::int32_t value) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    const int count = save_.TableCount(layout::kSoulTable);
    for (const int row : rows) {
        if (row < 0 || row >= count) return EditResult::refused(restore_texts::kNoSuchRow);
    }
    int first = count;
    int last = -1;
    int changed = 0;
    begin();
    for (const int row : rows) {
        SoulEntry soul = save_.soulAt(row);
        if (soul.soulValue == value) continue;
        soul.soulValue = value;
        save_.setSoulAt(row, soul);
        first = std::min(first, row);
        last = std::max(last, row);
        ++changed;
    }
    end(EditStep::SoulCount);
    if (changed == 0) return EditResult::unchanged();
    tell({EditPart::Souls, first, last, count, false});
    return EditResult::done(changed);
}

EditResult SaveEditor::restoreFrom(const SaveFile& source) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    if (!source.hasHeader()) return EditResult::refused(restore_texts::kNotASave);
    if (source.variant() != save_.variant())
        return EditResult::refused(restore_texts::kOtherVariant);
    const ItemCountTable before = save_.itemCounts();
    begin();
    if (save_.takeContentOf(source) != 1) {
        drop();
        return EditResult::noRoom(restore_texts::kTooLarge);
    }
    const bool changed = !pending_.empty();
    end(EditStep::RestoreOriginal);
    if (!changed) return EditResult::unchanged();
    tellRestored(before);
    return EditResult::done();
}

int SaveEditor::removeItems(const std::vector<int>& rows) {
    if (!save_.hasHeader()) return 0;
    const SEquipItemList& equipment = save_.equipList();
    std::vector<int> tableRows;
    tableRows.reserve(rows.size());
    for (const int row : rows) {
        if (row < 0 || row >= equipment.size()) return 0;
        tableRows.push_back(equipment.rowAt(row));
    }
    std::sort(tableRows.begin(), tableRows.end());
    tableRows.erase(std::unique(tableRows.begin(), tableRows.end()), tableRows.end());
    begin();
    const int removed = save_.RemoveItems(tableRows);
    if (removed == 0) {
        drop();
        return 0;
    }
    end(EditStep::RemoveItems);
    const int count = save_.equipList().size();
    tell({EditPart::Equipment, 0, count - 1, count, true});
    return removed;
}

int SaveEditor::removeSouls(std::vector<int> rows) {
    if (!save_.hasHeader()) return 0;
    begin();
    const int removed = removeSoulRows(save_, std::move(rows));
    end(EditStep::RemoveSouls);
    if (removed == 0) return 0;
    const int count = save_.TableCount(layout::kSoulTable);
    tell({EditPart::Souls, 0, count - 1, count, true});
    return removed;
}
