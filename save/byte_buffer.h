// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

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
