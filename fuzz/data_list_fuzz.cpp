// SPDX-License-Identifier: GPL-3.0-or-later
// The data-list reader on one list, and a whole catalogue load of five lists cut
// from the input, with every record, id map and entry text read back.
//
// Input: one control byte (script, variant, the reader's column count and row
// capacity), then the five lists in load order separated by kListSeparator; a
// list the input does not reach is missing on disk.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/catalogue_limits.h"
#include "catalogue/data_list_reader.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/list_files.h"
#include "fuzz/list_input.h"

namespace {

namespace limits = catalogue_limits;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "data list invariant broken: %s\n", what);
    std::abort();
}

// Only a lead byte's length class and the 10xxxxxx shape of its continuation bytes are checked:
// 0xC3 0xA9 passes as one 2-byte character, while a lone 0x80 or a lead byte cut off at the end
// fails.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

void checkText(const std::string& text) {
    if (!validUtf8(text)) fail("a decoded text is not UTF-8");
}

// A private folder shaped like the program folder, made once per process and
// removed at exit.
class ListFolder {
  public:
    ListFolder() {
        // The folder goes in /dev/shm where it exists, else /tmp, and mkdtemp makes its name
        // unique; the two subfolders are made here because writeFile creates files but no folders.
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/crvn-fuzz-lists-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) fail("cannot make the list folder");
        path_ = pattern;
        std::filesystem::create_directories(path_ + "/" + list_files::kHalvetFolder);
        std::filesystem::create_directories(path_ + "/" + list_files::kOstrelFolder);
    }
    ~ListFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

const std::string& dataRoot() {
    // A function-local static, so the folder is made on first use only and its destructor removes
    // it when the process exits.
    static const ListFolder folder;
    return folder.path();
}

void writeFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) fail("cannot write a list");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A zero count fails like -1, so the loop cannot spin without progress; O_TRUNC lets a
        // shorter list replace a longer one left from an earlier run.
        if (wrote <= 0) fail("cannot write a list");
        done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
}

void readBack(const GameCatalogue& catalogue) {
    const int soulCount = catalogue.count(kKindSoul);
    if (soulCount < 0 || soulCount > limits::kSoulCapacity) fail("soul count");
    for (int r = 0; r < soulCount; ++r) {
        const SoulData& soul = catalogue.soul(r);
        // rowOf must lead each record's id back to its own row, so two records sharing an id
        // within one table fail here.
        if (catalogue.rowOf(kKindSoul, soul.id) != r) fail("soul map");
        checkText(soul.name);
        checkText(soul.text);
        checkText(entryText(catalogue, kKindSoul, soul.id));
    }
    const int itemCount = catalogue.count(kKindItem);
    if (itemCount < 0 || itemCount > limits::kTableCapacity) fail("item count");
    for (int r = 0; r < itemCount; ++r) {
        const ItemData& item = catalogue.item(r);
        if (catalogue.rowOf(kKindItem, item.id) != r) fail("item map");
        for (const std::string* text :
             {&item.name, &item.text2, &item.text4, &item.text6, &item.text12})
            checkText(*text);
        checkText(entryText(catalogue, kKindItem, item.id));
    }
    for (const int kind : {kKindSkill, kKindEquipSkill}) {
        const int count = catalogue.count(kind);
        if (count < 0 || count > limits::kTableCapacity) fail("skill count");
        for (int r = 0; r < count; ++r) {
            const SkillData& skill =
                kind == kKindSkill ? catalogue.skill(r) : catalogue.equipSkill(r);
            if (catalogue.rowOf(kind, skill.id) != r) fail("skill map");
            checkText(skill.name);
            checkText(skill.text4);
            checkText(entryText(catalogue, kind, skill.id));
        }
    }
    const int itemSkillCount = catalogue.count(kKindItemSkill);
    if (itemSkillCount < 0 || itemSkillCount > limits::kTableCapacity) fail("item skill count");
    for (int r = 0; r < itemSkillCount; ++r) {
        const ItemSkillData& skill = catalogue.itemSkill(r);
        checkText(skill.text);
        checkText(skill.text3);
        // The entry-text key folds type into 0..999 and id into 0..65535 by %, though a negative
        // type or id stays negative under C++ %.
        const int key = attributeKey(skill.type % 1000, skill.id % 65536);
        checkText(entryText(catalogue, kKindItemSkill, key));
        // Only a type and id inside the map's bounds are looked up; the row found must lie between
        // r and the count, so a map pointing at an earlier row fails.
        if (skill.type >= 0 && skill.type < limits::kItemSkillTypes && skill.id >= 0 &&
            skill.id < limits::kItemSkillMapSize) {
            const int row = catalogue.rowOf(kKindItemSkill + skill.type, skill.id);
            if (row < r || row >= itemSkillCount) fail("item skill map");
        }
    }
    // Ids nobody has: the fixed fallback texts, never a read outside a table.
    for (const int kind :
         {-1, 0, int{kKindItem}, int{kKindSoul}, int{kKindSkill}, int{kKindEquipSkill},
          int{kKindItemSkill}, kKindItemSkill + 5, int{kKindCount}}) {
        for (const int id : {-1, 0, 999, 2999, 3000, 4999, 5000, 1 << 30}) {
            checkText(entryText(catalogue, kind, id));
            // rowOf's answer is not checked here; the call only has to stay within its tables.
            catalogue.rowOf(kind, id);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned control = data[0];
    // Control bits: bit 0 is the script, bit 1 the variant, bits 2 to 7 shape the reader below;
    // for 0xC5 that is script 1, variant 0, 49 % 18 = 13 columns and 3 * 3 = 9 rows.
    const int script = control & 1;
    const int variant = (control >> 1) & 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string_view> lists = fuzz_input::splitLists(rest);

    // The reader alone on the first list, with a capacity and a column count of
    // the input's choosing (none and one included).
    const int columns = static_cast<int>((control >> 2) % 18);
    // control >> 6 is 0 to 3, so the capacity is 0, 3, 6 or 9 rows, and columns run 0 to 17.
    std::vector<DataRow> rows((control >> 6) * 3);
    const std::string probe = dataRoot() + "/probe.txt";
    // Input with no list still writes an empty probe, so the reader sees an empty file rather than
    // the previous run's.
    writeFile(probe, lists.empty() ? std::string_view() : lists[0]);
    const int produced = DataListReader::readDataList(probe, columns, rows);
    // The reader may fill no more rows than it was given, and each row it answers must hold
    // exactly the asked number of columns.
    if (produced < 0 || static_cast<std::size_t>(produced) > rows.size()) fail("rows produced");
    for (int r = 0; r < produced; ++r) {
        if (rows[static_cast<std::size_t>(r)].size() != static_cast<std::size_t>(columns))
            fail("a row without its columns");
    }

    for (std::size_t i = 0; i < list_files::kLoadOrder.size(); ++i) {
        const std::string path =
            list_files::listPath(dataRoot(), variant, script, list_files::kLoadOrder[i]);
        if (i < lists.size()) {
            writeFile(path, lists[i]);
        } else {
            // A list the input does not reach is deleted so the load finds it missing instead of a
            // file from an earlier run; a failed remove of an absent file is ignored.
            std::remove(path.c_str());
        }
    }

    // One catalogue lives across all runs, so each load also runs over the tables of the previous
    // one.
    static GameCatalogue catalogue;
    // A new root makes the next load read even for the pair loaded last.
    catalogue.setDataRoot("");
    catalogue.setDataRoot(dataRoot());
    catalogue.load(variant, script);
    // The pair loaded must be the one asked for even when lists are missing or malformed.
    if (catalogue.loadedVariant() != variant || catalogue.loadedScript() != script)
        fail("the load did not take the pair asked for");
    readBack(catalogue);
    return 0;
}
