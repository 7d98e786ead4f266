// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/open_file.h"
#include "files/safe_write.h"
#include "save/held_table.h"
#include "save/item_lists.h"
#include "save/open_options.h"
#include "save/save_derived.h"
#include "save/save_editing.h"
#include "save/save_image.h"
#include "save/save_journal.h"
#include "save/save_layout.h"
#include "save/save_records.h"
#include "save/save_tables.h"

// One save in memory: the header block, the five record tables with their
// capacities, the trailing block, the item-count table and the two derived lists.
// The parts keep one subject each (SaveImage the blocks and the read and write
// path, SaveTables the records, SaveDerived the id map and the lists, SaveEditing
// the item edits); this class is what callers use, and it keeps the parts in step:
// an accepted image reloads the catalogue and rebuilds the lists, a removed record
// of table 1 or 3 rebuilds them.
//
// Results follow the editor's rule: 1 done, 0 refused or not done, -1 where
// noted. A refused operation changes nothing: a refused open leaves the loaded
// save (its variant and shifts), the catalogue and the path of the last read as
// they were, and a failed write leaves the file on disk as it was. Operations
// that need a loaded save do nothing without one. The catalogue may be null:
// then nothing is reloaded, every item counts as equipment and itemList is
// empty.
// Record access by a row outside 0..TableCount(t)-1 and list access outside the
// list throw std::out_of_range: those are callers' faults, not file contents.
class SaveFile {
  public:
    // Item ids 0..kIdMapSize-1 are mapped to their rows by an array; every other
    // id by an overflow map beside it.
    static constexpr int kIdMapSize = SaveDerived::kIdMapSize;
    static constexpr std::int32_t kMaxItemId = SaveDerived::kMaxItemId;
    static constexpr int kNoRow = SaveDerived::kNoRow;
    // Every unit of goods is a record of its own; a quantity above this is
    // taken as this, a negative one as 0.
    static constexpr std::int32_t kMaxQuantity = SaveEditing::kMaxQuantity;
    // Results of AddItem and ApplyItemCounts when the change does not fit; the
    // save is then as it was.
    static constexpr int kNoItemIdLeft = SaveEditing::kNoItemIdLeft;
    static constexpr int kTableFull = SaveEditing::kTableFull;

    // The lists are derived by catalogue's categories; an accepted open reloads it
    // for the save's variant.
    explicit SaveFile(GameCatalogue* catalogue = nullptr);
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // --- Files and images ---------------------------------------------------------

    // Reads and parses a whole file: the result of ParseSave, or 0 when it cannot
    // be read, is empty or is larger than layout::kMaxSaveSize. Only an accepted
    // file becomes the path of the last read (kept absolute).
    int ReadSaveFile(const std::string& path, const OpenOptions& options = {});
    // Reads path as ReadSaveFile does, with its checks and answers, but holds only
    // the header and table t, for edits of that table alone: the other tables and
    // the trailing block pass through once and stay in the file. WriteSaveFile reads
    // them from it again, and fails as for a file changed on disk
    // (WriteOutcome::Failure::Changed) when it is no longer the file read. No list
    // is derived; edits of the other tables find nothing to edit, and their records
    // throw std::out_of_range.
    int ReadHeldTable(const std::string& path, int t, const OpenOptions& options = {});
    // Every table is held: false after ReadHeldTable, until a whole read or parse.
    bool holdsAllTables() const { return image_.holdsAll(); }
    // The last WriteSaveFile of a save held in part failed because its own file
    // (not the target) is no longer the file read.
    bool heldFileChanged() const { return held_ && held_->changed(); }
    // The memory the save's blocks hold, in bytes.
    std::size_t heldBytes() const { return image_.heldBytes(); }
    // Why the last ReadSaveFile got or did not get its bytes (bytes not kept).
    const SaveRead& lastRead() const { return image_.lastRead(); }
    // The file the loaded save was read from, as it was when read.
    const FileStamp& readStamp() const { return image_.readStamp(); }

    // 1 accepted; 0 not a save of a known variant (shorter than 66624 bytes, or a
    // probe above 200 in automatic mode); -1 the header or the tables run past the
    // end, a count or tailWordCount is negative. The variant is decided by the
    // options' save type. On 1 variant() and shifts() are the save's, the catalogue
    // (when there is one) is reloaded for the variant in the options' script, and
    // the lists are rebuilt.
    int ParseSave(std::span<const unsigned char> image, const OpenOptions& options = {});
    // The same without copying table 1: it stays in image's memory, and image is
    // handed back empty with the memory the old table 1 had.
    int ParseSave(ByteBuffer& image, const OpenOptions& options = {});

    // What the last ParseSave that answered -1 found wrong, for messages: the
    // part, the table (0..4, or -1) and the value read there.
    using Damage = SaveImage::Damage;
    using DamageReport = SaveImage::DamageReport;
    const DamageReport& lastDamage() const { return image_.lastDamage(); }

    // The whole image: header, tables 0..4 by their directory counts, trailing
    // block. Empty without a loaded save.
    std::vector<unsigned char> JoinSave() const { return image_.JoinSave(); }
    // The same into buffer; the number of bytes written, 0 when nothing is loaded
    // or buffer is shorter than JoinedSize().
    std::size_t JoinSave(std::span<unsigned char> buffer) const { return image_.JoinSave(buffer); }
    std::size_t JoinedSize() const { return image_.JoinedSize(); }

    // 1 written; 0 nothing loaded, image shorter than 66624 bytes, no path, or
    // the write failed (the target is then as it was). An empty path means the
    // path of the last read.
    int WriteSaveFile(const std::string& path = {});
    // How the last WriteSaveFile went; a write not tried (nothing loaded, no
    // path) leaves failure System with error 0.
    const WriteOutcome& lastWrite() const { return image_.lastWrite(); }
    void setWriteOptions(const WriteOptions& options) { image_.setWriteOptions(options); }
    // For tests: the low-level writer the next writes use.
    void setRawWriter(RawWriter writer) { image_.setRawWriter(std::move(writer)); }
    // For tests: the low-level read of the next opens (read(2)'s contract), to make
    // a file shrink or fail between its size and its bytes.
    using RawReader = ::RawReader;
    void setRawReader(RawReader reader) { image_.setRawReader(std::move(reader)); }

    bool hasHeader() const { return image_.loaded(); }
    const std::string& lastPath() const { return image_.lastPath(); }
    // Variant and shifts the loaded header was measured with (Halvet before any).
    int variant() const { return image_.variant(); }
    layout::Shifts shifts() const { return image_.shifts(); }

    // Size of the loaded header (0 when none), and of an image's header under the
    // given shifts (-1 when tailWordCount does not lie inside the image).
    std::size_t HeaderSize() const { return image_.HeaderSize(); }
    static std::int64_t HeaderSize(std::span<const unsigned char> image, layout::Shifts shifts) {
        return SaveImage::HeaderSize(image, shifts);
    }

    std::span<const unsigned char> headerBytes() const { return image_.headerBytes(); }
    std::span<const unsigned char> trailingBytes() const { return image_.trailingBytes(); }

    // --- Header fields ------------------------------------------------------------

    // The int32 at a header offset; nullopt when nothing is loaded or the four
    // bytes are not all inside the header.
    std::optional<std::int32_t> headerInt(std::size_t offset) const {
        return image_.headerInt(offset);
    }
    // 1 written, 0 refused: outside the header, nothing loaded, or a word of the
    // table directory or tailWordCount (those change only with their tables).
    int setHeaderInt(std::size_t offset, std::int32_t value) {
        return image_.setHeaderInt(offset, value);
    }

    // Bag slot 0..998; throws std::out_of_range without a save or for another index.
    BagSlot bagSlot(int slot) const { return image_.bagSlot(slot); }
    void setBagSlot(int slot, const BagSlot& value) { image_.setBagSlot(slot, value); }

    // --- Tables -------------------------------------------------------------------

    // Records in use in table t (0..4): its directory entry; 0 without a save.
    int TableCount(int t) const { return tables_.TableCount(t); }
    // Records table t can hold before it has to grow; never shrinks.
    int capacity(int t) const { return tables_.capacity(t); }

    CItem itemAt(int row) const { return tables_.itemAt(row); }  // table 1
    void setItemAt(int row, const CItem& item) { tables_.setItemAt(row, item); }
    ItemRef itemRefAt(int row) const { return tables_.itemRefAt(row); }  // table 3
    void setItemRefAt(int row, const ItemRef& ref) { tables_.setItemRefAt(row, ref); }
    SoulEntry soulAt(int row) const { return tables_.soulAt(row); }  // table 4
    void setSoulAt(int row, const SoulEntry& soul) { tables_.setSoulAt(row, soul); }
    // Raw bytes of any record, for the tables the editor carries untouched.
    std::span<const unsigned char> recordBytes(int t, int row) const {
        return tables_.recordBytes(t, row);
    }

    // Appends n records (n x record size bytes of records) to table t, growing it
    // to the next multiple of 1024 records when full, and writes the directory.
    // Returns the new count; unchanged when refused (no save, bad arguments, or
    // the table would outgrow layout::kMaxSaveSize).
    int AppendRecords(int t, std::span<const unsigned char> records, int n) {
        return tables_.AppendRecords(t, records, n);
    }
    int appendItem(const CItem& item) { return tables_.appendItem(item); }
    int appendItemRef(const ItemRef& ref) { return tables_.appendItemRef(ref); }
    int appendSoul(const SoulEntry& soul) { return tables_.appendSoul(soul); }
    // Removes one record, moving the later ones up; 1 done, 0 refused.
    int removeRecord(int t, int row);

    // --- Derived data ---------------------------------------------------------------

    // Rebuilds the id-to-row map and maxItemId from table 1; a later row with the
    // same id wins. The map's memory is taken on the first call.
    void BuildIdRowMap() { derived_.BuildIdRowMap(); }
    // After tables 1 or 3 were written other than through the operations here
    // (a recorded block put back): the id map, the largest id, the marked rows
    // and table 3's quantities are derived from the tables again, now. The lists
    // are not rebuilt: RebuildLists does that.
    void rederiveTables() {
        tables_.reindexItems();
        tables_.recountRefs();
    }
    // Row of an item id, or kNoRow when no record has it: the map lives with the
    // open save and follows every change of table 1.
    int idRow(std::int32_t id) const { return derived_.idRow(id); }
    std::int32_t maxItemId() const { return derived_.maxItemId(); }

    // Quantities per kind 0..999 counted from table 3.
    void CountKinds(ItemCountTable& counts) const { derived_.CountKinds(counts); }

    // Rebuilds itemCounts, itemList and equipList; returns itemList's size.
    // Items the catalogue does not know count as equipment.
    int RebuildLists() { return derived_.RebuildLists(); }
    const SItemList& itemList() const { return derived_.itemList(); }
    const SEquipItemList& equipList() const { return derived_.equipList(); }
    const ItemCountTable& itemCounts() const { return derived_.itemCounts(); }

    // --- Editing ----------------------------------------------------------------------

    // Adds an equipment item with the next free id (one above the largest),
    // registers it in the bag (first empty slot of 0..997) and in table 3, and
    // rebuilds the lists. 1 done; 0 without a save; kNoItemIdLeft or kTableFull.
    int AddItem(const CItem& record) { return editing_.AddItem(record); }

    // Makes the units of each kind named in changes match its count (the kinds not
    // named keep what table 3 holds), kinds taken in goods-list order and freed
    // rows reused last freed first for later kinds, then compacts tables 1 and 3
    // (also dropping records the file held marked as gone) and rebuilds the lists.
    // New ids are maxItemId + 1 and up. 1 done; 0 without a save or for a kind the
    // goods list does not hold; kNoItemIdLeft or kTableFull when the units do not
    // fit, and then nothing changes but the lists, rebuilt from the tables as they
    // were.
    int ApplyItemCounts(std::span<const KindCount> changes = {}) {
        return editing_.ApplyItemCounts(changes);
    }

    // Removes the equipment items at those rows of table 1: each CItem, every
    // ItemRef and bag slot (of 0..997) naming its id, marked and compacted as
    // ApplyItemCounts does, so records the file held marked go too; then the id
    // map and the lists are rebuilt. Answers how many items went; 0, with nothing
    // changed, without a save, for no rows, or when a row is outside the table
    // or holds a unit of goods.
    int RemoveItems(std::span<const int> itemRows) { return editing_.RemoveItems(itemRows); }

    // Makes this save's header, tables and trailing block hold what source holds,
    // through the recorded writes (only records and header bytes that differ, rows
    // appended or taken off the end, a block of another size whole), so that one
    // journal can take it back; then the id map, the counts and the lists are rebuilt. 1 done,
    // 0 with nothing changed: either save is not loaded, they are of different
    // variants, or a table of source would not fit.
    int takeContentOf(const SaveFile& source);

    // --- Recording ------------------------------------------------------------------

    // Every later change of the header and the tables is noted in journal (null:
    // none) until another is set. Opens and parses are not noted.
    void setJournal(SaveJournal* journal) { image_.setJournal(journal); }
    // Puts back, or makes again, what a step noted, then rebuilds the derived data
    // (id map, counts, lists) from the tables as they are now. Nothing is noted
    // meanwhile.
    void undo(const SaveJournal& step);
    void redo(const SaveJournal& step);

  private:
    // After the image accepted new blocks: the catalogue is reloaded for the loaded
    // save's variant and the lists are rebuilt.
    void adopt(int script);
    // After the tables changed under the derived data (a step played back): derived
    // again, or, for a save held in part, left underived.
    void rederiveAll();

    GameCatalogue* catalogue_;
    SaveImage image_;
    SaveTables tables_;
    SaveDerived derived_;
    SaveEditing editing_;
    std::optional<HeldTable> held_;  // the file behind a save held in part
};
