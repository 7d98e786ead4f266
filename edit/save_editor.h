#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/app_state.h"
#include "catalogue/game_catalogue.h"
#include "edit/edit_change.h"
#include "edit/goods_quantities.h"
#include "save/save_file.h"

// The editing model over one save: it owns the application state, the catalogue and
// the save, offers the edits by intent the window and the tool make, and tells its
// listeners what each one changed. Nothing else writes into the save's derived
// lists. Without a loaded save every edit does nothing and tells nobody.
class SaveEditor {
  public:
    SaveEditor();
    SaveEditor(const SaveEditor&) = delete;
    SaveEditor& operator=(const SaveEditor&) = delete;

    AppState& state() { return state_; }
    const AppState& state() const { return state_; }
    GameCatalogue& catalogue() { return catalogue_; }
    const GameCatalogue& catalogue() const { return catalogue_; }
    SaveFile& save() { return save_; }
    const SaveFile& save() const { return save_; }

    using Listener = std::function<void(const EditChange&)>;
    // Answers a token for removeListener.
    int addListener(Listener listener);
    void removeListener(int token);

    // ReadSaveFile / ParseSave; an accepted save is told as Everything.
    int open(const std::string& path);
    int parse(std::span<const unsigned char> image);

    // Header words (the basic page). Each word of block that differs from the header
    // is written into it; a word the header refuses (past its end) is left as it was.
    // Answers how many words were written.
    int storeHeaderWords(std::span<const unsigned char> block);
    // A rule of the basic page run on a copy of the header, whose changed words are
    // then stored; false when the header refused one of them (the rules never touch
    // the table directory, so only a damaged header refuses).
    bool editHeader(const std::function<void(std::span<unsigned char>)>& rule);
    bool setHeaderWord(std::size_t offset, std::int32_t value);

    // Goods: every quantity first, then one ApplyItemCounts (its result).
    int setGoodsQuantities(std::span<const GoodsQuantity> quantities);
    int setGoodsQuantity(int entry, std::int64_t quantity);

    // Items (rows of the equipment list). AddItem's result for addItem.
    int addItem(const CItem& record);
    // The item dialog's OK: the record, and a new kind carried to its references.
    void replaceItem(int row, const CItem& record);
    // The same for a row of table 1, which may be goods as well as equipment.
    void replaceTableItem(int tableRow, const CItem& record);
    // The equipment items at those rows go, with their references and bag slots;
    // answers how many went.
    int removeItems(std::vector<int> rows);
    // The attribute slots of source onto the item at row.
    void pasteAttributes(int row, const CItem& source);

    // Souls (rows of table 4). addSoul answers false when the table is full.
    bool addSoul(const SoulEntry& soul);
    void setSoul(int row, const SoulEntry& soul);
    void setSoulValue(int row, std::int32_t value);
    // Answers how many rows went.
    int removeSouls(std::vector<int> rows);

  private:
    bool hasRow(int table, int row) const;
    void tell(const EditChange& change);
    void tellWholeList(EditPart part, bool saveChanged = true);
    // Writes record over the table-1 row; true when its kind changed, after which
    // the references carry the new kind and the lists are rebuilt.
    bool writeItem(int tableRow, const CItem& record);

    AppState state_;
    GameCatalogue catalogue_;
    SaveFile save_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextToken_ = 1;
};
