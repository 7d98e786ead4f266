// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "edit/byte_ranges.h"
#include "edit/json_writer.h"
#include "edit/save_diff.h"
#include "edit/save_views.h"
#include "save/binary_access.h"
#include "save/save_derived.h"
#include "save/save_stream.h"
#include "save/save_summary.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/commands.h"
#include "tools/cli/diff_text.h"

// diff reads the two saves side by side, each through its stream's small buffer:
// records are compared as they pass, and what waits for a later record is only
// what has not found its counterpart yet.
namespace cli_commands {
namespace {

using Json = DumpJson;
using Piece = SaveStream::Piece;

// The changes as they are found, to the document or to lines.
class DiffOut {
  public:
    // The sink diff writes to: begin opens a part, entry adds one change to it, and end closes it.
    virtual ~DiffOut() = default;
    virtual void begin(const char* part) = 0;
    virtual void entry(const char* part, const Json& entry) = 0;
    virtual void end() = 0;
};

// The constructor opens the top-level object and writes the variant. Each part becomes a key with
// an array of entries, and close must be called after the last part to end the object.
class JsonOut final : public DiffOut {
  public:
    JsonOut(std::ostream& out, const std::string& variant) : json_(out) {
        json_.beginObject();
        json_.member("variant", variant);
    }
    void begin(const char* part) override {
        json_.key(part);
        json_.beginArray();
    }
    // The part name is not needed here, because begin already wrote it as the array's key.
    void entry(const char*, const Json& entry) override { json_.value(entry); }
    void end() override { json_.end(); }
    void close() { json_.end(); }

  private:
    JsonWriter json_;
};

// Only entries print anything, one per entry through printDiffEntry, so parts without entries
// leave no trace in the text.
class TextOut final : public DiffOut {
  public:
    explicit TextOut(std::ostream& out) : out_(out) {}
    void begin(const char*) override {}
    void entry(const char* part, const Json& entry) override { printDiffEntry(part, entry, out_); }
    void end() override {}

  private:
    std::ostream& out_;
};

// The part being written, and how many entries each part has had.
class Parts {
  public:
    explicit Parts(DiffOut& out) : out_(out) {}

    // Remembers the part so that later entries are counted and labelled under it.
    void begin(const char* part) {
        part_ = part;
        out_.begin(part);
    }
    void entry(const Json& entry) {
        // A part is counted only once it gets an entry, so a part begun with no entries does not
        // show in any().
        ++counts_[part_];
        out_.entry(part_.c_str(), entry);
    }
    void entries(const Json& list) {
        for (const Json& entry : list) this->entry(entry);
    }
    void end() { out_.end(); }
    // A whole part at once.
    void whole(const char* part, const Json& list) {
        begin(part);
        entries(list);
        end();
    }
    // Used to decide whether a list already shows a table's changes, in which case its bytes are
    // left out.
    bool any(const std::string& part) const { return counts_.contains(part); }
    // True when some part had at least one entry; diff uses this to choose kDiffers.
    bool anyAtAll() const { return !counts_.empty(); }

  private:
    DiffOut& out_;
    std::string part_;
    std::map<std::string, int> counts_;
};

// How many times each item id has come before on one side: the occurrence that
// matches an item with its counterpart, as dump_keys keys items. Dense ids take
// a bit each, in pages made as they are needed.
class Occurrences {
  public:
    // Returns how many times id came before and records this one. For an id in [0, 2^23), the
    // first time only sets its page bit and returns 0. The second time goes to others_, gets 0 and
    // adds 1, returning 1, and the third returns 2. Other ids use others_ alone, starting at 0.
    int next(std::int32_t id) {
        if (id >= 0 && id < kDenseIds) {
            // Page id/65536 holds 1024 words. For id 70000 that is page 1, bit 4464, which is word
            // 69, bit 48.
            auto& page = pages_[static_cast<std::size_t>(id) / kPageIds];
            if (!page) page = std::make_unique<std::array<std::uint64_t, kPageIds / 64>>();
            const std::size_t bit = static_cast<std::size_t>(id) % kPageIds;
            std::uint64_t& word = (*page)[bit / 64];
            const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
            if ((word & mask) == 0) {
                word |= mask;
                return 0;
            }
        }
        // others_ counts only the repeats of dense ids, so the 1 added here counts the first
        // occurrence, which only the bit recorded.
        return others_[id]++ + (id >= 0 && id < kDenseIds ? 1 : 0);
    }

  private:
    // 2^23 dense ids in pages of 2^16 give 128 pages, each made only when an id in its range first
    // appears.
    static constexpr std::int32_t kDenseIds = std::int32_t{1} << 23;
    static constexpr std::int32_t kPageIds = std::int32_t{1} << 16;
    std::array<std::unique_ptr<std::array<std::uint64_t, kPageIds / 64>>, kDenseIds / kPageIds>
        pages_;
    std::unordered_map<std::int32_t, int> others_;  // ids past the pages, and repeats
};

struct ItemKey {
    std::int32_t id;
    int occurrence;
    bool operator==(const ItemKey&) const = default;
};
struct ItemKeyHash {
    std::size_t operator()(const ItemKey& key) const {
        // The id moves up 20 bits, so occurrences below 2^20 never overlap its bits before
        // hashing.
        return std::hash<std::int64_t>()((std::int64_t{key.id} << 20) ^ key.occurrence);
    }
};

// The equipment items of both saves matched by id and occurrence, as the diff of
// two dumps matches them: a's items in a's order, each changed or removed, then
// b's items that a does not have, in b's order. An item waits only until its
// counterpart has come, and a change found waits for the items of a before it.
class ItemMatcher {
  public:
    ItemMatcher(Parts& parts, const GameCatalogue& catalogueA, const GameCatalogue& catalogueB)
        : parts_(parts), catalogueA_(catalogueA), catalogueB_(catalogueB) {}

    // Looks up the counterpart of this item's key among b's waiting items. If it is there, it is
    // taken out of b and the item is queued with its change. Otherwise the item waits, keyed to
    // its place in a's order. flush then writes any settled start of the queue.
    void takeA(int row, const CItem& item) {
        const ItemKey key{item.id, occurrencesA_.next(item.id)};
        const auto found = waitingB_.find(key);
        if (found != waitingB_.end()) {
            const Held b = orderB_.at(found->second);
            orderB_.erase(found->second);
            waitingB_.erase(found);
            queueA_.push_back({{row, item}, true, changeOf({row, item}, b)});
        } else {
            // A place in a's order is firstA_ plus the queue length; subtracting firstA_ later
            // gives the queue index, even after items have been popped from the front.
            waitingA_.emplace(key, firstA_ + queueA_.size());
            queueA_.push_back({{row, item}, false, {}});
        }
        flush();
    }

    // With no a waiting for this key, the b item is held under a running number, so that finish
    // adds the unmatched ones in b's order. Otherwise the waiting a item is settled, and the queue
    // may flush.
    void takeB(int row, const CItem& item) {
        const ItemKey key{item.id, occurrencesB_.next(item.id)};
        const auto found = waitingA_.find(key);
        if (found == waitingA_.end()) {
            waitingB_.emplace(key, nextB_);
            orderB_.emplace(nextB_++, Held{row, item});
            return;
        }
        // Converts the place in a's order back to an index into queueA_.
        Waiting& a = queueA_[found->second - firstA_];
        a.matched = true;
        a.change = changeOf(a.item, {row, item});
        waitingA_.erase(found);
        flush();
    }

    // After both tables: what is left of a was removed, what is left of b added.
    void finish() {
        for (const Waiting& a : queueA_) {
            if (a.matched) {
                parts_.entries(a.change);
            } else {
                parts_.entries(diff_parts::part("items", listOf(a.item, catalogueA_), kNone));
            }
        }
        queueA_.clear();
        waitingA_.clear();
        for (const auto& [order, b] : orderB_)
            parts_.entries(diff_parts::part("items", kNone, listOf(b, catalogueB_)));
        orderB_.clear();
        waitingB_.clear();
    }

    // Whether a change of items is known already.
    bool shown() const { return parts_.any("items") || changesWaiting_; }

  private:
    // An item record together with its row in its own save.
    struct Held {
        int row;
        CItem item;
    };
    struct Waiting {
        Held item;
        bool matched;
        Json change;  // the entries a matched item gives (none or one)
    };

    // Wraps one item in the same items-list shape dump gives, so diff_parts::part compares it just
    // as it compares two dumps.
    Json listOf(const Held& held, const GameCatalogue& catalogue) const {
        return {{"items", Json::array({dump_parts::item(held.row, held.item, catalogue)})}};
    }

    Json changeOf(const Held& a, const Held& b) {
        // The same record names the same with the same lists.
        if (a.item == b.item) return Json::array();
        Json change = diff_parts::part("items", listOf(a, catalogueA_), listOf(b, catalogueB_));
        // A change that is not empty makes shown() true at once, even while the change waits in
        // the queue, so the item table's bytes are not reported as well.
        if (!change.empty()) changesWaiting_ = true;
        return change;
    }

    // The items of a that are settled, up to the first still waiting.
    void flush() {
        // Only a settled front is written. An unmatched a item at the front holds back every later
        // one until its counterpart comes or finish runs.
        while (!queueA_.empty() && queueA_.front().matched) {
            parts_.entries(queueA_.front().change);
            queueA_.pop_front();
            ++firstA_;
        }
    }

    // The empty side of a removal or an addition.
    inline static const Json kNone = {{"items", Json::array()}};
    Parts& parts_;
    const GameCatalogue& catalogueA_;
    const GameCatalogue& catalogueB_;
    Occurrences occurrencesA_;
    Occurrences occurrencesB_;
    std::deque<Waiting> queueA_;  // from the first of a not yet written on
    std::size_t firstA_ = 0;      // the place in a's order of queueA_'s front
    std::unordered_map<ItemKey, std::size_t, ItemKeyHash> waitingA_;  // to its place
    std::unordered_map<ItemKey, std::size_t, ItemKeyHash> waitingB_;  // to its place in b
    // Keyed by arrival number, so iterating it gives b's waiting items in the order b had them.
    std::map<std::size_t, Held> orderB_;                              // b's waiting, in order
    std::size_t nextB_ = 0;
    bool changesWaiting_ = false;
};

// One save read piece by piece, block after block.
class Side {
  public:
    Side(CliSession& session, SaveStream& stream) : session_(session), stream_(stream) {}

    // The next piece of block, or nullptr once the block has passed.
    const Piece* next(int block) {
        // Keeps at most one piece in hand. A held piece of an earlier block is dropped and the
        // next one is read. A piece of a later block stays held, and nullptr is returned, so the
        // call for that block gets it. Once the stream ends, every call returns nullptr.
        for (;;) {
            if (!held_ && !ended_) {
                if (stream_.next(piece_)) {
                    held_ = true;
                } else {
                    ended_ = true;
                }
            }
            if (!held_ || piece_.block > block) return nullptr;
            held_ = false;
            if (piece_.block == block) return &piece_;
        }
    }

    CliSession& session() { return session_; }
    SaveStream& stream() { return stream_; }
    SaveSummary& summary() { return summary_; }

  private:
    CliSession& session_;
    SaveStream& stream_;
    // Built from session_, which is declared earlier and so is set up before this member.
    SaveSummary summary_{&session_.catalogue()};
    Piece piece_;
    bool held_ = false;
    bool ended_ = false;
};

// The number of whole records in the piece; an absent piece counts as 0.
int rowsIn(const Piece* piece, std::size_t size) {
    return piece != nullptr ? static_cast<int>(piece->bytes.size() / size) : 0;
}

// local is a record index within this piece, not a row of the save; the row is the piece's
// firstRow plus local.
template <class Record>
Record recordAt(const Piece& piece, int local) {
    return binary::decodeRecord<Record>(piece.bytes,
                                        static_cast<std::size_t>(local) * sizeof(Record));
}

// The named lists of the header, as dump gives them.
Json headerDocument(Side& side) {
    // Builds the header lists dump gives, plus tableCounts, which are taken from the stream's
    // count for every table.
    const std::span<const unsigned char> header = side.stream().header();
    const BasicPageLogic logic = side.session().pageLogic(side.stream());
    const AppState& state = side.session().state();
    Json tableCounts = Json::array();
    for (int t = 0; t < layout::kTableCount; ++t) tableCounts.push_back(side.stream().count(t));
    return {{"basic", dump_parts::basicValues(logic, header)},
            {"difficulty", dump_parts::difficulty(logic, header, state)},
            {"skills", dump_parts::skills(logic, header)},
            {"equipSkills", dump_parts::equipSkills(logic, header)},
            {"tableCounts", std::move(tableCounts)}};
}

// Goes through the catalogue's items in catalogue order, keeping those listedAsGoods, with each
// count looked up by item id in the side's summary. It therefore reflects only the table pieces
// the summary has taken so far.
Json goodsDocument(Side& side) {
    const GameCatalogue& catalogue = side.session().catalogue();
    const ItemCountTable& counts = side.summary().counts();
    Json goods = Json::array();
    for (int row = 0; row < catalogue.count(kKindItem); ++row) {
        const ItemData& item = catalogue.item(row);
        if (SaveDerived::listedAsGoods(item))
            goods.push_back(
                dump_parts::goods(counts[static_cast<std::size_t>(item.id)], catalogue));
    }
    return {{"goods", std::move(goods)}};
}

// Both saves, side by side: the lists in the document's order, then the bytes
// no list accounts for. false when a save could not be read to its end.
bool compare(Side& a, Side& b, Parts& parts) {
    // Header lists come first, each written as a whole part.
    const Json headerA = headerDocument(a);
    const Json headerB = headerDocument(b);
    for (const char* part : {"basic", "difficulty", "skills", "equipSkills"})
        parts.whole(part, diff_parts::part(part, headerA, headerB));

    const GameCatalogue& catalogueA = a.session().catalogue();
    const GameCatalogue& catalogueB = b.session().catalogue();
    ItemMatcher items(parts, catalogueA, catalogueB);
    // Byte ranges of each table are kept until the end, since whether a list shows a table is
    // known only once all lists are done.
    std::array<std::vector<byte_ranges::Range>, layout::kTableCount> tableRanges;
    byte_ranges::Collector trailing(diff_parts::kTrailingBlock);

    // Blocks are visited in order, with the trailing block last. The items and souls parts are
    // opened here and closed after their block, so matched entries can be written while the block
    // streams.
    for (int block = 0; block <= SaveStream::kTrailingBlock; ++block) {
        if (block == layout::kItemTable) parts.begin("items");
        if (block == layout::kSoulTable) parts.begin("souls");
        const bool table = block < layout::kTableCount;
        byte_ranges::Collector ranges(table ? diff_parts::tableBlock(block) : std::string());
        // Pieces of the current block are taken from both saves in step until both have none left;
        // one side can run out before the other.
        for (;;) {
            const Piece* pa = a.next(block);
            const Piece* pb = b.next(block);
            if (pa == nullptr && pb == nullptr) break;
            if (!table) {
                // Trailing bytes compare against an empty span for the side that has no piece.
                const Piece& piece = pa != nullptr ? *pa : *pb;
                trailing.compare(piece.offset,
                                 pa != nullptr ? pa->bytes : std::span<const unsigned char>(),
                                 pb != nullptr ? pb->bytes : std::span<const unsigned char>());
                continue;
            }
            // Every table piece goes into each side's summary, so stackable() and the goods counts
            // are ready by the time they are used.
            if (pa != nullptr) a.summary().take(*pa);
            if (pb != nullptr) b.summary().take(*pb);
            const std::size_t size = layout::kRecordSize[static_cast<std::size_t>(block)];
            const Piece& piece = pa != nullptr ? *pa : *pb;
            const int firstRow = piece.firstRow();
            const int rowsA = rowsIn(pa, size);
            const int rowsB = rowsIn(pb, size);
            // Bytes are compared only for rows present on both sides.
            const int both = std::min(rowsA, rowsB);
            // Bytes only while no list shows the table's changes yet.
            const bool shown = block == layout::kSoulTable ? parts.any("souls")
                               : block == layout::kItemTable || block == layout::kItemRefTable
                                   ? items.shown()
                                   : false;
            // both > 0 means both pieces are present.
            if (both > 0 && !shown) {
                ranges.compare(piece.offset, pa->bytes.first(static_cast<std::size_t>(both) * size),
                               pb->bytes.first(static_cast<std::size_t>(both) * size));
            }
            // The two sides' rows are interleaved, a before b at each position. Each side judges
            // stackable kinds by its own summary and leaves them out, since goods are compared as
            // counts.
            if (block == layout::kItemTable) {
                for (int r = 0; r < std::max(rowsA, rowsB); ++r) {
                    if (r < rowsA) {
                        const CItem item = recordAt<CItem>(*pa, r);
                        if (!a.summary().stackable(item.kind)) items.takeA(firstRow + r, item);
                    }
                    if (r < rowsB) {
                        const CItem item = recordAt<CItem>(*pb, r);
                        if (!b.summary().stackable(item.kind)) items.takeB(firstRow + r, item);
                    }
                }
            } else if (block == layout::kSoulTable) {
                // Souls are matched by position, not by id: equal records at the same row are
                // skipped, and a row one side lacks gives an empty list on that side.
                for (int r = 0; r < std::max(rowsA, rowsB); ++r) {
                    const int row = firstRow + r;
                    const auto listOf = [&](const Piece* p, int rows,
                                            const GameCatalogue& catalogue) {
                        Json list = Json::array();
                        if (r < rows)
                            list.push_back(
                                dump_parts::soul(row, recordAt<SoulEntry>(*p, r), catalogue));
                        return Json{{"souls", std::move(list)}};
                    };
                    if (r < both && recordAt<SoulEntry>(*pa, r) == recordAt<SoulEntry>(*pb, r))
                        continue;
                    parts.entries(diff_parts::part("souls", listOf(pa, rowsA, catalogueA),
                                                   listOf(pb, rowsB, catalogueB)));
                }
            }
        }
        // Taken for every table block, even a shown one, which is filtered out later.
        if (table) tableRanges[static_cast<std::size_t>(block)] = ranges.take();
        if (block == layout::kItemTable) {
            items.finish();
            parts.end();
        } else if (block == layout::kItemRefTable) {
            // Goods are compared only after the item ref table, by which point both summaries have
            // taken the item tables.
            parts.whole("goods", diff_parts::part("goods", goodsDocument(a), goodsDocument(b)));
        } else if (block == layout::kSoulTable) {
            parts.end();
        }
    }
    // If either stream stopped early, nothing more is written, and diff reports the failure.
    if (a.stream().result() != 1 || b.stream().result() != 1) return false;

    parts.whole("tableCounts", diff_parts::part("tableCounts", headerA, headerB));
    // Records which lists have entries, so the bytes those lists account for are not reported
    // twice.
    const diff_parts::Shown shown{parts.any("skills"), parts.any("equipSkills"), parts.any("items"),
                                  parts.any("goods"), parts.any("souls")};
    byte_ranges::Collector header(diff_parts::kHeaderBlock);
    // The header bytes are compared except for those coveredHeader marks as accounted for, judged
    // by a's shifts, a's skill capacity, the lists shown and a's basic values.
    header.compare(0, a.stream().header(), b.stream().header(),
                   diff_parts::coveredHeader(a.stream().shifts(),
                                             a.session().pageLogic(a.stream()).skillCapacity(),
                                             shown, headerA["basic"]));
    // The bytes part comes last: header ranges, then ranges of tables no list shows, then trailing
    // ranges.
    parts.begin("bytes");
    for (const byte_ranges::Range& range : header.take())
        parts.entry(diff_parts::bytesEntry(range));
    for (int t = 0; t < layout::kTableCount; ++t) {
        if (diff_parts::tableShown(shown, t)) continue;
        for (const byte_ranges::Range& range : tableRanges[static_cast<std::size_t>(t)])
            parts.entry(diff_parts::bytesEntry(range));
    }
    for (const byte_ranges::Range& range : trailing.take())
        parts.entry(diff_parts::bytesEntry(range));
    parts.end();
    return true;
}

}  // namespace

// Each save gets its own session and stream. Saves of different variants are refused before any
// reading, with exit code kUsage.
int diff(const CliOptions& options, const CliFiles& files, const std::string& other, bool json,
         std::ostream& out, std::ostream& err) {
    CliSession sessionA(options);
    SaveStream streamA(sessionA.state().saveTypeSetting, files.save);
    if (!sessionA.openStream(streamA, err)) return cli_exit::kFile;
    CliSession sessionB(options);
    SaveStream streamB(sessionB.state().saveTypeSetting, other);
    if (!sessionB.openStream(streamB, err)) return cli_exit::kFile;
    if (streamA.variant() != streamB.variant()) {
        reportError(err, other,
                    "a save of " + save_views::variantName(streamB.variant()) + ", but " +
                        cli_messages::printable(files.save) + " is one of " +
                        save_views::variantName(streamA.variant()) + "; " +
                        cli_texts::kOtherVariant);
        return cli_exit::kUsage;
    }
    Side a(sessionA, streamA);
    Side b(sessionB, streamB);
    std::unique_ptr<DiffOut> to;
    // Kept so that the JSON object can be closed after compare; it stays null in text mode.
    JsonOut* document = nullptr;
    if (json) {
        auto writer = std::make_unique<JsonOut>(out, save_views::variantName(streamA.variant()));
        document = writer.get();
        to = std::move(writer);
    } else {
        to = std::make_unique<TextOut>(out);
    }
    Parts parts(*to);
    // Output already written stays as it is; each stream that failed is reported, and the exit
    // code is kFile.
    if (!compare(a, b, parts)) {
        if (streamA.result() != 1) sessionA.reportStreamFailure(streamA, err);
        if (streamB.result() != 1) sessionB.reportStreamFailure(streamB, err);
        return cli_exit::kFile;
    }
    if (document != nullptr) {
        document->close();
        out << '\n';
    }
    // kDiffers when any part got an entry, otherwise kOk.
    return parts.anyAtAll() ? cli_exit::kDiffers : cli_exit::kOk;
}

}  // namespace cli_commands
