// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_journal.h"

#include <algorithm>

// A run is kept as its offset and length plus indexes into the shared before_ and after_ pools;
// with no before, undo has no old bytes to put back for it.
void SaveJournal::noteBytes(int block, std::size_t offset, std::span<const unsigned char> before,
                            std::span<const unsigned char> after) {
    if (after.empty()) return;
    const bool hasBefore = !before.empty();
    // Bytes written as they were change nothing to take back.
    if (hasBefore && std::equal(before.begin(), before.end(), after.begin(), after.end())) return;
    // A run that goes on where the last one ended joins it: appends and bag slots
    // come a record at a time.
    if (!entries_.empty()) {
        Entry& last = entries_.back();
        // Merging needs the last entry's bytes to be the tail of each pool, so appending extends
        // them in place. For example, a run at offset 8 of length 8 followed by one at offset 16
        // becomes a single run of length 16.
        if (last.kind == Kind::Bytes && last.block == block && last.hasBefore == hasBefore &&
            last.offset + last.length == offset && last.afterAt + last.length == after_.size() &&
            (!hasBefore || last.beforeAt + last.length == before_.size())) {
            if (hasBefore) before_.insert(before_.end(), before.begin(), before.end());
            after_.insert(after_.end(), after.begin(), after.end());
            last.length += after.size();
            return;
        }
    }
    // The new run's bytes start at the current pool ends, so beforeAt and afterAt point past every
    // earlier entry's bytes.
    Entry entry{Kind::Bytes, block};
    entry.offset = offset;
    entry.length = after.size();
    entry.hasBefore = hasBefore;
    entry.beforeAt = before_.size();
    entry.afterAt = after_.size();
    if (hasBefore) before_.insert(before_.end(), before.begin(), before.end());
    after_.insert(after_.end(), after.begin(), after.end());
    entries_.push_back(entry);
}

void SaveJournal::noteCapacity(int table, int before, int after) {
    if (before == after) return;
    Entry entry{Kind::Capacity, table};
    entry.was = before;
    entry.now = after;
    entries_.push_back(entry);
}

void SaveJournal::noteRemoval(int table, int count, std::span<const int> rows,
                              std::span<const unsigned char> records, std::size_t recordSize) {
    if (rows.empty()) return;
    Entry entry{Kind::Removal, table};
    entry.length = rows.size();
    entry.was = count;
    entry.beforeAt = before_.size();
    entry.afterAt = rows_.size();
    // Each removed row's record is copied from row × recordSize. For example, rows {2, 5} with
    // recordSize 40 take bytes 80..119 and 200..239. records must therefore reach past the last
    // row given.
    for (const int row : rows) {
        const auto* record = records.data() + static_cast<std::size_t>(row) * recordSize;
        before_.insert(before_.end(), record, record + recordSize);
    }
    // For a removal, afterAt indexes rows_ rather than after_, and length counts rows, not bytes.
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    entries_.push_back(entry);
}

void SaveJournal::noteBlock(int block, std::span<const unsigned char> before,
                            std::span<const unsigned char> after) {
    // A block equal in size and content is no change. Otherwise both copies are kept whole, since
    // their sizes may differ.
    if (std::equal(before.begin(), before.end(), after.begin(), after.end())) return;
    Entry entry{Kind::Block, block};
    entry.beforeAt = before_.size();
    entry.beforeLength = before.size();
    entry.afterAt = after_.size();
    entry.length = after.size();
    before_.insert(before_.end(), before.begin(), before.end());
    after_.insert(after_.end(), after.begin(), after.end());
    entries_.push_back(entry);
}

std::size_t SaveJournal::memory() const {
    // Capacities are counted, not sizes, so the figure falls only after shrink().
    return sizeof(*this) + entries_.capacity() * sizeof(Entry) + before_.capacity() +
           after_.capacity() + rows_.capacity() * sizeof(int);
}

void SaveJournal::shrink() {
    entries_.shrink_to_fit();
    before_.shrink_to_fit();
    after_.shrink_to_fit();
    rows_.shrink_to_fit();
}
