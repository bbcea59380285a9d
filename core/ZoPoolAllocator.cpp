// ZoPoolAllocator: size-class free lists carved from heap chunks that grow
// with the total already taken, behind a free list per thread and class.
// Class memory is never returned to the heap.
// Depends on: engine/Log.h.
#include "core/ZoPoolAllocator.h"

#include "engine/core/Log.h"

#include <pthread.h>

#include <cstdlib>
#include <mutex>
#include <thread>

ZoPoolAllocator::Block* ZoPoolAllocator::_pFreeList[kClassCount] = {};
char* ZoPoolAllocator::_pFreeStart = nullptr;
char* ZoPoolAllocator::_pFreeEnd = nullptr;
unsigned ZoPoolAllocator::_nHeapSize = 0;
ZoPoolAllocator::Lock ZoPoolAllocator::_lock;

namespace {
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}
} // namespace

void ZoPoolAllocator::Lock::waitUntilFree() noexcept {
    for (int spins = 0; _held.load(std::memory_order_relaxed); ++spins) {
        if (spins < 64)
            cpuRelax();
        else
            std::this_thread::yield(); // the holder may have been preempted
    }
}

namespace {
constexpr unsigned roundUp(unsigned n) {
    return (n + ZoPoolAllocator::kAlign - 1) & ~(ZoPoolAllocator::kAlign - 1);
}
} // namespace

__thread ZoPoolAllocator::ThreadCache* ZoPoolAllocator::_pThreadCache __attribute__((tls_model("initial-exec"))) = nullptr;

namespace {
// Set once the thread's cache has gone back: requests made later in the thread's end (by
// other cleanups) use the shared lists.
__thread bool tThreadEnded __attribute__((tls_model("initial-exec"))) = false;

// NOTE: the cache lives on the heap and a thread-specific key gives it back when its thread
// ends (after the thread's C++ thread-local objects are gone, so their releases are kept).
// Thread-local storage of the general model, or a thread_local object with a destructor,
// would need the dynamic linker's __tls_get_addr, and with it a dependency of the library
// on the dynamic linker itself.
void returnAtThreadEnd(void* cache) {
    ZoPoolAllocator::returnCache(static_cast<ZoPoolAllocator::ThreadCache*>(cache));
}

pthread_key_t cacheKey() {
    static const pthread_key_t key = [] {
        pthread_key_t k{};
        if (pthread_key_create(&k, &returnAtThreadEnd) != 0)
            ENG_WARN("ZoPoolAllocator", "no thread key: caches of ending threads are not given back");
        return k;
    }();
    return key;
}
} // namespace

ZoPoolAllocator::ThreadCache* ZoPoolAllocator::setUpCache() {
    if (_pThreadCache) return _pThreadCache;
    if (tThreadEnded) return nullptr;
    auto* cache = static_cast<ThreadCache*>(std::calloc(1, sizeof(ThreadCache)));
    if (!cache) return nullptr;
    for (int i = 0; i < kClassCount; ++i)
        cache->room[i] = cache->limit[i] = static_cast<unsigned short>(threadCacheStart(i));
    pthread_setspecific(cacheKey(), cache);
    _pThreadCache = cache;
    return cache;
}

void* ZoPoolAllocator::allocateShared(unsigned size) {
    if (size > kMaxBytes) {
        void* p = std::malloc(size);
        if (!p) ENG_WARN("ZoPoolAllocator", "heap gave no block of %u bytes", size);
        return p;
    }
    ThreadCache* cache = setUpCache();
    const int index = classIndex(size);
    std::lock_guard<Lock> guard(_lock);
    Block*& head = _pFreeList[index];
    void* result;
    if (Block* b = head) {
        head = b->next;
        result = b;
    } else {
        result = refill(roundUp(size == 0 ? 1 : size));
    }
    if (!result || !cache) return result;
    // The thread's list of this class is empty: move the next half of its limit over, in
    // list order, so blocks are handed out in the order the shared list holds them.
    const int take = threadCacheStart(index) / 2;
    Block* first = head;
    Block* last = nullptr;
    int n = 0;
    for (Block* b = first; b && n < take; b = b->next) {
        last = b;
        ++n;
    }
    if (n != 0) {
        head = last->next;
        last->next = nullptr;
        cache->head[index] = first;
        cache->tail[index] = last;
        cache->room[index] = static_cast<unsigned short>(cache->limit[index] - n);
    }
    return result;
}

void ZoPoolAllocator::deallocateShared(void* released, unsigned size) {
    if (!released) return;
    if (size > kMaxBytes) {
        std::free(released);
        return;
    }
    Block* block = static_cast<Block*>(released);
    const int index = classIndex(size);
    ThreadCache* cache = _pThreadCache ? _pThreadCache : setUpCache();
    if (cache && cache->room[index] == 0) growCache(*cache, index);
    if (cache && cache->room[index] != 0) {
        deallocate(block, size);
        return;
    }
    std::lock_guard<Lock> guard(_lock);
    if (cache) {
        // The thread's list is full: it goes to the front of the shared list as it stands, so
        // the shared list hands out the most recently released blocks first, and the block
        // starts the thread's list again.
        pushShared(index, cache->head[index], cache->tail[index]);
        block->next = nullptr;
        cache->head[index] = cache->tail[index] = block;
        cache->room[index] = static_cast<unsigned short>(cache->limit[index] - 1);
        return;
    }
    pushShared(index, block, block);
}

void ZoPoolAllocator::growCache(ThreadCache& cache, int index) {
    size_t held = 0;
    for (int i = 0; i < kClassCount; ++i)
        held += static_cast<size_t>(cache.limit[i]) * (static_cast<size_t>(i) + 1) * kAlign;
    const unsigned limit = cache.limit[index];
    const size_t more = static_cast<size_t>(limit) * (static_cast<size_t>(index) + 1) * kAlign;
    if (held + more > kThreadCacheBudget || 2 * limit > 0xFFFF) return;
    cache.limit[index] = static_cast<unsigned short>(2 * limit);
    cache.room[index] = static_cast<unsigned short>(cache.room[index] + limit);
}

void ZoPoolAllocator::pushShared(int index, Block* first, Block* last) {
    last->next = _pFreeList[index];
    _pFreeList[index] = first;
}

void ZoPoolAllocator::returnCacheLocked(ThreadCache& cache) {
    for (int i = 0; i < kClassCount; ++i) {
        if (cache.head[i]) pushShared(i, cache.head[i], cache.tail[i]);
        cache.head[i] = nullptr;
        cache.room[i] = cache.limit[i];
    }
}

void ZoPoolAllocator::returnCache(ThreadCache* cache) {
    _pThreadCache = nullptr;
    tThreadEnded = true;
    {
        std::lock_guard<Lock> guard(_lock);
        returnCacheLocked(*cache);
    }
    std::free(cache);
}

int ZoPoolAllocator::getThreadCachedCount(unsigned size) {
    if (size > kMaxBytes || !_pThreadCache) return 0;
    const int index = classIndex(size);
    return _pThreadCache->limit[index] - _pThreadCache->room[index];
}

int ZoPoolAllocator::getSharedFreeCount(unsigned size) {
    if (size > kMaxBytes) return 0;
    std::lock_guard<Lock> guard(_lock);
    int n = 0;
    for (Block* b = _pFreeList[classIndex(size)]; b; b = b->next)
        ++n;
    return n;
}

void* ZoPoolAllocator::refill(unsigned size) {
    int count = kRefillCount;
    char* chunk = allocChunk(size, count);
    if (!chunk || count == 1) return chunk;
    // Link blocks 1 .. count-1 in address order in front of the (empty) list.
    Block*& head = _pFreeList[classIndex(size)];
    Block* next = head;
    for (int i = count - 1; i >= 1; --i) {
        Block* b = reinterpret_cast<Block*>(chunk + static_cast<size_t>(i) * size);
        b->next = next;
        next = b;
    }
    head = next;
    return chunk;
}

char* ZoPoolAllocator::allocChunk(unsigned size, int& count) {
    for (;;) {
        const size_t total = static_cast<size_t>(size) * static_cast<size_t>(count);
        const size_t left = static_cast<size_t>(_pFreeEnd - _pFreeStart);
        if (left >= total) {
            char* result = _pFreeStart;
            _pFreeStart += total;
            return result;
        }
        if (left >= size) {
            count = static_cast<int>(left / size);
            char* result = _pFreeStart;
            _pFreeStart += static_cast<size_t>(count) * size;
            return result;
        }
        const size_t get = 2 * total + roundUp(_nHeapSize / 16);
        if (left != 0) {
            // The leftover is smaller than `size`, hence below 512 bytes: it joins its class.
            Block* b = reinterpret_cast<Block*>(_pFreeStart);
            Block*& head = _pFreeList[classIndex(static_cast<unsigned>(left))];
            b->next = head;
            head = b;
        }
        _pFreeStart = _pFreeEnd = nullptr;
        char* chunk = static_cast<char*>(std::malloc(get));
        if (!chunk) {
            // Fall back on a free block of this class size or larger as the new chunk; the
            // calling thread's cached blocks count as free ones.
            if (_pThreadCache) returnCacheLocked(*_pThreadCache);
            for (unsigned s = size; s <= kMaxBytes; s += kAlign) {
                Block*& head = _pFreeList[classIndex(s)];
                if (Block* b = head) {
                    head = b->next;
                    _pFreeStart = reinterpret_cast<char*>(b);
                    _pFreeEnd = _pFreeStart + s;
                    break;
                }
            }
            if (_pFreeStart) continue;
            chunk = static_cast<char*>(std::malloc(get));
            if (!chunk) {
                ENG_WARN("ZoPoolAllocator", "heap exhausted: no chunk of %zu bytes for class %u", get, size);
                return nullptr;
            }
        }
        _nHeapSize += static_cast<unsigned>(get);
        _pFreeStart = chunk;
        _pFreeEnd = chunk + get;
    }
}

unsigned ZoPoolAllocator::getHeapSize() {
    std::lock_guard<Lock> guard(_lock);
    return _nHeapSize;
}
