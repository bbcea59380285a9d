// ZoSTLAllocator<T>: the standard-container allocator through which framework
// lists, vectors and maps take their nodes from ZoPoolAllocator.
// Depends on: core/ZoPoolAllocator.h, engine/Log.h.
#pragma once

#include "core/ZoPoolAllocator.h"
#include "engine/core/Log.h"

#include <climits>
#include <cstdlib>

template <typename T> class ZoSTLAllocator {
public:
    using value_type = T;

    ZoSTLAllocator() noexcept = default;
    template <typename U> ZoSTLAllocator(const ZoSTLAllocator<U>&) noexcept {}

    // The pool takes sizes as unsigned; larger requests cannot be expressed.
    size_t max_size() const noexcept { return UINT_MAX / sizeof(T); }

    T* allocate(size_t n) {
        static_assert(alignof(T) <= ZoPoolAllocator::kAlign, "pool blocks are 8-byte aligned");
        void* p = n <= max_size() ? ZoPoolAllocator::allocate(static_cast<unsigned>(n * sizeof(T))) : nullptr;
        if (!p) {
            // A container cannot carry on without its storage: stop in order.
            ENG_WARN("ZoSTLAllocator", "no memory for %zu elements of %zu bytes", n, sizeof(T));
            std::abort();
        }
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t n) noexcept {
        ZoPoolAllocator::deallocate(p, static_cast<unsigned>(n * sizeof(T)));
    }

    template <typename U> bool operator==(const ZoSTLAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!=(const ZoSTLAllocator<U>&) const noexcept { return false; }
};
