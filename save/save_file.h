#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/app_state.h"
#include "save/byte_buffer.h"
#include "save/item_lists.h"
#include "save/open_file.h"
#include "save/safe_write.h"
#include "save/save_layout.h"
#include "save/save_records.h"

// One save in memory: the header block, the five record tables with their
// capacities, the trailing block, the item-count table and the two derived lists.
//
// Results follow the editor's rule: 1 done, 0 refused or not done, -1 where
// noted. A refused operation changes nothing: a refused open leaves the loaded
// save, the state (variant, offsets, catalogue) and the path of the last read as
// they were, and a failed write leaves the file on disk as it was. Operations
// that need a loaded save do nothing without one. The state's catalogueRef may
// be null: then nothing is reloaded, every item counts as equipment and
// itemList is empty.
// Record access by a row outside 0..TableCount(t)-1 and list access outside the
// list throw std::out_of_range: those are callers' faults, not file contents.
class SaveFile {
  public:
    // Item ids 0..kIdMapSize-1 are mapped to their rows by an array; every other
    // id by an overflow map beside it.
    static constexpr int kIdMapSize = 262140;
    static constexpr std::int32_t kMaxItemId = kIdMapSize - 1;
    static constexpr int kNoRow = -1;
    // Every unit of goods is a record of its own; a quantity above this is
    // taken as this, a negative one as 0.
    static constexpr std::int32_t kMaxQuantity = kMaxItemId;
    // Results of AddItem and ApplyItemCounts when the change does not fit; the
    // save is then as it was.
    static constexpr int kNoItemIdLeft = -1;  // the largest id is the largest int32
    static constexpr int kTableFull = -2;     // table 1 or 3 would outgrow the largest save

    explicit SaveFile(AppState& state);
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // --- Files and images ---------------------------------------------------------

    // Reads and parses a whole file: the result of ParseSave, or 0 when it cannot
    // be read, is empty or is larger than layout::kMaxSaveSize. Only an accepted
    // file becomes the path of the last read (kept absolute).
    int ReadSaveFile(const std::string& path);
    // Why the last ReadSaveFile got or did not get its bytes (bytes not kept).
    const SaveRead& lastRead() const { return lastRead_; }
    // The file the loaded save was read from, as it was when read.
    const FileStamp& readStamp() const { return readStamp_; }

    // 1 accepted; 0 not a save of a known variant (shorter than 66624 bytes, or a
    // probe above 200 in automatic mode); -1 the header or the tables run past the
    // end, a count or tailWordCount is negative. On 1 the state's currentVariant
    // and variant offsets are set, the catalogue (when there is one) is reloaded
    // for the variant, and the lists are rebuilt.
    int ParseSave(std::span<const unsigned char> image);

    // What the last ParseSave that answered -1 found wrong, for messages: the
    // part, the table (0..4, or -1) and the value read there.
    enum class Damage {
        kNone,
        kHeaderPastEnd,      // the fixed header does not fit in the image
        kNegativeTailWords,  // tailWordCount is negative
        kTailPastEnd,        // the tailWordCount words run past the end
        kNegativeCount,      // a table's directory count is negative
        kTablePastEnd,       // a table runs past the end
    };
    struct DamageReport {
        Damage part = Damage::kNone;
        int table = -1;
        std::int64_t value = 0;
    };
    const DamageReport& lastDamage() const { return damage_; }

    // The whole image: header, tables 0..4 by their directory counts, trailing
    // block. Empty without a loaded save.
    std::vector<unsigned char> JoinSave() const;
    // The same into buffer; the number of bytes written, 0 when nothing is loaded
    // or buffer is shorter than JoinedSize().
    std::size_t JoinSave(std::span<unsigned char> buffer) const;
    std::size_t JoinedSize() const;

    // 1 written; 0 nothing loaded, image shorter than 66624 bytes, no path, or
    // the write failed (the target is then as it was). An empty path means the
    // path of the last read.
    int WriteSaveFile(const std::string& path = {});
    // How the last WriteSaveFile went; a write not tried (nothing loaded, no
    // path) leaves failure System with error 0.
    const WriteOutcome& lastWrite() const { return lastWrite_; }
    void setWriteOptions(const WriteOptions& options) { writeOptions_ = options; }
    // For tests: the low-level writer the next writes use.
    void setRawWriter(RawWriter writer) { writer_ = std::move(writer); }
    // For tests: the low-level read of the next opens (read(2)'s contract), to make
    // a file shrink or fail between its size and its bytes.
    using RawReader = ::RawReader;
    void setRawReader(RawReader reader) { reader_ = std::move(reader); }

    bool hasHeader() const { return loaded_; }
    const std::string& lastPath() const { return lastPath_; }
    // Variant and shifts the loaded header was measured with (Halvet before any).
    int variant() const { return variant_; }
    layout::Shifts shifts() const { return shifts_; }

    // Size of the loaded header (0 when none), and of an image's header under the
    // given shifts (-1 when tailWordCount does not lie inside the image).
    std::size_t HeaderSize() const { return loaded_ ? header_.size() : 0; }
    static std::int64_t HeaderSize(std::span<const unsigned char> image, layout::Shifts shifts);

    std::span<const unsigned char> headerBytes() const { return header_; }
    std::span<const unsigned char> trailingBytes() const { return trailing_; }

    // --- Header fields ------------------------------------------------------------

    // The int32 at a header offset; nullopt when nothing is loaded or the four
    // bytes are not all inside the header.
    std::optional<std::int32_t> headerInt(std::size_t offset) const;
    // 1 written, 0 refused: outside the header, nothing loaded, or a word of the
    // table directory or tailWordCount (those change only with their tables).
    int setHeaderInt(std::size_t offset, std::int32_t value);

    // Bag slot 0..998; throws std::out_of_range without a save or for another index.
    BagSlot bagSlot(int slot) const;
    void setBagSlot(int slot, const BagSlot& value);

    // --- Tables -------------------------------------------------------------------

    // Records in use in table t (0..4): its directory entry; 0 without a save.
    int TableCount(int t) const;
    // Records table t can hold before it has to grow; never shrinks.
    int capacity(int t) const;

    CItem itemAt(int row) const;  // table 1
    void setItemAt(int row, const CItem& item);
    ItemRef itemRefAt(int row) const;  // table 3
    void setItemRefAt(int row, const ItemRef& ref);
    SoulEntry soulAt(int row) const;  // table 4
    void setSoulAt(int row, const SoulEntry& soul);
    // Raw bytes of any record, for the tables the editor carries untouched.
    std::span<const unsigned char> recordBytes(int t, int row) const;

    // Appends n records (n x record size bytes of records) to table t, growing it
    // to the next multiple of 1024 records when full, and writes the directory.
    // Returns the new count; unchanged when refused (no save, bad arguments, or
    // the table would outgrow layout::kMaxSaveSize).
    int AppendRecords(int t, std::span<const unsigned char> records, int n);
    int appendItem(const CItem& item);
    int appendItemRef(const ItemRef& ref);
    int appendSoul(const SoulEntry& soul);
    // Removes one record, moving the later ones up; 1 done, 0 refused.
    int removeRecord(int t, int row);

    // --- Derived data ---------------------------------------------------------------

    // Rebuilds the id-to-row map and maxItemId from table 1; a later row with the
    // same id wins. The map's memory is taken on the first call.
    void BuildIdRowMap();
    // Row of an item id after BuildIdRowMap, or kNoRow when no record has it. The
    // map is stale after edits; ApplyItemCounts rebuilds it only when it lowers a
    // quantity, the one step that looks ids up.
    int idRow(std::int32_t id) const;
    std::int32_t maxItemId() const { return maxItemId_; }

    // Quantities per kind 0..999 counted from table 3.
    void CountKinds(ItemCountTable& counts) const;

    // Rebuilds itemCounts, itemList and equipList; returns itemList's size.
    // Items the catalogue does not know count as equipment.
    int RebuildLists();
    SItemList& itemList() { return itemList_; }
    const SItemList& itemList() const { return itemList_; }
    const SEquipItemList& equipList() const { return equipList_; }
    const ItemCountTable& itemCounts() const { return itemCounts_; }

    // --- Editing ----------------------------------------------------------------------

    // Adds an equipment item with the next free id (one above the largest),
    // registers it in the bag (first empty slot of 0..997) and in table 3, and
    // rebuilds the lists. 1 done; 0 without a save; kNoItemIdLeft or kTableFull.
    int AddItem(const CItem& record);

    // Makes the units of every stackable kind match the quantities y of itemList
    // (each clamped to 0..kMaxQuantity), reusing freed rows last freed first for
    // later kinds, then compacts tables 1 and 3 and rebuilds the lists. New ids
    // are maxItemId + 1 and up. 1 done; 0 without a save; kNoItemIdLeft or
    // kTableFull when the units do not fit, and then nothing changes but the
    // lists, rebuilt from the tables as they were.
    int ApplyItemCounts();

    static std::int32_t clampQuantity(std::int64_t quantity);

  private:
    struct Table {
        // At least capacity x record size bytes; the vector keeps room beyond the
        // capacity seen, so the first growth after an open does not move the table.
        ByteBuffer bytes;
        int capacity = 0;
    };
    // Where an image's blocks lie, measured before anything is read or copied.
    struct Measure {
        int variant = layout::kHalvet;
        layout::Shifts shifts{0, 0, 0, 0};
        std::size_t headerSize = 0;
        std::array<std::size_t, layout::kTableCount> counts{};
        std::size_t tablesEnd = 0;
    };
    // The blocks of an image read from a file before they replace the loaded ones.
    struct Blocks {
        ByteBuffer header;
        std::array<ByteBuffer, layout::kTableCount> tables;
        ByteBuffer trailing;
    };

    // The variant an image's first bytes say (at least up to the probe), or -1
    // when automatic mode refuses it.
    int decideVariant(std::span<const unsigned char> head) const;
    // ParseSave's checks of an image of length bytes whose first bytes are head
    // (the whole fixed header of the variant when the image holds it): 1 with m
    // filled, or the refusal with damage_ set.
    int measure(std::span<const unsigned char> head, std::size_t length, int variant, Measure& m);
    // Reads an open file into blocks by its measure; the parse's result.
    int readBlocks(SaveInput& input, Blocks& blocks);
    // Takes the measured blocks in place of the loaded ones and ends the parse.
    void adopt(const Measure& m);
    static void makeRoom(ByteBuffer& bytes, int t, std::size_t count);

    // Header, the records of tables 0..4 by their directory counts, trailing block.
    std::array<std::span<const unsigned char>, layout::kTableCount + 2> imageBlocks() const;
    // Table t's records as one block checked once, for walks over every row.
    std::span<const unsigned char> records(int t) const;
    std::span<unsigned char> records(int t);
    std::span<const unsigned char> rowSpan(int t, int row) const;
    std::span<unsigned char> rowSpan(int t, int row);
    std::int32_t field(int t, int row, std::size_t offset) const;
    void setField(int t, int row, std::size_t offset, std::int32_t value);
    void setTableCount(int t, int count);
    bool canAppend(int t, int n) const;
    void writeBagSlotCount();

    // One walk of table 1: maxItemId, and with mapIds the id map; the number of
    // records with a negative kind.
    int walkItems(bool mapIds);
    bool stackableKind(std::int32_t kind) const;
    // What an equipment list was built from besides table 1: a list built from
    // another catalogue, or another load of it, is not current.
    struct CatalogueStamp {
        const void* catalogue = nullptr;
        int variant = -1;
        int script = 0;
        int items = 0;
        bool operator==(const CatalogueStamp&) const = default;
    };
    CatalogueStamp catalogueStamp() const;
    void rebuildEquipList();
    void rebuildGoodsList();  // itemCounts and itemList

    void setBagQuantity(int kind, std::int32_t n);
    int SetKindCount(int kind, std::int32_t n, std::span<const int> refRows);
    int createUnit(int kind);
    void freeItemRow(int row);
    void setIdRow(std::int32_t id, int row);
    void CompactItems(bool items, bool refs);

    AppState& state_;
    std::string lastPath_;
    DamageReport damage_;
    bool loaded_ = false;
    int variant_ = 0;
    layout::Shifts shifts_{0, 0, 0, 0};
    ByteBuffer header_;
    ByteBuffer trailing_;
    std::array<Table, layout::kTableCount> tables_{};

    std::vector<int> idRowMap_;                           // empty until the first BuildIdRowMap
    std::unordered_map<std::int32_t, int> overflowRows_;  // ids outside idRowMap_
    std::int32_t maxItemId_ = 0;
    ItemCountTable itemCounts_{};
    SItemList itemList_;
    SEquipItemList equipList_;
    // Rows freed during one ApplyItemCounts, for table 1 and table 3; empty
    // between calls. Vectors, so any number of freed rows fits.
    std::vector<int> freeItemRows_;
    std::vector<int> freeRefRows_;
    // Rows of table 1 on freeItemRows_ during one ApplyItemCounts: a row goes on
    // the stack once, however many references name it.
    std::vector<bool> itemRowFreed_;
    // During one ApplyItemCounts: records of tables 1 and 3 with a negative kind,
    // and whether a record of table 1 may have left or joined the equipment.
    int itemsMarked_ = 0;
    int refsMarked_ = 0;
    bool equipMayChange_ = false;
    // equipList_ holds what RebuildLists would build from table 1 as it is now.
    bool equipCurrent_ = false;
    CatalogueStamp equipBuiltFrom_;

    RawWriter writer_;  // empty: gathered writes
    RawReader reader_;  // empty: read(2)
    WriteOptions writeOptions_;
    SaveRead lastRead_;
    FileStamp readStamp_;
    WriteOutcome lastWrite_;
};
