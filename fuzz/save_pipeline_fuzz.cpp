// SPDX-License-Identifier: GPL-3.0-or-later
// The whole path of an opened save: parse (automatic, either forced variant, or
// without a catalogue),
// the lists built, every cell text of the three lists, the basic page read from
// and written back into the header, a quantity edit applied, and the join.
//
// Invariants that abort the run:
//   - an accepted image joins back to the same bytes before any edit;
//   - the page's exchange with nothing changed leaves the image as it was;
//   - whatever is joined after the edits parses again under the same variant and
//     joins to the same bytes (what the editor writes, it can open).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "edit/app_state.h"
#include "edit/basic_page_logic.h"
#include "edit/list_texts.h"
#include "edit/save_editor.h"
#include "res/ids.h"
#include "save/binary_access.h"
#include "save/save_file.h"
#include "save/save_layout.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "save pipeline invariant broken: %s\n", what);
    std::abort();
}

// One variant and script with its catalogue loaded once, from the lists beside
// the program; ParseSave's reload is then a no-op for inputs of that variant.
struct Context {
    std::unique_ptr<SaveEditor> editor = std::make_unique<SaveEditor>();
    AppState& state = editor->state();
    GameCatalogue& catalogue = editor->catalogue();
    const SaveFile& save = editor->save();

    Context(int variant, int script) {
        state.textScript = script;
        catalogue.load(variant, script);
    }
};

Context& contextFor(int variant, int script) {
    static Context contexts[2][2] = {{Context(0, 0), Context(0, 1)},
                                     {Context(1, 0), Context(1, 1)}};
    return contexts[variant != 0 ? 1 : 0][script != 0 ? 1 : 0];
}

// Joins into a buffer kept across runs: a fresh vector of a save's size per check
// would cost more than the checks.
bool joinsTo(const SaveFile& save, std::span<const unsigned char> image) {
    static std::vector<unsigned char> joined;
    joined.resize(save.JoinedSize());
    if (save.JoinSave(joined) != joined.size()) fail("JoinSave into a buffer is short");
    return joined.size() == image.size() &&
           (image.empty() || std::memcmp(joined.data(), image.data(), image.size()) == 0);
}

constexpr int kTextRows = 48;

std::size_t textLengths(const SaveFile& save, const GameCatalogue& catalogue,
                        const AppState& state) {
    const int lists[] = {ids::kItemList, ids::kConsumableList, ids::kSoulList};
    const int rows[] = {save.equipList().size(), save.itemList().size(),
                        save.TableCount(layout::kSoulTable)};
    std::size_t total = 0;
    for (int l = 0; l < 3; ++l) {
        const int columns = static_cast<int>(list_texts::columnsOf(lists[l], state).size());
        // Every cell of the first kTextRows rows and of the last, and one row and
        // one column past each edge, which must come back empty. A cell decodes its
        // whole record, so all rows of a long list would be most of a run, and
        // rows differ only in their bytes, not in the path they take.
        for (int r = -1; r <= rows[l]; ++r) {
            if (r >= kTextRows && r < rows[l] - 1) r = rows[l] - 1;
            for (int c = -1; c <= columns; ++c) {
                const std::string text = list_texts::cellText(lists[l], save, catalogue, r, c);
                const bool inside = r >= 0 && r < rows[l] && c >= 0 && c < columns;
                if (!inside && !text.empty()) fail("a cell outside a list has a text");
                total += text.size();
            }
        }
    }
    return total;
}

// The basic page as its dialog drives it: read the header into the page, then
// hand every value back. Nothing edited, so nothing may change.
void basicPageRoundTrip(SaveEditor& editor, std::span<const unsigned char> image) {
    const SaveFile& save = editor.save();
    const GameCatalogue& catalogue = editor.catalogue();
    const BasicPageLogic logic(catalogue, basic_page::layoutOf(save));
    const auto header = save.headerBytes();
    std::vector<unsigned char> block(header.begin(), header.end());

    std::vector<std::int32_t> offsets;
    for (const basic_page::BoundRow& row : logic.valueRows()) {
        offsets.insert(offsets.end(), {row.offset1, row.offset2, row.offset3});
    }
    for (const basic_page::SkillRow& skill : logic.skillRows(block)) {
        offsets.insert(offsets.end(),
                       {skill.row.offset1, skill.row.offset2, skill.row.offset3, skill.idOffset});
    }
    for (const std::int32_t offset : offsets) {
        if (offset < 0) continue;
        std::int32_t value = 0;
        // A bound cell shows the word and stores what it shows.
        if (binary::readInt32(block, static_cast<std::size_t>(offset), value)) {
            binary::writeInt32(block, static_cast<std::size_t>(offset), value);
        }
    }
    logic.difficultyIndex(block);
    logic.skillCount(block);
    logic.learnedSkills(block);
    logic.addRequest(block);

    // Handed back as the dialog does: only the words that differ are stored.
    editor.storeHeaderWords(block);
    if (!joinsTo(save, image)) fail("the basic page changed an unedited save");

    // The page's own stores: the difficulty box and the equip-skill rebuild.
    logic.storeDifficulty(block, logic.difficultyIndex(block));
    std::vector<basic_page::EquipSkillCells> cells;
    for (const basic_page::EquipSkillRow& row : logic.equipSkillRows(block)) {
        cells.push_back({row.id, row.level.value_or(0), row.exp.value_or(0)});
    }
    logic.storeEquipSkills(block, cells);
    editor.storeHeaderWords(block);
}

// Quantities from the input's last bytes: a count of edits, then pairs of entry
// and quantity. Small signed quantities keep each run short and still reach the
// clamp at 0.
void applyCounts(SaveEditor& editor, std::span<const unsigned char> image) {
    const SaveFile& save = editor.save();
    const int goods = save.itemList().size();
    if (goods == 0) return;
    const std::size_t n = image.size();
    const int edits = image[n - 1] % 5;
    std::vector<GoodsQuantity> quantities;
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = n - 2 - 2 * static_cast<std::size_t>(e);
        quantities.push_back({image[at] % goods, static_cast<signed char>(image[at - 1])});
    }
    const std::vector<unsigned char> before = save.JoinSave();
    const EditResult applied = editor.setGoodsQuantities(quantities);
    if (applied.outcome == EditResult::Outcome::Refused)
        fail("ApplyItemCounts refused a loaded save");
    // Only a change that does not fit is refused, and then nothing changes.
    if (!applied.ok() && save.JoinSave() != before)
        fail("a refused ApplyItemCounts changed the save");
}

void pipeline(Context& context, std::span<const unsigned char> image) {
    const SaveFile& save = context.save;
    const GameCatalogue& catalogue = context.catalogue;
    if (!joinsTo(save, image)) fail("an accepted image does not join to itself");

    textLengths(save, catalogue, context.state);
    basicPageRoundTrip(*context.editor, image);
    applyCounts(*context.editor, image);
    textLengths(save, catalogue, context.state);

    static std::vector<unsigned char> written;
    written.resize(save.JoinedSize());
    if (save.JoinSave(written) != written.size()) fail("JoinSave into a buffer is short");
    const int variant = save.variant();
    const int setting = context.state.saveTypeSetting;
    context.state.saveTypeSetting = variant;
    if (context.editor->parse(written) != 1) fail("the edited save does not open again");
    if (!joinsTo(save, written)) fail("the reopened save joins differently");
    context.state.saveTypeSetting = setting;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> image(data, size);
    if (size < 2) return 0;
    // The open mode and the script from the last bytes, which a save carries
    // untouched: one parse with a catalogue per run keeps the run short.
    const int mode = data[size - 2] % 4;
    const int script = (data[size - 1] >> 7) & 1;

    if (mode == 3) {
        // Before any lists are loaded: no catalogue, every item is equipment.
        static SaveFile bareSave;
        if (bareSave.ParseSave(image) == 1 && !joinsTo(bareSave, image))
            fail("an accepted image does not join to itself");
        return 0;
    }

    int variant = mode == 1 ? layout::kHalvet : layout::kOstrel;
    if (mode == 0) {
        // The catalogue already loaded for the variant the probe names; a wrong
        // guess would only cost a reload, and the variant is checked below.
        std::int32_t probe = 0;
        binary::readInt32(image, layout::kProbeOffset, probe);
        variant = probe > layout::kHalvetMaxProbe ? layout::kOstrel : layout::kHalvet;
    }
    Context& context = contextFor(variant, script);
    context.state.saveTypeSetting = mode == 0 ? AppState::kAutomatic : variant;
    const int result = context.editor->parse(image);
    if (result != 1) return 0;
    if (context.save.variant() != variant) fail("the save took another variant");
    if (context.catalogue.loadedVariant() != variant) fail("the catalogue is of another variant");
    pipeline(context, image);
    return 0;
}
