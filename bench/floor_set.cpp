// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of `crvn-cli set` for scripts/bench.sh: the least a safe header edit of
// a save can do. It reads the save through one 1 MiB buffer, measures the header
// and the tables against the file's size, looks at the kind of every item record as
// it passes, patches one header word, writes each buffer to a temporary beside
// OUT, then fsyncs it, renames it over OUT and fsyncs the folder.
//   floor_set SAVE OUT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "save/binary_access.h"
#include "save/save_layout.h"
#include "save/save_records.h"

namespace {

constexpr std::size_t kBuffer = std::size_t{1} << 20;

int fail(const char* what) {
    std::perror(what);
    return 1;
}

bool writeAll(int fd, const unsigned char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t done = write(fd, data, n);
        if (done < 0) return false;
        data += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor_set SAVE OUT\n");
        return 2;
    }
    const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (in < 0 || fstat(in, &info) != 0) return fail("open");
    const auto length = static_cast<std::size_t>(info.st_size);
    const layout::Shifts shifts{};  // the bench's saves are Halvet

    std::vector<unsigned char> buffer(kBuffer);
    std::size_t got = 0;
    while (got < layout::kMinSaveSize) {
        const ssize_t n = read(in, buffer.data() + got, kBuffer - got);
        if (n <= 0) return fail("read");
        got += static_cast<std::size_t>(n);
    }
    std::int32_t tailWords = 0;
    binary::readInt32(buffer, layout::tailWordCountOffset(shifts), tailWords);
    std::size_t itemsBegin = layout::headerFixedSize(shifts) + 4 * std::size_t(tailWords);
    std::size_t end = itemsBegin;
    std::int32_t counts[layout::kTableCount]{};
    for (int t = 0; t < layout::kTableCount; ++t) {
        binary::readInt32(buffer, layout::tableCountOffset(shifts, t), counts[t]);
        if (counts[t] < 0) return fail("count");
        if (t == 0) itemsBegin += std::size_t(counts[t]) * layout::kRecordSize[0];
        end += std::size_t(counts[t]) * layout::kRecordSize[t];
    }
    if (end > length || itemsBegin > length) return fail("tables past the end");
    const std::size_t itemsEnd = itemsBegin + std::size_t(counts[1]) * sizeof(CItem);
    binary::writeInt32(buffer, layout::kMoney, 5);

    const std::string out = argv[2];
    const std::string slash = out.find('/') == std::string::npos ? "./" : "";
    const std::string folder = (slash + out).substr(0, (slash + out).rfind('/'));
    const std::string temp = out + ".floor-tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("create");
    std::size_t pos = 0;  // file offset of buffer[0]
    std::int64_t negative = 0;
    for (;;) {
        // The kind word of every item record in this buffer. Words are 4-aligned in
        // the file and the buffer holds a multiple of 4 bytes, so none is cut.
        const std::size_t kinds = itemsBegin + field::kItemKind;
        std::size_t at = std::max(pos, kinds);
        at += (sizeof(CItem) - (at - kinds) % sizeof(CItem)) % sizeof(CItem);
        for (; at + 4 <= std::min(pos + got, itemsEnd); at += sizeof(CItem))
            negative += binary::loadWord(buffer.data() + (at - pos)) < 0 ? 1 : 0;
        if (!writeAll(fd, buffer.data(), got)) return fail("write");
        pos += got;
        if (pos >= length) break;
        const ssize_t n = read(in, buffer.data(), kBuffer);
        if (n < 0) return fail("read");
        if (n == 0) break;
        got = static_cast<std::size_t>(n);
    }
    if (pos != length) return fail("the file got shorter");
    if (fsync(fd) != 0 || close(fd) != 0) return fail("fsync");
    if (rename(temp.c_str(), out.c_str()) != 0) return fail("rename");
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || fsync(dir) != 0) return fail("folder");
    close(dir);
    close(in);
    return negative < 0 ? 1 : 0;
}
