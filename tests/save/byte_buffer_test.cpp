#include "save/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;

// Bytes that say where they are, so a copy that drops or shifts any shows.
void fill(ByteBuffer& bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>((i * 131u) >> 3);
}

bool holdsPattern(const ByteBuffer& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != static_cast<unsigned char>((i * 131u) >> 3)) return false;
    return true;
}

struct SizeCase {
    const char* name;
    std::size_t first;
    std::size_t second;
};

class ByteBufferMemory : public ::testing::TestWithParam<SizeCase> {};

// A buffer that moves between heap and mapped memory, either way, keeps its bytes,
// and copies and moves of it stay whole after the original is gone.
TEST_P(ByteBufferMemory, KeepsBytesAcrossHeapAndMappedBlocks) {
    const SizeCase& c = GetParam();
    ByteBuffer bytes(c.first);
    fill(bytes, 0);
    const std::size_t had = bytes.size();
    bytes.resize(c.second);
    if (c.second > had) fill(bytes, had);
    bytes.shrink_to_fit();
    ASSERT_EQ(bytes.size(), c.second);
    EXPECT_TRUE(holdsPattern(bytes));

    auto original = std::make_unique<ByteBuffer>(bytes);
    ByteBuffer copy = *original;
    original.reset();
    EXPECT_TRUE(holdsPattern(copy));
    const ByteBuffer moved = std::move(copy);
    EXPECT_EQ(moved.size(), c.second);
    EXPECT_TRUE(holdsPattern(moved));
}

constexpr std::size_t kMapped = byte_memory::kMappedFrom;

INSTANTIATE_TEST_SUITE_P(
    Sizes, ByteBufferMemory,
    ::testing::Values(SizeCase{"SmallStaysOnTheHeap", 100, 5000},
                      SizeCase{"GrowsIntoMappedMemory", kMapped - 1, kMapped + 3},
                      SizeCase{"ShrinksBackToTheHeap", 3 * kMapped + 7, kMapped - 4096},
                      SizeCase{"ExactlyTheBound", kMapped, kMapped},
                      SizeCase{"MappedGrowsPastAHugePage", kMapped + 1, kMapped + (2u << 20) + 1}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A mapped block starts on a huge page, so the kernel can back it with them.
TEST(ByteBufferMemory, MappedBlocksStartOnAHugePage) {
    ByteBuffer bytes;
    bytes.reserve(kMapped + 12345);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes.data()) % (std::uintptr_t{2} << 20), 0u);
}

}  // namespace
