// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_file.h"

#include "catalogue/game_catalogue.h"

SaveFile::SaveFile(AppState& state)
    : state_(state),
      image_(state),
      tables_(image_),
      derived_(*this, state, tables_),
      editing_(image_, tables_, derived_) {}

int SaveFile::ReadSaveFile(const std::string& path) {
    const int result = image_.ReadSaveFile(path);
    if (result == 1) adopt();
    return result;
}

int SaveFile::ParseSave(std::span<const unsigned char> image) {
    const int result = image_.ParseSave(image);
    if (result == 1) adopt();
    return result;
}

int SaveFile::ParseSave(ByteBuffer& image) {
    const int result = image_.ParseSave(image);
    if (result == 1) adopt();
    return result;
}

void SaveFile::adopt() {
    // The variant in force, and so its shifts, is the loaded save's, with or without
    // a catalogue.
    const int variant = image_.variant();
    state_.currentVariant = variant;
    if (state_.catalogueRef != nullptr) state_.catalogueRef->load(variant, state_.textScript);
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
