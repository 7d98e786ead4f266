// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/verify_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/file_helpers.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 31 + seed);
    return bytes;
}

struct VerifyCase {
    const char* name;
    std::function<void(Bytes&)> onDisk;  // what the file holds, from the meant bytes
    WriteCheck::Result result;
    std::size_t firstDifference;
};

void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.name; }

class VerifyWritten : public testing::TestWithParam<VerifyCase> {};

// The meant bytes come as three blocks, the middle one larger than a read, so a
// difference is found across block and read boundaries.
TEST_P(VerifyWritten, ComparesTheFileWithTheBlocks) {
    const VerifyCase& c = GetParam();
    const Bytes a = pattern(1000, 1), b = pattern((std::size_t{3} << 20) + 5, 2), d = pattern(7, 3);
    // Built in a buffer of its final size (GCC 12 misreads growing inserts at -O3).
    Bytes whole(a.size() + b.size() + d.size());
    std::copy(d.begin(), d.end(),
              std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), whole.begin())));
    c.onDisk(whole);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("verify-" + std::string(c.name))).string();
    writeBytes(path, whole);
    const std::span<const unsigned char> blocks[] = {a, b, d};
    const WriteCheck check = verifyWritten(path, blocks);
    // A streamed write keeps only the fingerprint of its bytes: it tells the same.
    ByteDigest digest;
    for (const std::span<const unsigned char> block : blocks) digest.add(block);
    const WriteCheck streamed = verifyWritten(path, digest);
    std::filesystem::remove(path);
    EXPECT_EQ(check.result, c.result);
    EXPECT_EQ(check.firstDifference, c.firstDifference);
    EXPECT_EQ(check.error, 0);
    EXPECT_EQ(streamed.result, c.result);
    EXPECT_EQ(streamed.error, 0);
}

// The fingerprint is of the bytes, not of how they were cut into pieces.
TEST(ByteDigestOf, PiecesOfAnySizeGiveTheSameFingerprint) {
    const Bytes bytes = pattern(4099, 5);
    ByteDigest whole;
    whole.add(bytes);
    for (const std::size_t step :
         {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{13}, std::size_t{31},
          std::size_t{32}, std::size_t{33}, std::size_t{4098}}) {
        ByteDigest cut;
        for (std::size_t at = 0; at < bytes.size(); at += step)
            cut.add(std::span<const unsigned char>(bytes).subspan(
                at, std::min(step, bytes.size() - at)));
        EXPECT_TRUE(cut == whole) << step;
    }
    // A changed byte in the first stripe, in one of the middle, in the last unfinished one.
    for (const std::size_t at : {std::size_t{0}, std::size_t{100}, std::size_t{4098}}) {
        Bytes other = bytes;
        other[at] ^= 1;
        ByteDigest changed;
        changed.add(other);
        EXPECT_FALSE(changed == whole) << at;
    }
    // Two words that trade places in one stripe.
    Bytes swapped = bytes;
    std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
    ByteDigest traded;
    traded.add(swapped);
    EXPECT_FALSE(traded == whole);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyWritten,
    testing::Values(
        VerifyCase{"Same", [](Bytes&) {}, WriteCheck::Result::Same, 0},
        VerifyCase{"FirstByte", [](Bytes& f) { f[0] ^= 1; }, WriteCheck::Result::Differs, 0},
        VerifyCase{"PastTheFirstRead", [](Bytes& f) { f[1000 + (1u << 20) + 17] ^= 0x80; },
                   WriteCheck::Result::Differs, 1000 + (1u << 20) + 17},
        VerifyCase{"LastByte", [](Bytes& f) { f.back() ^= 1; }, WriteCheck::Result::Differs,
                   1000 + (3u << 20) + 5 + 6},
        VerifyCase{"Shorter", [](Bytes& f) { f.erase(f.end() - 3, f.end()); },
                   WriteCheck::Result::Differs, 1000 + (3u << 20) + 5 + 4},
        VerifyCase{"Longer", [](Bytes& f) { f.push_back(0); }, WriteCheck::Result::Differs,
                   1000 + (3u << 20) + 5 + 7},
        VerifyCase{"Empty", [](Bytes& f) { f.clear(); }, WriteCheck::Result::Differs, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VerifyWrittenFile, AFileThatIsNotThereCannotBeRead) {
    const Bytes bytes = pattern(10, 0);
    const std::span<const unsigned char> blocks[] = {bytes};
    for (const char* path : {"/dev/null/save.sav", "/nonexistent-folder/save.sav", "/tmp"}) {
        const WriteCheck check = verifyWritten(path, blocks);
        EXPECT_EQ(check.result, WriteCheck::Result::CannotRead) << path;
        EXPECT_NE(check.error, 0) << path;
        EXPECT_EQ(verifyWritten(path, ByteDigest{}).result, WriteCheck::Result::CannotRead) << path;
    }
}

}  // namespace
