// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_file.h"

#include <filesystem>
#include <system_error>

#include "catalogue/game_catalogue.h"

// derived_ is handed this SaveFile and the same catalogue pointer; editing_ shares the image,
// tables and derived lists.
SaveFile::SaveFile(GameCatalogue* catalogue)
    : catalogue_(catalogue),
      tables_(image_),
      derived_(*this, catalogue, tables_),
      editing_(image_, tables_, derived_) {}

int SaveFile::ReadSaveFile(const std::string& path, const OpenOptions& options) {
    image_.setSaveType(options.saveType);
    // Only a successful read (result 1) loads the catalogue and derives the counts, index and
    // lists.
    const int result = image_.ReadSaveFile(path);
    if (result == 1) adopt(options.script);
    return result;
}

int SaveFile::ReadHeldTable(const std::string& path, int t, const OpenOptions& options) {
    // Kept absolute, as a whole read keeps it.
    std::error_code error;
    const std::string absolute =
        path.empty() ? std::string() : std::filesystem::absolute(path, error).string();
    // An empty path, a table outside 0..kTableCount-1, or a failed absolute path records an empty
    // read and returns 0.
    if (t < 0 || t >= layout::kTableCount || absolute.empty() || error) {
        image_.noteRead(SaveRead{}, {});
        return 0;
    }
    image_.setSaveType(options.saveType);
    HeldTable held(options.saveType, t, image_.rawReader());
    ByteBuffer records;
    int result = 0;
    {
        SaveStream stream(options.saveType, absolute, held.reader());
        result = held.read(stream, records);
        // The read is noted before the result is checked, so a failed read still reports what it
        // read and any damage.
        image_.noteRead(stream.lastRead(), stream.lastDamage());
        if (result != 1) return result;
        SaveImage::Measure m;
        m.variant = stream.variant();
        m.headerSize = stream.header().size();
        // The end of the tables is the header size plus each count times its record size: for
        // example, a 100-byte header with 3 records of 8 bytes and 2 of 4 bytes ends at 132.
        m.tablesEnd = m.headerSize;
        for (int k = 0; k < layout::kTableCount; ++k) {
            m.counts[static_cast<std::size_t>(k)] = static_cast<std::size_t>(stream.count(k));
            m.tablesEnd += m.counts[static_cast<std::size_t>(k)] * layout::kRecordSize[k];
        }
        image_.adoptHeld(stream.header(), m, t, records, stream.trailingLength(), held.path(),
                         held.stamp().value_or(FileStamp{}));
    }
    held_.emplace(std::move(held));
    if (catalogue_ != nullptr) catalogue_->load(image_.variant(), options.script);
    // A held table keeps no item index and no lists; only the reference counts are recounted.
    tables_.forgetItemIndex();
    tables_.recountRefs();
    derived_.clear();
    return 1;
}

int SaveFile::WriteSaveFile(const std::string& path) {
    // A whole save, or one with no held table, is written directly. Otherwise the held file is
    // streamed again, with the current header and table t put in place.
    if (image_.holdsAll() || !held_) return image_.WriteSaveFile(path);
    SaveStream again(held_->saveType(), held_->path(), held_->reader(),
                     SaveStream::kWriteThroughPieceBytes);
    const int t = held_->table();
    const ByteSource source = held_->bytes(again, image_.headerBytes(), image_.records(t));
    return image_.WriteSaveFile(path, source, [this] { return held_->changed(); });
}

int SaveFile::ParseSave(std::span<const unsigned char> image, const OpenOptions& options) {
    image_.setSaveType(options.saveType);
    const int result = image_.ParseSave(image);
    if (result == 1) adopt(options.script);
    return result;
}

int SaveFile::ParseSave(ByteBuffer& image, const OpenOptions& options) {
    image_.setSaveType(options.saveType);
    const int result = image_.ParseSave(image);
    if (result == 1) adopt(options.script);
    return result;
}

void SaveFile::adopt(int script) {
    // A whole save is now loaded, so any held table is dropped.
    held_.reset();
    // The variant, and so its shifts, is the loaded save's, with or without a
    // catalogue; the lists follow it.
    const int variant = image_.variant();
    if (catalogue_ != nullptr) catalogue_->load(variant, script);
    tables_.recountRefs();
    // The ids and kinds the open took in passing spare the index and the rebuild
    // a walk of table 1.
    if (image_.openedIds().size() == static_cast<std::size_t>(TableCount(layout::kItemTable))) {
        tables_.reindexItems(image_.openedIds(), image_.openedKinds());
    } else {
        tables_.reindexItems();
    }
    // This must run before forgetOpenedKinds(), which discards the kinds it reads.
    derived_.RebuildLists(image_.openedKinds());
    image_.forgetOpenedKinds();
}

int SaveFile::removeRecord(int t, int row) {
    const int done = tables_.removeRecord(t, row);
    // Only removals from table 1 or table 3 change the lists.
    if (done == 1 && (t == layout::kItemTable || t == layout::kItemRefTable)) RebuildLists();
    return done;
}

void SaveFile::rederiveAll() {
    if (!image_.holdsAll()) return;
    rederiveTables();
    RebuildLists();
}

void SaveFile::undo(const SaveJournal& step) {
    // The journal is detached before the step is replayed. Then the tables and lists are derived
    // again, since the step may have changed any of them.
    image_.setJournal(nullptr);
    image_.undo(step);
    rederiveAll();
}

void SaveFile::redo(const SaveJournal& step) {
    image_.setJournal(nullptr);
    image_.redo(step);
    rederiveAll();
}
