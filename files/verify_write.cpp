// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/verify_write.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "files/regular_file.h"

namespace {

// Large enough that the calls cost nothing beside the copy, small enough to stay
// in the processor's cache while it is compared.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Up to size bytes at the file's position; fewer only at its end.
ssize_t readFull(int fd, unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

WriteCheck verifyWritten(const std::string& path, ByteBlocks blocks) {
    WriteCheck check;
    const RegularFile file = RegularFile::open(path);
    if (file.fd < 0) {
        check.error = file.error != 0                                ? file.error
                      : file.refusal == RegularFile::Refusal::Folder ? EISDIR
                                                                     : EINVAL;
        return check;
    }
    std::vector<unsigned char> buffer(kChunkBytes);
    std::size_t offset = 0;
    const auto differs = [&](std::size_t at) {
        check.result = WriteCheck::Result::Differs;
        check.firstDifference = at;
        return check;
    };
    for (const std::span<const unsigned char> block : blocks) {
        std::size_t done = 0;
        while (done < block.size()) {
            const std::size_t want = std::min(kChunkBytes, block.size() - done);
            const ssize_t got = readFull(file.fd, buffer.data(), want);
            if (got < 0) {
                check.error = errno;
                return check;
            }
            const auto n = static_cast<std::size_t>(got);
            if (std::memcmp(buffer.data(), block.data() + done, n) != 0) {
                const auto* mismatch =
                    std::mismatch(buffer.data(), buffer.data() + n, block.data() + done).first;
                return differs(offset + static_cast<std::size_t>(mismatch - buffer.data()));
            }
            if (n < want) return differs(offset + n);  // the file is shorter
            done += n;
            offset += n;
        }
    }
    unsigned char extra = 0;
    const ssize_t more = readFull(file.fd, &extra, 1);
    if (more < 0) {
        check.error = errno;
        return check;
    }
    if (more > 0) return differs(offset);  // the file is longer
    check.result = WriteCheck::Result::Same;
    return check;
}
