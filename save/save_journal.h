// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// What one edit changed in the blocks of a save, in the order it changed them:
// runs of bytes (header words, records, with what they held before and after),
// tables that grew (capacities), rows taken out by a removal or a compaction, and
// whole blocks replaced by ones of another size (the header, the trailing block).
// Only what changed is kept, never a whole table, so undoing or redoing a step
// costs what the step touched. The image fills it at its write points and plays
// it back (SaveImage::undo / redo).
class SaveJournal {
  public:
    static constexpr int kHeader = -1;    // block of a run: the header, or a table 0..4
    static constexpr int kTrailing = -2;  // only for a replaced block

    // A run of bytes written at offset of block. before may be empty for bytes past a
    // table's count, which nothing reads until they are written.
    void noteBytes(int block, std::size_t offset, std::span<const unsigned char> before,
                   std::span<const unsigned char> after);
    void noteCapacity(int table, int before, int after);
    // rows (ascending) of a table of count records are about to be removed; records
    // holds the table's bytes, recordSize bytes a record.
    void noteRemoval(int table, int count, std::span<const int> rows,
                     std::span<const unsigned char> records, std::size_t recordSize);

    // block (kHeader or kTrailing) held before and holds after; either may be of any size.
    void noteBlock(int block, std::span<const unsigned char> before,
                   std::span<const unsigned char> after);

    bool empty() const { return entries_.empty(); }
    // Bytes this step keeps.
    std::size_t memory() const;
    // Gives back the slack of the vectors once the step is complete.
    void shrink();

  private:
    friend class SaveImage;

    enum class Kind : std::uint8_t { Bytes, Capacity, Removal, Block };
    struct Entry {
        Kind kind;
        int block;
        std::size_t offset = 0;        // Bytes
        std::size_t length = 0;        // Bytes: run length; Removal: rows removed; Block: after
        std::size_t beforeAt = 0;      // into before_ (Bytes, Removal, Block)
        std::size_t afterAt = 0;       // into after_ (Bytes, Block); into rows_ (Removal)
        std::size_t beforeLength = 0;  // Block
        bool hasBefore = true;
        int was = 0;  // Capacity: before; Removal: the count before
        int now = 0;  // Capacity: after
    };

    std::vector<Entry> entries_;
    std::vector<unsigned char> before_;
    std::vector<unsigned char> after_;
    std::vector<int> rows_;
};
