// ZoPoolAllocator: the process-wide small-block allocator. 64 free lists of
// 8-byte size classes (8 to 512 bytes) fed from growing heap chunks; larger
// blocks go straight to the heap. One mutex guards everything, so any thread
// may allocate and release.
// Depends on: engine/Log.h (failure lines).
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

class ZoPoolAllocator {
public:
    static constexpr unsigned kAlign = 8;
    static constexpr unsigned kMaxBytes = 512;
    static constexpr int kClassCount = kMaxBytes / kAlign; // 64
    static constexpr int kRefillCount = 20;

    // A block of at least `size` bytes, 8-byte aligned; null when the heap is exhausted.
    // NOTE: the allocator keeps no size per block; deallocate needs the same size back.
    static void* allocate(unsigned size);
    // Returns a block; `size` must be the size asked for at allocation. A null block is ignored.
    static void deallocate(void* block, unsigned size);

    // Refill steps, exposed for the allocator's own tests. Both expect the lock to be held
    // and `size` to be a multiple of 8.
    static void* refill(unsigned size);
    static char* allocChunk(unsigned size, int& count);

    template <typename T, typename... Args> static T* newObject(Args&&... args) {
        static_assert(alignof(T) <= kAlign, "pool blocks are 8-byte aligned");
        void* p = allocate(static_cast<unsigned>(sizeof(T)));
        if (!p) return nullptr;
        return new (p) T(std::forward<Args>(args)...);
    }

    template <typename T> static void deleteObject(T* object) {
        if (!object) return;
        object->~T();
        deallocate(object, static_cast<unsigned>(sizeof(T)));
    }

    // Total bytes taken from the heap for chunks so far.
    static unsigned getHeapSize();

    // Size class of a request of at most 512 bytes: class i holds (i + 1) * 8 bytes.
    // A request of 0 bytes is served as 1.
    static constexpr int classIndex(unsigned size) {
        return size == 0 ? 0 : static_cast<int>((size + 7) / 8 - 1);
    }

    // The allocator's mutex: a test-and-test-and-set lock. A critical section is a few
    // instructions, so waiting threads spin briefly (and then yield) instead of sleeping;
    // unlocking is one release store, which keeps a single thread's allocate+free cheap.
    class Lock {
    public:
        void lock() noexcept {
            while (_held.exchange(true, std::memory_order_acquire))
                waitUntilFree();
        }
        void unlock() noexcept { _held.store(false, std::memory_order_release); }

    private:
        void waitUntilFree() noexcept;
        std::atomic<bool> _held{false};
    };

private:
    union Block {
        Block* next;
    };

    static Block* _pFreeList[kClassCount];
    static char* _pFreeStart;
    static char* _pFreeEnd;
    static unsigned _nHeapSize;
    static Lock _lock;
};
