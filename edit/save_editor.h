// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "edit/app_state.h"
#include "edit/edit_change.h"
#include "edit/edit_history.h"
#include "edit/edit_result.h"
#include "edit/goods_quantities.h"
#include "save/save_file.h"

// The editing model over one save: it owns the application state, the catalogue and
// the save, offers the edits by intent the window and the tool make, and tells its
// listeners what each one changed. Each edit that changes the save is one step of
// its history, which undo and redo walk. It is the one holder of the save that may
// write it; everyone else reads it through save(). Nothing else writes into the
// save's derived lists. Without a loaded save every edit does nothing and tells
// nobody.
class SaveEditor {
  public:
    SaveEditor();
    SaveEditor(const SaveEditor&) = delete;
    SaveEditor& operator=(const SaveEditor&) = delete;

    AppState& state() { return state_; }
    const AppState& state() const { return state_; }
    GameCatalogue& catalogue() { return catalogue_; }
    const GameCatalogue& catalogue() const { return catalogue_; }
    const SaveFile& save() const { return save_; }

    using Listener = std::function<void(const EditChange&)>;
    // Answers a token for removeListener.
    int addListener(Listener listener);
    void removeListener(int token);

    // An image in memory (ParseSave); an accepted one is told as Everything and
    // starts an empty history. Files are read through the SaveSession.
    int parse(std::span<const unsigned char> image);

    // Every edit answers an EditResult: done with how much it changed, unchanged
    // (nothing to do, or no save), refused with a reason of res/ (a row that is not
    // there, a word past the header's end), or no room (no item id left, a table
    // that would outgrow the largest save). A refused or roomless edit changes
    // nothing.

    // Header words (the basic page). Each word of block that differs from the header
    // is written into it; a word the header refuses (past its end) is left as it was.
    // Done with how many words were written.
    EditResult storeHeaderWords(std::span<const unsigned char> block);
    // A rule of the basic page run on a copy of the header, whose changed words are
    // then stored; refused when the header refused one of them (the rules never
    // touch the table directory, so only a damaged header refuses).
    EditResult editHeader(const std::function<void(std::span<unsigned char>)>& rule);
    EditResult setHeaderWord(std::size_t offset, std::int32_t value);

    // Goods: every quantity, clamped here to 0..SaveFile::kMaxQuantity, then one
    // quantity pass. Refused when an entry lies outside the goods list; done with
    // how many quantities changed (at least 1 when the pass dropped records the
    // file held marked as gone).
    EditResult setGoodsQuantities(std::span<const GoodsQuantity> quantities);
    EditResult setGoodsQuantity(int entry, std::int64_t quantity);
    // How many units setGoodsQuantity(entry, quantity) would add (negative: take
    // away), for a face that asks before a large growth; 0 for an entry outside
    // the goods list.
    std::int64_t quantityGrowth(int entry, std::int64_t quantity) const;

    // Items (rows of the equipment list).
    EditResult addItem(const CItem& record);
    // The item dialog's OK: the record, and a new kind carried to its references.
    EditResult replaceItem(int row, const CItem& record);
    // The same for a row of table 1, which may be goods as well as equipment.
    EditResult replaceTableItem(int tableRow, const CItem& record);
    // The equipment items at those rows go, with their references and bag slots;
    // done with how many went.
    EditResult removeItems(const std::vector<int>& rows);
    // The attribute slots of source onto the item at row.
    EditResult pasteAttributes(int row, const CItem& source);

    // Souls (rows of table 4). addSoul has no room when the table cannot grow.
    EditResult addSoul(const SoulEntry& soul);
    EditResult setSoul(int row, const SoulEntry& soul);
    EditResult setSoulValue(int row, std::int32_t value);
    // The count of every soul at rows (the soul table's) becomes value, in one step.
    // Refused, with nothing changed, when a row lies outside the table.
    EditResult setSoulValues(std::span<const int> rows, std::int32_t value);
    // Rows outside the table are skipped; done with how many rows went.
    EditResult removeSouls(std::vector<int> rows);

    // The save takes what source holds (another save of the same variant, such as
    // the backup of the open file), as one step that undo takes back whole: the
    // save's changes against source are undone, and saving writes source's bytes.
    // Refused when source is not loaded or is of the other variant.
    EditResult restoreFrom(const SaveFile& source);

    // --- History ------------------------------------------------------------------

    // Takes back the last step, or makes the next one again: the save's bytes and
    // tables are as they were, the lists are rebuilt, and the listeners are told
    // each list with restored set. false when there is none.
    bool undo();
    bool redo();
    const EditHistory& history() const { return history_; }
    // The save holds edits its file does not: false right after an open or a write,
    // and again after undoing back to that state.
    bool modified() const { return !history_.atSaved(); }
    // Told after every change of the history or of modified().
    using HistoryListener = std::function<void()>;
    int addHistoryListener(HistoryListener listener);
    void removeHistoryListener(int token);

  private:
    friend class SaveSession;
    friend struct SaveEditorAccess;  // tests: the writable save

    // Every edit runs between begin and end: the save's changes are noted and
    // become one step named name (none when nothing changed); drop forgets what
    // was noted, for an edit that put the save back itself.
    void begin();
    void end(EditStep name);
    void drop();
    // A new history for another save or document; marks it as the file's state.
    void startHistory();
    // After an accepted open or parse: the variant in force is the save's (the
    // save reloaded the catalogue for it).
    void followSave() { state_.currentVariant = save_.variant(); }
    void markSaved();
    void tellHistory();
    // After an undo or redo: every part, with the goods rows that changed.
    void tellRestored(const ItemCountTable& countsBefore);
    bool hasRow(int table, int row) const;
    // The words of block that differ from the header, written; how many.
    int writeWords(std::span<const unsigned char> block);
    EditResult writeSoul(int row, const SoulEntry& soul, EditStep name);
    void tell(const EditChange& change);
    void tellWholeList(EditPart part, bool saveChanged = true);
    // Writes record over the table-1 row; true when its kind changed, after which
    // the references carry the new kind and the lists are rebuilt.
    bool writeItem(int tableRow, const CItem& record);

    AppState state_;
    GameCatalogue catalogue_;
    SaveFile save_;
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, HistoryListener>> historyListeners_;
    int nextToken_ = 1;
    EditHistory history_;
    SaveJournal pending_;
    bool recording_ = true;
};
