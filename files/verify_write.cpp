// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/verify_write.h"

#include <unistd.h>
#include <xxhash.h>
#if defined(__x86_64__)
// The library picks the widest vector unit of the processor it runs on.
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "files/regular_file.h"

namespace {

// Large enough that the calls cost nothing beside the copy, small enough to stay
// in the processor's cache while it is compared.
constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

// Up to size bytes at the file's position; fewer only at its end.
ssize_t readFull(int fd, unsigned char* buffer, std::size_t size) {
    // Reads cut short by a signal are retried, and a zero read ends the loop, so a count below
    // size means the file ended; -1 leaves read's errno for the caller.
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

// The file at path opened for the read-back; fd < 0 with check.error set when not.
RegularFile openToCheck(const std::string& path, WriteCheck& check) {
    RegularFile file = RegularFile::open(path);
    if (file.fd < 0) {
        // An open that failed with an errno passes it on; a refusal without one becomes EISDIR for
        // a folder and EINVAL for any other kind, while result stays CannotRead.
        check.error = file.error != 0                                ? file.error
                      : file.refusal == RegularFile::Refusal::Folder ? EISDIR
                                                                     : EINVAL;
    }
    return file;
}

}  // namespace

void ByteDigest::StateDeleter::operator()(XXH3_state_s* state) const { XXH3_freeState(state); }

// A failed allocation throws std::bad_alloc instead of leaving a null state that add would hand to
// the hash.
ByteDigest::ByteDigest() : state_(XXH3_createState()) {
    if (!state_) throw std::bad_alloc();
    XXH3_128bits_reset(state_.get());
}

ByteDigest::~ByteDigest() = default;
ByteDigest::ByteDigest(ByteDigest&&) noexcept = default;
ByteDigest& ByteDigest::operator=(ByteDigest&&) noexcept = default;

void ByteDigest::add(std::span<const unsigned char> bytes) {
    size_ += bytes.size();
    XXH3_128bits_update(state_.get(), bytes.data(), bytes.size());
}

bool ByteDigest::operator==(const ByteDigest& other) const {
    // Lengths are compared first, so fingerprints of different lengths answer false without
    // hashing; taking an XXH3 digest leaves the state open, so more bytes may still be added
    // afterwards.
    return size_ == other.size_ && XXH128_isEqual(XXH3_128bits_digest(state_.get()),
                                                  XXH3_128bits_digest(other.state_.get()));
}

ByteSource digesting(const ByteSource& source, ByteDigest& digest) {
    // source and digest are captured by reference, so both must outlive the returned source; a
    // piece the source refuses is never added to the digest.
    return [&source, &digest](std::span<const unsigned char>& piece) {
        if (!source(piece)) return false;
        digest.add(piece);
        return true;
    };
}

WriteCheck verifyWritten(const std::string& path, const ByteDigest& expected) {
    WriteCheck check;
    const RegularFile file = openToCheck(path, check);
    if (file.fd < 0) return check;
    std::vector<unsigned char> buffer(kChunkBytes);
    ByteDigest found;
    for (;;) {
        const ssize_t got = readFull(file.fd, buffer.data(), buffer.size());
        if (got < 0) {
            check.error = errno;
            return check;
        }
        if (got == 0) break;
        found.add(std::span<const unsigned char>(buffer).first(static_cast<std::size_t>(got)));
        // Once more bytes are read than expected the fingerprints cannot match, so reading stops
        // there; a file of the same length or shorter is read to its end.
        if (found.size() > expected.size()) break;  // longer: no need to read on
    }
    check.result = found == expected ? WriteCheck::Result::Same : WriteCheck::Result::Differs;
    return check;
}

WriteCheck verifyWritten(const std::string& path, ByteBlocks blocks) {
    WriteCheck check;
    const RegularFile file = openToCheck(path, check);
    if (file.fd < 0) return check;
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
            // Each block is read in pieces of at most kChunkBytes, so the buffer stays one chunk
            // whatever the block sizes are.
            const std::size_t want = std::min(kChunkBytes, block.size() - done);
            const ssize_t got = readFull(file.fd, buffer.data(), want);
            if (got < 0) {
                check.error = errno;
                return check;
            }
            const auto n = static_cast<std::size_t>(got);
            // memcmp answers only whether the chunk differs; std::mismatch then finds the byte,
            // and offset counts file bytes across all blocks so far.
            if (std::memcmp(buffer.data(), block.data() + done, n) != 0) {
                const auto* mismatch =
                    std::mismatch(buffer.data(), buffer.data() + n, block.data() + done).first;
                return differs(offset + static_cast<std::size_t>(mismatch - buffer.data()));
            }
            // A short read means the file ended: with blocks of 3 and 5 bytes and a 6-byte file,
            // the second block wants 5, gets 3 that match, and Differs is reported at offset 6.
            if (n < want) return differs(offset + n);  // the file is shorter
            done += n;
            offset += n;
        }
    }
    unsigned char extra = 0;
    // One byte more after all blocks tells a longer file; its offset is the blocks' total length.
    const ssize_t more = readFull(file.fd, &extra, 1);
    if (more < 0) {
        check.error = errno;
        return check;
    }
    if (more > 0) return differs(offset);  // the file is longer
    check.result = WriteCheck::Result::Same;
    return check;
}
