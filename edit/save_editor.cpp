// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_editor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "edit/header_words.h"
#include "edit/list_table.h"
#include "edit/view_item_kind.h"
#include "res/edit_refusal_texts.h"
#include "res/item_edit_texts.h"
#include "res/restore_texts.h"
#include "save/binary_access.h"
#include "save/soul_rows.h"

// The save is given the catalogue from the start, so any open can load the lists it
// needs.
SaveEditor::SaveEditor() : save_(&catalogue_) {}

// Each call takes the next value of the counter that addHistoryListener also advances, starting at
// 1, so a token of one kind of listener does not repeat a token of the other.
int SaveEditor::addListener(Listener listener) {
    const int token = nextToken_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

// A token that was never handed out, or was already removed, erases nothing.
void SaveEditor::removeListener(int token) {
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void SaveEditor::tell(const EditChange& change) {
    // A copy: a listener may add or remove listeners while it is told.
    const auto listeners = listeners_;
    // Each listener is called in the order it was added; the token is not used here.
    for (const auto& [token, listener] : listeners) listener(change);
}

// The change spans rows 0 to rows - 1, so an empty list, or a part with no list, is told as first
// 0, last -1 and 0 rows.
void SaveEditor::tellWholeList(EditPart part, bool saveChanged) {
    const ListTable* list = listOfPart(part);
    const int rows = list != nullptr ? list->rowCount(save_) : 0;
    tell({part, 0, rows - 1, rows, false, saveChanged});
}

namespace {

// AddItem's and the quantity pass's results that are not 1, as an EditResult.
EditResult itemResult(int result) {
    // Only these two failures become no room; any other result that is not 1 reads as unchanged.
    if (result == SaveFile::kNoItemIdLeft)
        return EditResult::noRoom(item_edit_texts::kNoItemIdLeft);
    if (result == SaveFile::kTableFull) return EditResult::noRoom(item_edit_texts::kTableFull);
    return EditResult::unchanged();
}

}  // namespace

// Rows of the item table are counted against the equipment list, because callers pass rows of that
// list, which can be fewer than the entries of table 1. Other tables count their own entries. With
// no header, every row is absent.
bool SaveEditor::hasRow(int table, int row) const {
    if (!save_.hasHeader() || row < 0) return false;
    if (table == layout::kItemTable) return row < save_.equipList().size();
    return row < save_.TableCount(table);
}

// Only result 1 counts as accepted. Any other value goes back to the caller, and the history and
// the listeners are left as they were. The variant is set first, so listeners told Everything
// already see the save's variant in force.
int SaveEditor::parse(std::span<const unsigned char> image) {
    const int result = save_.ParseSave(image, state_.openOptions());
    if (result == 1) {
        followSave();
        startHistory();
        tell({EditPart::Everything});
    }
    return result;
}

// Takes its token from the same counter as addListener.
int SaveEditor::addHistoryListener(HistoryListener listener) {
    const int token = nextToken_++;
    historyListeners_.emplace_back(token, std::move(listener));
    return token;
}

void SaveEditor::removeHistoryListener(int token) {
    std::erase_if(historyListeners_, [token](const auto& entry) { return entry.first == token; });
}

// A copy for the same reason as in tell: a listener may add or remove history listeners while it
// is told.
void SaveEditor::tellHistory() {
    const auto listeners = historyListeners_;
    for (const auto& [token, listener] : listeners) listener();
}

// With recording_ off, the save gets no journal, so end finds nothing noted and no edit becomes a
// step.
void SaveEditor::begin() {
    pending_ = SaveJournal();
    if (recording_) save_.setJournal(&pending_);
}

// The journal is detached first, so later writes are not noted into it. An empty journal makes no
// step and tells no history listener. pending_ is assigned again after the move so the next begin
// starts from a known empty journal.
void SaveEditor::end(EditStep name) {
    save_.setJournal(nullptr);
    if (pending_.empty()) return;
    history_.push(name, std::move(pending_));
    pending_ = SaveJournal();
    tellHistory();
}

// For an edit that failed and put the save back itself: what was noted would otherwise become a
// step that undoes nothing real.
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

// The goods quantities are taken before the step is undone, so tellRestored can find which goods
// rows moved. With no header it refuses even when the history has steps.
bool SaveEditor::undo() {
    if (!history_.canUndo() || !save_.hasHeader()) return false;
    const ItemCountTable before = save_.itemCounts();
    save_.undo(history_.undoStep());
    history_.undone();
    tellRestored(before);
    tellHistory();
    return true;
}

// Mirrors undo, walking forward with the redo step.
bool SaveEditor::redo() {
    if (!history_.canRedo() || !save_.hasHeader()) return false;
    const ItemCountTable before = save_.itemCounts();
    save_.redo(history_.redoStep());
    history_.redone();
    tellRestored(before);
    tellHistory();
    return true;
}

// The header is told first and marked restored, and then Goods, Equipment and Souls follow, each
// with the restored flag set.
void SaveEditor::tellRestored(const ItemCountTable& countsBefore) {
    EditChange header{EditPart::Header};
    header.restored = true;
    tell(header);
    // The goods rows whose quantity moved; the other lists are told whole, which
    // repaints them and keeps their selection while their row counts allow it.
    const SItemList& goods = save_.itemList();
    // first starts past the end and last at -1, so when no quantity moved the Goods change spans
    // an empty range. Example: if only rows 2 and 5 differ, the change spans 2..5, which includes
    // rows 3 and 4 unchanged.
    int first = goods.size();
    int last = -1;
    for (int row = 0; row < goods.size(); ++row) {
        const int kind = goods.kindAt(row);
        // A kind outside the count table has no earlier quantity to compare against, so its row is
        // skipped.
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

// The words are written between begin and end, so every word stored becomes one BasicPage step.
// Listeners hear of it only when at least one word was written.
EditResult SaveEditor::storeHeaderWords(std::span<const unsigned char> block) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    begin();
    const int written = writeWords(block);
    end(EditStep::BasicPage);
    if (written == 0) return EditResult::unchanged();
    tell({EditPart::Header});
    return EditResult::done(written);
}

// storeChanged compares block with the current header and hands each differing word to the lambda.
// A word counts as written only when setHeaderInt answers 1, so a refused word adds nothing to the
// total.
int SaveEditor::writeWords(std::span<const unsigned char> block) {
    return header_words::storeChanged(save_.headerBytes(), block,
                                      [&](std::size_t offset, std::int32_t value) {
                                          return save_.setHeaderInt(offset, value) == 1;
                                      })
        .written;
}

// The rule runs before begin, on a copy, so its own changes never reach the journal. Only the
// differing words are written afterwards, and they form one step.
EditResult SaveEditor::editHeader(const std::function<void(std::span<unsigned char>)>& rule) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    const auto header = save_.headerBytes();
    std::vector<unsigned char> block(header.begin(), header.end());
    rule(block);
    begin();
    const int written = writeWords(block);
    end(EditStep::BasicPage);
    if (written > 0) tell({EditPart::Header});
    // Every word the rule changed is in the header now, unless it was refused.
    const auto stored = save_.headerBytes();
    // The four-iterator form also compares lengths. Any word the header did not take shows here as
    // a difference, and then refused is answered even though the words that were stored stay as
    // one step.
    if (!std::equal(block.begin(), block.end(), stored.begin(), stored.end()))
        return EditResult::refused(edit_refusal_texts::kHeaderWordRefused);
    return written > 0 ? EditResult::done(written) : EditResult::unchanged();
}

// The old value is read first so that writing the same value reports unchanged. A refused write is
// reported as refused before that check, even when the values match.
EditResult SaveEditor::setHeaderWord(std::size_t offset, std::int32_t value) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    std::int32_t was = 0;
    const bool readable = binary::readInt32(save_.headerBytes(), offset, was);
    begin();
    const int set = save_.setHeaderInt(offset, value);
    end(EditStep::HeaderWord);
    if (set != 1) return EditResult::refused(edit_refusal_texts::kHeaderWordRefused);
    if (readable && was == value) return EditResult::unchanged();
    tell({EditPart::Header});
    return EditResult::done();
}

// kindCounts is checked before begin, so an entry outside the goods list refuses without opening a
// journal.
EditResult SaveEditor::setGoodsQuantities(std::span<const GoodsQuantity> quantities) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    const auto counts = kindCounts(save_, quantities);
    if (!counts) return EditResult::refused(edit_refusal_texts::kNoSuchRow);
    // With every quantity as it was, the pass changes the save only by dropping the
    // records marked as gone, which shortens table 1 or 3.
    int quantitiesDiffer = 0;
    // Counted before the pass, against the quantities as they stand, because the pass itself
    // changes them.
    for (const KindCount& count : *counts) {
        if (save_.itemCounts()[static_cast<std::size_t>(count.kind)].y != count.count.value())
            ++quantitiesDiffer;
    }
    // The sizes of tables 1 and 3 are kept so a shrink, from dropped records marked as gone, can
    // be seen after the pass.
    const int items = save_.TableCount(layout::kItemTable);
    const int refs = save_.TableCount(layout::kItemRefTable);
    begin();
    const int result = save_.ApplyItemCounts(*counts);
    // A change that did not fit put the save back itself.
    if (result == 1) {
        end(EditStep::Quantity);
    } else {
        drop();
    }
    // Compared after the pass. A pass that failed and put the save back leaves both counts equal
    // to the kept sizes.
    const bool tablesShrank = save_.TableCount(layout::kItemTable) != items ||
                              save_.TableCount(layout::kItemRefTable) != refs;
    const bool changed = result == 1 && (quantitiesDiffer > 0 || tablesShrank);
    // Also a refused change rebuilt the lists from the tables as they were; units
    // that came or went may have moved rows of table 1 under the equipment list.
    tellWholeList(EditPart::Goods, changed);
    tellWholeList(EditPart::Equipment, changed);
    if (result != 1) return itemResult(result);
    // Example: no quantity differs, but two gone records left table 1, so the result is done(1)
    // rather than done(0).
    return changed ? EditResult::done(std::max(1, quantitiesDiffer)) : EditResult::unchanged();
}

// Uses the same kindCounts mapping the edit would use, so the growth is against the count that
// would be stored. Example: a held 10 and a stored 25 give 15. The difference is taken in 64 bits,
// so two large counts cannot overflow.
std::int64_t SaveEditor::quantityGrowth(int entry, std::int64_t quantity) const {
    const GoodsQuantity one{entry, quantity};
    const auto counts = kindCounts(save_, {&one, 1});
    if (!counts) return 0;
    const KindCount& count = counts->front();
    return std::int64_t{count.count.value()} -
           save_.itemCounts()[static_cast<std::size_t>(count.kind)].y;
}

// The span points at a local that only lives for this call, which is enough because
// setGoodsQuantities does not keep it.
EditResult SaveEditor::setGoodsQuantity(int entry, std::int64_t quantity) {
    const GoodsQuantity one{entry, quantity};
    return setGoodsQuantities({&one, 1});
}

// A failed AddItem is dropped rather than ended, and its code is mapped by itemResult.
EditResult SaveEditor::addItem(const CItem& record) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    begin();
    const int result = save_.AddItem(record);
    if (result != 1) {
        drop();
        return itemResult(result);
    }
    end(EditStep::AddItem);
    // The new item may be goods, which the goods list counts.
    tellWholeList(EditPart::Equipment);
    tellWholeList(EditPart::Goods);
    return EditResult::done();
}

// The row is always overwritten, but the work after that is done only when the kind changed. The
// references are carried using the id the row held before the write.
bool SaveEditor::writeItem(int tableRow, const CItem& record) {
    const CItem before = save_.itemAt(tableRow);
    save_.setItemAt(tableRow, record);
    if (record.kind == before.kind) return false;
    carryItemKind(save_, before.id, record.kind);
    // Another kind may move the item between the equipment and the goods.
    save_.RebuildLists();
    return true;
}

// The list row is turned into a table-1 row. An identical record returns before begin, so it makes
// no step.
EditResult SaveEditor::replaceItem(int row, const CItem& record) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    if (!hasRow(layout::kItemTable, row))
        return EditResult::refused(edit_refusal_texts::kNoSuchRow);
    const int tableRow = save_.equipList().rowAt(row);
    if (save_.itemAt(tableRow) == record) return EditResult::unchanged();
    begin();
    const bool kindChanged = writeItem(tableRow, record);
    end(EditStep::ModifyItem);
    // If the kind is the same, the row stays where it was and only that row is told. A new kind
    // may move the item between the lists, so both lists are told whole.
    if (!kindChanged) {
        tell({EditPart::Equipment, row, row, save_.equipList().size(), false});
    } else {
        tellWholeList(EditPart::Equipment);
        tellWholeList(EditPart::Goods);
    }
    return EditResult::done();
}

// Bounds are checked against table 1 itself, not the equipment list.
EditResult SaveEditor::replaceTableItem(int tableRow, const CItem& record) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    if (tableRow < 0 || tableRow >= save_.TableCount(layout::kItemTable))
        return EditResult::refused(edit_refusal_texts::kNoSuchRow);
    if (save_.itemAt(tableRow) == record) return EditResult::unchanged();
    begin();
    writeItem(tableRow, record);
    end(EditStep::ModifyItem);
    // The row may stand in either list, or in neither.
    tellWholeList(EditPart::Equipment);
    tellWholeList(EditPart::Goods);
    return EditResult::done();
}

// Only slotCount and attrSlots come from source. The rest of the target, including its kind, is
// kept, so the lists need no rebuild and only the one row is told.
EditResult SaveEditor::pasteAttributes(int row, const CItem& source) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    if (!hasRow(layout::kItemTable, row))
        return EditResult::refused(edit_refusal_texts::kNoSuchRow);
    const EquipItem target = save_.equipList().ListAt(row);  // read only
    CItem item = target.get();
    item.slotCount = source.slotCount;
    item.attrSlots = source.attrSlots;
    if (item == target.get()) return EditResult::unchanged();
    begin();
    save_.setItemAt(target.row(), item);
    end(EditStep::PasteAttributes);
    tell({EditPart::Equipment, row, row, save_.equipList().size(), false});
    return EditResult::done();
}

// appendSoul answers the table's count. If the count is the same as before, the table could not
// grow. end still runs, and it adds a step only when something was noted.
EditResult SaveEditor::addSoul(const SoulEntry& soul) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    const int before = save_.TableCount(layout::kSoulTable);
    begin();
    const bool added = save_.appendSoul(soul) != before;
    end(EditStep::AddSoul);
    if (!added) return EditResult::noRoom(edit_refusal_texts::kSoulTableFull);
    // The new soul is the row at the old count, and the table now has one more row.
    tell({EditPart::Souls, before, before, before + 1, false});
    return EditResult::done();
}

EditResult SaveEditor::setSoul(int row, const SoulEntry& soul) {
    return writeSoul(row, soul, EditStep::ModifySoul);
}

// Used by both setSoul and setSoulValue; only the step name differs.
EditResult SaveEditor::writeSoul(int row, const SoulEntry& soul, EditStep name) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    if (!hasRow(layout::kSoulTable, row))
        return EditResult::refused(edit_refusal_texts::kNoSuchRow);
    if (save_.soulAt(row) == soul) return EditResult::unchanged();
    begin();
    save_.setSoulAt(row, soul);
    end(name);
    tell({EditPart::Souls, row, row, save_.TableCount(layout::kSoulTable), false});
    return EditResult::done();
}

// The row is checked before soulAt reads it. writeSoul answers unchanged when the count is already
// value.
EditResult SaveEditor::setSoulValue(int row, std::int32_t value) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    if (!hasRow(layout::kSoulTable, row))
        return EditResult::refused(edit_refusal_texts::kNoSuchRow);
    SoulEntry soul = save_.soulAt(row);
    soul.soulValue = value;
    return writeSoul(row, soul, EditStep::SoulCount);
}

// Every row is checked before begin, so one bad row refuses with nothing written.
EditResult SaveEditor::setSoulValues(std::span<const int> rows, std::int32_t value) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    const int count = save_.TableCount(layout::kSoulTable);
    for (const int row : rows) {
        if (row < 0 || row >= count) return EditResult::refused(edit_refusal_texts::kNoSuchRow);
    }
    int first = count;
    int last = -1;
    int changed = 0;
    begin();
    // A duplicate row is skipped on its second visit, because it already holds value. Example:
    // rows {3, 1, 3}, each different at first, give changed 2 and a told range of 1..3, which also
    // covers row 2.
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

// Whether anything changed is read from pending_ before end moves it away, so restoring an
// identical save reports unchanged and makes no step.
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

// Every list row is checked and mapped before begin, so an out-of-range row refuses with nothing
// removed.
EditResult SaveEditor::removeItems(const std::vector<int>& rows) {
    if (!save_.hasHeader() || rows.empty()) return EditResult::unchanged();
    const SEquipItemList& equipment = save_.equipList();
    std::vector<int> tableRows;
    tableRows.reserve(rows.size());
    for (const int row : rows) {
        if (row < 0 || row >= equipment.size())
            return EditResult::refused(edit_refusal_texts::kNoSuchRow);
        tableRows.push_back(equipment.rowAt(row));
    }
    // Several list rows can name one table row. Sorting and then unique turns, for example, {7, 2,
    // 7} into {2, 7}.
    std::sort(tableRows.begin(), tableRows.end());
    tableRows.erase(std::unique(tableRows.begin(), tableRows.end()), tableRows.end());
    begin();
    const int removed = save_.RemoveItems(tableRows);
    if (removed == 0) {
        // Rows of the equipment list hold no goods unless the catalogue changed
        // under them; RemoveItems leaves units of goods to their quantity.
        drop();
        return EditResult::refused(edit_refusal_texts::kGoodsUnit);
    }
    end(EditStep::RemoveItems);
    const int count = save_.equipList().size();
    // The whole list is told with the fifth flag set, as removeSouls also does after rows go.
    tell({EditPart::Equipment, 0, count - 1, count, true});
    return EditResult::done(removed);
}

// removeSoulRows skips rows outside the table. When none went, end makes no step, because nothing
// was noted.
EditResult SaveEditor::removeSouls(std::vector<int> rows) {
    if (!save_.hasHeader()) return EditResult::unchanged();
    begin();
    const int removed = removeSoulRows(save_, std::move(rows));
    end(EditStep::RemoveSouls);
    if (removed == 0) return EditResult::unchanged();
    const int count = save_.TableCount(layout::kSoulTable);
    tell({EditPart::Souls, 0, count - 1, count, true});
    return EditResult::done(removed);
}
