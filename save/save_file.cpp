// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_file.h"

#include "catalogue/game_catalogue.h"

SaveFile::SaveFile(GameCatalogue* catalogue)
    : catalogue_(catalogue),
      tables_(image_),
      derived_(*this, catalogue, tables_),
      editing_(image_, tables_, derived_) {}

int SaveFile::ReadSaveFile(const std::string& path, const OpenOptions& options) {
    image_.setSaveType(options.saveType);
    const int result = image_.ReadSaveFile(path);
    if (result == 1) adopt(options.script);
    return result;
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
    derived_.RebuildLists(image_.openedKinds());
    image_.forgetOpenedKinds();
}

int SaveFile::removeRecord(int t, int row) {
    const int done = tables_.removeRecord(t, row);
    if (done == 1 && (t == layout::kItemTable || t == layout::kItemRefTable)) RebuildLists();
    return done;
}

void SaveFile::undo(const SaveJournal& step) {
    image_.setJournal(nullptr);
    image_.undo(step);
    rederiveTables();
    RebuildLists();
}

void SaveFile::redo(const SaveJournal& step) {
    image_.setJournal(nullptr);
    image_.redo(step);
    rederiveTables();
    RebuildLists();
}
