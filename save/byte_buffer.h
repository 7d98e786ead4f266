#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Large blocks (a save's item table runs to hundreds of megabytes) come from the
// system in whole huge pages where it offers them: a read or a copy into fresh
// memory then takes one fault per 2 MiB instead of one per 4 KiB, and a walk over
// the records misses the TLB far less. Smaller blocks come from the heap.
namespace byte_memory {

// Blocks of at least this many bytes are mapped on their own.
inline constexpr std::size_t kMappedFrom = std::size_t{4} << 20;

// size bytes, aligned to a huge page; throws std::bad_alloc.
void* mapLarge(std::size_t size);
void unmapLarge(void* block, std::size_t size) noexcept;

}  // namespace byte_memory

// Bytes that a read or a copy fills right after they are made room for: growing
// the buffer leaves the new bytes as they are instead of zeroing a block that is
// overwritten at once (for a save of hundreds of megabytes that is a whole pass
// over its memory).
template <class T>
class UninitializedAllocator : public std::allocator<T> {
  public:
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    using std::allocator<T>::allocator;

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        if (n * sizeof(T) >= byte_memory::kMappedFrom)
            return static_cast<T*>(byte_memory::mapLarge(n * sizeof(T)));
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n * sizeof(T) >= byte_memory::kMappedFrom) {
            byte_memory::unmapLarge(block, n * sizeof(T));
        } else {
            std::allocator<T>::deallocate(block, n);
        }
    }

    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using ByteBuffer = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;
