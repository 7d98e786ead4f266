// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/basic_page_logic.h"
#include "edit/json_writer.h"
#include "edit/list_texts.h"
#include "edit/save_dump.h"
#include "edit/save_views.h"
#include "res/ids.h"
#include "res/strings.h"
#include "res/view_layout.h"
#include "save/binary_access.h"
#include "save/save_derived.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "save/save_summary.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/commands.h"

// dump passes the save through the stream's small buffer and writes each record
// as it passes. The text shows the window's four pages as tab-separated tables: the
// page's title, a line of the list's column titles, then its rows as the cells read.
namespace cli_commands {
namespace {

using Json = DumpJson;
using Piece = SaveStream::Piece;

// Each record of a piece of a table with its row.
template <class Record, class Take>
void forEachOf(const Piece& piece, Take take) {
    // Rows are numbered across the whole table: take gets firstRow() plus the record's index
    // inside the piece, so if the piece starts at row 12, its third record (local 2) arrives as
    // row 14.
    const int first = piece.firstRow();
    // The piece's bytes are cut in steps of sizeof(Record), so Record's size sets where each
    // record starts, and each record is decoded from offset 0 of its own span.
    binary::forEachRecord(piece.bytes, sizeof(Record), [&](int local, const unsigned char* bytes) {
        take(first + local, binary::decodeRecord<Record>(
                                std::span<const unsigned char>(bytes, sizeof(Record)), 0));
    });
}

// The pieces of one pass, with a call as each block ends (also a block without
// records), in file order.
template <class OnPiece, class OnBlockEnd>
void walk(SaveStream& stream, OnPiece onPiece, OnBlockEnd onBlockEnd) {
    // endThrough(b) calls onBlockEnd for every block after the last one ended, up to b, so blocks
    // that sent no pieces still get their call. Say ended is 0 and a piece of block 3 arrives:
    // endThrough(2) calls onBlockEnd(1) and then onBlockEnd(2) before the piece is handed on.
    int ended = SaveStream::kHeaderBlock;
    const auto endThrough = [&](int block) {
        while (ended < block) onBlockEnd(++ended);
    };
    Piece piece;
    while (stream.next(piece)) {
        // Only blocks before the piece's own block are ended, because more pieces of the same
        // block may follow. A block ends once a piece of a later block arrives or the pass is
        // through.
        endThrough(piece.block - 1);
        onPiece(piece);
    }
    // Only a pass that read to its end (result 1) ends the remaining blocks up to the trailing
    // one. After a failed read, the end handlers of later blocks never run, so the output stops
    // where the read stopped.
    if (stream.result() == 1) endThrough(SaveStream::kTrailingBlock);
}

dump_parts::Measure measureOf(const SaveStream& stream) {
    // The per-table counts start empty and are filled from the stream's count for each table
    // below.
    dump_parts::Measure measure{stream.variant(), {}, stream.trailingLength()};
    for (int t = 0; t < layout::kTableCount; ++t)
        measure.counts[static_cast<std::size_t>(t)] = stream.count(t);
    return measure;
}

// The goods list's entries, in catalogue order, with the quantities counted.
template <class Take>
void forEachGoods(const GameCatalogue& catalogue, const ItemCountTable& counts, Take take) {
    // The walk goes over the catalogue's item rows, not the save's records. Every item
    // listedAsGoods gives one entry with whatever counts holds at its id, in catalogue order.
    for (int row = 0; row < catalogue.count(kKindItem); ++row) {
        const ItemData& item = catalogue.item(row);
        if (SaveDerived::listedAsGoods(item)) take(counts[static_cast<std::size_t>(item.id)]);
    }
}

// ---- text ---------------------------------------------------------------------------

class TableWriter {
  public:
    // Only references are held, so out and state must outlive the writer.
    TableWriter(std::ostream& out, const AppState& state) : out_(out), state_(state) {}

    // The title goes through scriptText and is written alone in brackets on its own line.
    void page(const char* title) { out_ << '[' << scriptText(state_, title) << "]\n"; }

    template <class Columns>
    void titles(const Columns& columns) {
        std::vector<std::string> cells;
        cells.reserve(std::size(columns));
        // Each column title is looked up through scriptText and written as an ordinary row, so
        // trailing empty titles are dropped like any cells.
        for (const auto& column : columns) cells.push_back(scriptText(state_, column.title));
        row(cells);
    }

    // Trailing empty cells are left off, as the list shows nothing there.
    void row(const std::vector<std::string>& cells) {
        // For cells {"a", "", "b", ""}, used ends at 3 and the line is "a", tab, tab, "b": inner
        // empty cells keep their tab so later cells stay under their titles. If every cell is
        // empty, only the newline is written.
        std::size_t used = cells.size();
        while (used > 0 && cells[used - 1].empty()) --used;
        for (std::size_t i = 0; i < used; ++i) out_ << (i > 0 ? "\t" : "") << cells[i];
        out_ << '\n';
    }

  private:
    std::ostream& out_;
    const AppState& state_;
};

std::string number(const std::optional<std::int32_t>& value) {
    // A missing value becomes an empty cell, which row() then drops when it is trailing.
    return value ? std::to_string(*value) : std::string();
}

// Reads only the header, so it runs before the walk. It writes three tables under one page title:
// the values with the difficulty as their last row, then the skills, then the equipment skills,
// each table headed by its own column titles.
void basicPage(const CliSession& session, const SaveStream& stream, TableWriter& table) {
    const std::span<const unsigned char> header = stream.header();
    const BasicPageLogic logic = session.pageLogic(stream);

    table.page(strings::kTabBasic);
    table.titles(view_layout::kValueListColumns);
    for (const save_views::BasicValue& value : save_views::basicValues(logic, header))
        table.row({value.label, std::to_string(value.value)});
    const save_views::Difficulty difficulty =
        save_views::difficulty(logic, header, session.state());
    table.row({scriptText(session.state(), strings::kDifficultyLabel), difficulty.label});

    table.titles(view_layout::kSkillListColumns);
    for (const basic_page::SkillRow& skill : logic.skillRows(header)) {
        // When wordAt gives no word at an offset, number() leaves that cell empty instead of
        // writing a value.
        table.row({skill.row.label, number(binary::wordAt(header, skill.row.offset1)),
                   number(binary::wordAt(header, skill.row.offset2))});
    }

    table.titles(view_layout::kEquipSkillListColumns);
    for (const basic_page::EquipSkillRow& skill : logic.equipSkillRows(header))
        table.row({skill.name, number(skill.level), number(skill.exp)});
}

// One list page: its title and column titles, then a row per record given.
class ListPage {
  public:
    // The constructor writes the page title and the column-title row at once, so emplacing a
    // ListPage is what starts the page in the output. The column titles are written as columnsOf
    // gave them.
    ListPage(TableWriter& table, const AppState& state, const char* title, int listId)
        : table_(table), columns_(list_texts::columnsOf(listId, state)) {
        table.page(title);
        for (const list_texts::ColumnSpec& column : columns_) cells_.push_back(column.title);
        table.row(cells_);
    }

    // A row whose cells cell(column) gives.
    template <class Cell>
    void row(Cell cell) {
        // cells_ has one slot per column and is reused for every row: each slot is overwritten
        // from cell(c) before the row is written.
        for (std::size_t c = 0; c < columns_.size(); ++c) cells_[c] = cell(static_cast<int>(c));
        table_.row(cells_);
    }

  private:
    TableWriter& table_;
    std::vector<list_texts::ColumnSpec> columns_;
    std::vector<std::string> cells_;
};

int dumpText(const CliSession& session, SaveStream& stream, std::ostream& out) {
    const GameCatalogue& catalogue = session.catalogue();
    TableWriter table(out, session.state());
    SaveSummary summary(&session.catalogue());
    // The page stays empty until a block-end handler starts it. Item and soul pieces write through
    // it, so a page must already be emplaced when their pieces arrive.
    std::optional<ListPage> page;
    basicPage(session, stream, table);
    walk(
        stream,
        [&](const Piece& piece) {
            // summary sees every piece, including the ones no page shows, so its goods counts are
            // complete when the consumables page is written.
            summary.take(piece);
            if (piece.block == layout::kItemTable) {
                forEachOf<CItem>(piece, [&](int, const CItem& item) {
                    // Stackable items get no row here; they appear on the consumables page from
                    // summary's counts.
                    if (summary.stackable(item.kind)) return;
                    page->row(
                        [&](int c) { return list_texts::itemRecordCell(item, catalogue, c); });
                });
            } else if (piece.block == layout::kSoulTable) {
                forEachOf<SoulEntry>(piece, [&](int, const SoulEntry& soul) {
                    page->row(
                        [&](int c) { return list_texts::soulRecordCell(soul, catalogue, c); });
                });
            }
        },
        [&](int ended) {
            // Each page starts once the records before it have passed.
            if (ended == layout::kTable0) {
                // Items page, opened when table0's block ends.
                page.emplace(table, session.state(), strings::kTabItems, ids::kItemList);
            } else if (ended == layout::kItemRefTable) {
                // At the end of the item-ref table, the consumables page is written whole from the
                // counts gathered so far. The next emplace then replaces it with the souls page,
                // which receives the soul records that follow.
                page.emplace(table, session.state(), strings::kTabConsumables,
                             ids::kConsumableList);
                forEachGoods(catalogue, summary.counts(), [&](const ItemCount& entry) {
                    page->row([&](int c) { return list_texts::goodsCell(entry, catalogue, c); });
                });
                page.emplace(table, session.state(), strings::kTabSouls, ids::kSoulList);
            }
        });
    // Only a pass read through to its end answers kOk; otherwise the text stops short and kFile is
    // answered.
    return stream.result() == 1 ? cli_exit::kOk : cli_exit::kFile;
}

// ---- JSON -----------------------------------------------------------------------------

// The tables the document shows after souls (itemRefs, table0, table2): each one
// small enough is kept from the first pass, the others are read again.
class LaterTables {
  public:
    // Kept bytes of all tables together; a larger table is read again.
    static constexpr std::size_t kKeptBytes = SaveStream::kPieceBytes;

    // The three tables are sorted smallest first; the sort is stable, so equal sizes keep the
    // listed order. Each table is kept whole while it fits the budget that is left. With sizes
    // 100, 300 and 5000 and a budget of 4096, the first two are kept with 3696 left, and the third
    // is read again.
    LaterTables(const CliSession& session, const SaveStream& first)
        : session_(session), first_(first) {
        std::vector<int> tables{layout::kTable0, layout::kTable2, layout::kItemRefTable};
        std::stable_sort(tables.begin(), tables.end(),
                         [&](int a, int b) { return bytesOf(a) < bytesOf(b); });
        std::size_t left = kKeptBytes;
        for (const int t : tables) {
            // Because the sizes ascend, once one table does not fit, none after it can fit either,
            // so the loop stops there.
            if (bytesOf(t) > left) break;
            left -= bytesOf(t);
            // An engaged but empty vector marks the table as kept; take() fills it during the
            // first pass.
            kept_[static_cast<std::size_t>(t)].emplace();
        }
    }

    // During the first pass.
    void take(const Piece& piece) {
        // Pieces of blocks outside the table indices are ignored.
        if (piece.block < 0 || piece.block >= layout::kTableCount) return;
        auto& kept = kept_[static_cast<std::size_t>(piece.block)];
        // Bytes are appended in arrival order, so a kept table holds its records end to end as in
        // the file.
        if (kept) kept->insert(kept->end(), piece.bytes.begin(), piece.bytes.end());
    }

    // The records of table t to record(row, bytes), in order. false when the file
    // could not be read again as it was (the error line is told).
    template <class Take>
    bool table(int t, Take take, std::ostream& err) {
        // The stride comes from the layout's record size, and spans are handed out undecoded for
        // the caller to decode.
        const std::size_t size = layout::kRecordSize[static_cast<std::size_t>(t)];
        const auto pieceOf = [&](const Piece& piece) {
            const int first = piece.firstRow();
            binary::forEachRecord(piece.bytes, size, [&](int local, const unsigned char* bytes) {
                take(first + local, std::span<const unsigned char>(bytes, size));
            });
        };
        if (const auto& kept = kept_[static_cast<std::size_t>(t)]) {
            // A kept table is handed over as a single piece of table t, so its records are
            // numbered in one run.
            pieceOf({t, 0, *kept});
            return true;
        }
        // A pass goes on while the table has not gone by; otherwise the next one starts.
        if (!held_ || held_->block > t) again_.reset();
        if (!again_ && !reopen(err)) return false;
        for (;;) {
            Piece piece;
            // A held piece has already been read from the pass, so it is used before the stream is
            // asked for the next one.
            if (held_) {
                piece = *held_;
                held_.reset();
            } else if (!again_->next(piece)) {
                // A pass that reached its end has handed over all of t's records, or found none. A
                // read that failed on this second pass is reported as the file having changed.
                if (again_->result() == 1) return true;
                return changed(err);
            }
            // The first piece past t ends the table. It is kept in held_ so the next call, for a
            // later table, does not lose it.
            if (piece.block > t) {
                held_ = piece;
                return true;
            }
            // Pieces of blocks before t are read and skipped.
            if (piece.block == t) pieceOf(piece);
        }
    }

  private:
    std::size_t bytesOf(int t) const {
        // Sizes come from the first pass's record counts times the layout record size.
        return static_cast<std::size_t>(first_.count(t)) *
               layout::kRecordSize[static_cast<std::size_t>(t)];
    }

    // Another pass over the same file: it must still be the one the first pass read.
    bool reopen(std::ostream& err) {
        // The pass is opened on the same path with the same save-type setting. Any held piece
        // belonged to the old pass and is dropped.
        again_.emplace(session_.state().saveTypeSetting, first_.path());
        held_.reset();
        // The new pass must open, carry the same stamp the first pass read, and have a header
        // equal byte for byte; otherwise it counts as a changed file.
        if (again_->open() != 1 || again_->openStamp() != first_.readStamp() ||
            !std::ranges::equal(again_->header(), first_.header()))
            return changed(err);
        return true;
    }

    bool changed(std::ostream& err) const {
        // Always false, so callers can return it straight away.
        reportError(err, first_.path(), cli_texts::kChangedWhileRead);
        return false;
    }

    const CliSession& session_;
    const SaveStream& first_;
    // One slot per table; a slot left empty means that table is read again.
    std::array<std::optional<std::vector<unsigned char>>, layout::kTableCount> kept_;
    // The second pass is kept between calls, so tables asked for in order share it.
    std::optional<SaveStream> again_;
    std::optional<Piece> held_;  // of the pass again, not yet taken: past the table asked for
};

// Writes one JSON object. The opening and header-derived members come first. During the walk come
// the items array, goods and the souls array. After the walk come skillCount, itemRefs, bag and
// the two word tables, which LaterTables supplies.
int dumpJsonDocument(const CliSession& session, SaveStream& stream, const std::string& file,
                     std::ostream& out, std::ostream& err) {
    const GameCatalogue& catalogue = session.catalogue();
    const std::span<const unsigned char> header = stream.header();
    const BasicPageLogic logic = session.pageLogic(stream);
    JsonWriter json(out);
    json.beginObject();
    const Json opening = dump_parts::opening(file, measureOf(stream), header, session.state());
    // The opening's members are copied one by one, so they sit directly in the streamed object
    // instead of under a key of their own.
    for (const auto& [key, value] : opening.items()) json.member(key, value);
    json.member("difficulty", dump_parts::difficulty(logic, header, session.state()));
    json.member("basic", dump_parts::basicValues(logic, header));
    json.member("skills", dump_parts::skills(logic, header));
    json.member("equipSkills", dump_parts::equipSkills(logic, header));

    SaveSummary summary(&session.catalogue());
    // Made before the walk, so its take() sees every piece of the first pass.
    LaterTables later(session, stream);
    walk(
        stream,
        [&](const Piece& piece) {
            summary.take(piece);
            later.take(piece);
            if (piece.block == layout::kItemTable) {
                forEachOf<CItem>(piece, [&](int row, const CItem& item) {
                    // Stackable items are not listed here; they appear under goods from summary's
                    // counts.
                    if (!summary.stackable(item.kind))
                        json.value(dump_parts::item(row, item, catalogue));
                });
            } else if (piece.block == layout::kSoulTable) {
                forEachOf<SoulEntry>(piece, [&](int row, const SoulEntry& soul) {
                    json.value(dump_parts::soul(row, soul, catalogue));
                });
            }
        },
        [&](int ended) {
            // items and souls close as their tables end.
            if (ended == layout::kItemTable || ended == layout::kSoulTable) {
                // The items array opened when table0 ended and the souls array opened when the
                // item-ref table ended are each closed as their own table ends.
                json.end();
            } else if (ended == layout::kTable0) {
                json.key("items");
                json.beginArray();
            } else if (ended == layout::kItemRefTable) {
                // Goods are built whole as one value, then written as a member. The souls array
                // opens right after, ready for the soul pieces.
                Json goods = Json::array();
                forEachGoods(catalogue, summary.counts(), [&](const ItemCount& entry) {
                    goods.push_back(dump_parts::goods(entry, catalogue));
                });
                json.member("goods", goods);
                json.key("souls");
                json.beginArray();
            }
        });
    // If the first pass failed, this returns kFile here; dump then reports the stream's failure.
    if (stream.result() != 1) return cli_exit::kFile;

    json.member("skillCount", dump_parts::skillCount(logic, header));
    json.key("itemRefs");
    json.beginArray();
    // The array is opened first so each record is written straight into it as LaterTables hands it
    // over.
    const bool refs = later.table(
        layout::kItemRefTable,
        [&](int row, std::span<const unsigned char> bytes) {
            json.value(dump_parts::itemRef(row, binary::decodeRecord<ItemRef>(bytes, 0)));
        },
        err);
    // On failure, LaterTables has already written the error line to err.
    if (!refs) return cli_exit::kFile;
    json.end();
    json.member("bag", dump_parts::bag(header, stream.shifts()));
    // The key is "table" followed by the table's index. These tables are asked for after the item
    // refs, so a held piece can carry one reread pass on to the next table.
    for (const int t : {layout::kTable0, layout::kTable2}) {
        json.key("table" + std::to_string(t));
        json.beginArray();
        const bool words = later.table(
            t,
            [&](int, std::span<const unsigned char> bytes) {
                json.value(dump_parts::words(bytes));
            },
            err);
        if (!words) return cli_exit::kFile;
        json.end();
    }
    json.end();
    // A newline ends the document after its closing brace.
    out << '\n';
    return cli_exit::kOk;
}

}  // namespace

int dump(const CliOptions& options, const CliFiles& files, bool json, std::ostream& out,
         std::ostream& err) {
    CliSession session(options);
    SaveStream stream(session.state().saveTypeSetting, files.save);
    // If the save cannot be opened, kFile is answered and nothing is written to out.
    if (!session.openStream(stream, err)) return cli_exit::kFile;
    const int code = json ? dumpJsonDocument(session, stream, files.save, out, err)
                          : dumpText(session, stream, out);
    // Checked once for both forms, so a failed first pass is reported after whatever output was
    // written. This looks only at the first stream.
    if (stream.result() != 1) session.reportStreamFailure(stream, err);
    return code;
}

}  // namespace cli_commands
