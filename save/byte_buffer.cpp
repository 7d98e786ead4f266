#include "save/byte_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace byte_memory {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

constexpr std::size_t roundUp(std::size_t size) {
    return (size + kHugePage - 1) & ~(kHugePage - 1);
}

}  // namespace

void* mapLarge(std::size_t size) {
    const std::size_t length = roundUp(size);
    if (length < size || length + kHugePage < length) throw std::bad_alloc();
    // One huge page more than asked, so that an aligned run of length bytes lies
    // inside; the ends beyond it go back at once.
    void* const mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const std::size_t head =
        (kHugePage - reinterpret_cast<std::uintptr_t>(mapped) % kHugePage) % kHugePage;
    auto* const block = static_cast<unsigned char*>(mapped) + head;
    if (head > 0) munmap(mapped, head);
    munmap(block + length, kHugePage - head);
    // Only a hint: without huge pages the block is ordinary memory.
    (void)madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void unmapLarge(void* block, std::size_t size) noexcept {
    if (block != nullptr) munmap(block, roundUp(size));
}

}  // namespace byte_memory
