// ZoPoolAllocator: size-class free lists carved from heap chunks that grow
// with the total already taken. Class memory is never returned to the heap.
// Depends on: engine/Log.h.
#include "core/ZoPoolAllocator.h"

#include "engine/core/Log.h"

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

void* ZoPoolAllocator::allocate(unsigned size) {
    if (size > kMaxBytes) {
        void* p = std::malloc(size);
        if (!p) ENG_WARN("ZoPoolAllocator", "heap gave no block of %u bytes", size);
        return p;
    }
    std::lock_guard<Lock> guard(_lock);
    Block*& head = _pFreeList[classIndex(size)];
    if (Block* b = head) {
        head = b->next;
        return b;
    }
    return refill(roundUp(size == 0 ? 1 : size));
}

void ZoPoolAllocator::deallocate(void* block, unsigned size) {
    if (!block) return;
    if (size > kMaxBytes) {
        std::free(block);
        return;
    }
    std::lock_guard<Lock> guard(_lock);
    Block* b = static_cast<Block*>(block);
    Block*& head = _pFreeList[classIndex(size)];
    b->next = head;
    head = b;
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
            // Fall back on a free block of this class size or larger as the new chunk.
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
