// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "save/save_file.h"

namespace {

// Calls write(offset, length) for every run of bytes where a and b (of one size)
// differ; runs that match are skipped a block at a time.
template <class Write>
void forDifferingRuns(std::span<const unsigned char> a, std::span<const unsigned char> b,
                      std::size_t unit, Write write) {
    const std::size_t size = std::min(a.size(), b.size());
    std::size_t start = 0;
    bool inRun = false;
    for (std::size_t at = 0; at < size; at += unit) {
        const std::size_t length = std::min(unit, size - at);
        const bool differs = std::memcmp(a.data() + at, b.data() + at, length) != 0;
        if (differs && !inRun) start = at;
        if (!differs && inRun) write(start, at - start);
        inRun = differs;
    }
    if (inRun) write(start, size - start);
}

}  // namespace

int SaveFile::takeContentOf(const SaveFile& source) {
    if (!hasHeader() || !source.hasHeader() || source.variant() != variant()) return 0;
    if (!holdsAllTables() || !source.holdsAllTables()) return 0;
    for (int t = 0; t < layout::kTableCount; ++t) {
        const auto wanted = source.TableCount(t) - TableCount(t);
        if (wanted > 0 && !tables_.canAppend(t, wanted)) return 0;
    }
    for (int t = 0; t < layout::kTableCount; ++t) {
        const std::size_t size = layout::kRecordSize[static_cast<std::size_t>(t)];
        const int count = TableCount(t);
        const int wanted = source.TableCount(t);
        const int common = std::min(count, wanted);
        const auto mine = image_.records(t).first(static_cast<std::size_t>(common) * size);
        const auto theirs = source.image_.records(t);
        // Whole records, so that a run never starts inside one.
        forDifferingRuns(mine, theirs.first(mine.size()), size,
                         [&](std::size_t offset, std::size_t length) {
                             image_.writeTable(t, offset, theirs.subspan(offset, length));
                         });
        if (wanted > count) {
            tables_.AppendRecords(t, theirs.subspan(static_cast<std::size_t>(count) * size),
                                  wanted - count);
        } else if (wanted < count) {
            std::vector<int> rows(static_cast<std::size_t>(count - wanted));
            std::iota(rows.begin(), rows.end(), wanted);
            image_.removeRows(t, rows);
            image_.setTableCount(t, wanted);
        }
    }
    // The directory now counts what source's does; the rest of the header follows.
    const auto header = image_.headerBytes();
    const auto theirHeader = source.headerBytes();
    if (header.size() == theirHeader.size()) {
        forDifferingRuns(header, theirHeader, 4, [&](std::size_t offset, std::size_t length) {
            image_.writeHeader(offset, theirHeader.subspan(offset, length));
        });
    } else {
        image_.replaceBlock(SaveJournal::kHeader, theirHeader);
    }
    image_.replaceBlock(SaveJournal::kTrailing, source.trailingBytes());
    // The writes went past the tables' own bookkeeping, as an undo does.
    rederiveTables();
    RebuildLists();
    return 1;
}
