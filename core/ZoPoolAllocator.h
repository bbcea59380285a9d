// ZoPoolAllocator: the process-wide small-block allocator. 64 free lists of
// 8-byte size classes (8 to 512 bytes) fed from growing heap chunks; larger
// blocks go straight to the heap. One mutex guards the shared lists, so any
// thread may allocate and release.
// Each thread keeps a short free list per class in front of the shared ones, so
// most requests take no lock: it is filled from the shared list a batch at a
// time, gives a batch back when it grows past its limit, and hands everything
// back when its thread ends.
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
    // Both are inline for the common case, a block from or to the thread's own list.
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
    // Blocks of the class of `size` waiting in the calling thread's cache, and in the shared
    // free list. For diagnostics and tests.
    static int getThreadCachedCount(unsigned size);
    static int getSharedFreeCount(unsigned size);
    // A thread's cache of a class starts with room for about 8 KiB (16 to 64 blocks) and takes
    // half of that from the shared list at a time. Each time it overflows, its room doubles
    // while the rooms of all its classes stay within 1 MiB, so a thread that keeps releasing
    // and taking many blocks works on its own lists; beyond that it gives all it holds back.
    static constexpr int threadCacheStart(int classIndex) {
        const int n = 8192 / ((classIndex + 1) * static_cast<int>(kAlign));
        return n < 16 ? 16 : n > 64 ? 64 : n;
    }
    static constexpr unsigned kThreadCacheBudget = 1u << 20;

    // Size class of a request of at most 512 bytes: class i holds (i + 1) * 8 bytes.
    // A request of 0 bytes is served as 1.
    static constexpr int classIndex(unsigned size) {
        // (size + 7) / 8 - 1 for a size of 1 or more, without a branch.
        return static_cast<int>((size - (size != 0)) >> 3);
    }

    union Block {
        Block* next;
    };
    // A thread's free lists (the allocator's own business; public only for its source file).
    // Reached through a pointer that is null until the thread's first request sets the cache
    // up, registering the hand-back at the thread's end, and null again once the thread is
    // ending: while it is null, every request takes the shared path.
    struct ThreadCache {
        Block* head[kClassCount];
        Block* tail[kClassCount];          // the last block of a non-empty list
        unsigned short room[kClassCount];  // blocks the class may still take in
        unsigned short limit[kClassCount]; // blocks the class may hold
    };
    // Gives a thread's cached blocks back and frees its cache; from the thread's end.
    static void returnCache(ThreadCache* cache);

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
    // Everything but a block from or to the thread's list: the shared lists and the heap.
    static void* allocateShared(unsigned size);
    static void deallocateShared(void* block, unsigned size);
    static ThreadCache* setUpCache();
    static void returnCacheLocked(ThreadCache& cache);
    static void growCache(ThreadCache& cache, int classIndex);
    static void pushShared(int classIndex, Block* first, Block* last);

    // The calling thread's cache. The initial-exec model makes reaching it one load from the
    // thread pointer, where a general-dynamic access from a shared library is a call into the
    // dynamic linker that costs as much as the rest of a request.
    static __thread ThreadCache* _pThreadCache __attribute__((tls_model("initial-exec")));

    static Block* _pFreeList[kClassCount];
    static char* _pFreeStart;
    static char* _pFreeEnd;
    static unsigned _nHeapSize;
    static Lock _lock;
};

inline void* ZoPoolAllocator::allocate(unsigned size) {
    ThreadCache* cache = _pThreadCache;
    if (cache && size <= kMaxBytes) {
        const int index = classIndex(size);
        if (Block* b = cache->head[index]) {
            cache->head[index] = b->next;
            ++cache->room[index];
            return b;
        }
    }
    return allocateShared(size);
}

inline void ZoPoolAllocator::deallocate(void* block, unsigned size) {
    ThreadCache* cache = _pThreadCache;
    if (cache && block && size <= kMaxBytes) {
        const int index = classIndex(size);
        if (cache->room[index] != 0) {
            Block* b = static_cast<Block*>(block);
            if (!cache->head[index]) cache->tail[index] = b;
            b->next = cache->head[index];
            cache->head[index] = b;
            --cache->room[index];
            return;
        }
    }
    deallocateShared(block, size);
}
