// The pool under concurrent use: run by the TSan job (label "threads").
#include "core/ZoPoolAllocator.h"
#include "core/ZoSTLAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// One block with the size it was requested with, needed again for its release, and the byte it was
// filled with. It does not free the block itself.
struct Held {
    unsigned char* p;
    unsigned size;
    unsigned char tag;
};

// Every block carries its owner's tag in every byte; an overlap or a block handed out twice
// shows up as a foreign byte.
bool intact(const Held& h) {
    for (unsigned i = 0; i < h.size; ++i)
        if (h.p[i] != h.tag) return false;
    return true;
}

// Each thread allocates, fills, checks and releases at random, so blocks keep moving between the
// threads and the pool.
TEST(PoolAllocatorThreads, ConcurrentAllocateAndReleaseKeepBlocksPrivate) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 3000;
    // The workers only count problems in this atomic; the test checks it after they have been
    // joined.
    std::atomic<int> corrupt{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &corrupt] {
            // Each thread has a different but fixed seed, so its series of sizes is the same in
            // every run. The unsigned arithmetic wraps by definition.
            uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(t + 1);
            std::vector<Held> held;
            for (int r = 0; r < kRounds; ++r) {
                seed = seed * 1664525u + 1013904223u;
                // Mostly class sizes, now and then a heap-sized block.
                unsigned size = (seed >> 8) % 9 == 0 ? 513 + (seed >> 20) % 300 : 1 + (seed >> 12) % 512;
                auto* p = static_cast<unsigned char*>(ZoPoolAllocator::allocate(size));
                // A null result counts as a failure too, and nothing is stored for it.
                if (!p) {
                    corrupt.fetch_add(1);
                    continue;
                }
                // Thread 0 uses tags 1 to 40 and thread 5 uses 201 to 240, so no two threads share
                // a tag. A seventh thread would pass 255 and wrap into another's range.
                unsigned char tag = static_cast<unsigned char>(t * 40 + r % 40 + 1);
                std::memset(p, tag, size);
                held.push_back({p, size, tag});
                // Releases on about a quarter of the rounds and whenever more than 64 blocks are
                // held, so the set stays small while sizes keep mixing.
                if (held.size() > 64 || (seed & 3) == 0) {
                    size_t k = (seed >> 4) % held.size();
                    // Checked before the release: afterwards the memory may already belong to
                    // another thread.
                    if (!intact(held[k])) corrupt.fetch_add(1);
                    ZoPoolAllocator::deallocate(held[k].p, held[k].size);
                    // The last entry fills the gap, which avoids shifting the rest; their order
                    // does not matter.
                    held[k] = held.back();
                    held.pop_back();
                }
            }
            // Blocks still held at the end are checked as well and returned before the thread
            // ends.
            for (const Held& h : held) {
                if (!intact(h)) corrupt.fetch_add(1);
                ZoPoolAllocator::deallocate(h.p, h.size);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(corrupt.load(), 0);
}

TEST(PoolAllocatorThreads, BlocksReleasedOnAnotherThreadThanTheyCameFrom) {
    // A producer allocates, a consumer releases: the hand-over pattern of queued messages.
    constexpr int kBlocks = 20000;
    std::mutex m;
    std::vector<Held> box;
    std::atomic<bool> done{false};
    std::atomic<int> corrupt{0};
    std::thread producer([&] {
        for (int i = 0; i < kBlocks; ++i) {
            // Runs through 8 to 512 in steps of 8, so each of the 64 classes is used.
            unsigned size = 8 + static_cast<unsigned>(i % 64) * 8;
            auto* p = static_cast<unsigned char*>(ZoPoolAllocator::allocate(size));
            // Tags repeat every 251 blocks and sizes every 64, so blocks of one size that follow
            // each other carry different tags.
            unsigned char tag = static_cast<unsigned char>(i % 251 + 1);
            std::memset(p, tag, size);
            // The block is filled before the lock is taken. Passing it on under the mutex makes
            // those bytes visible to the consumer.
            std::lock_guard<std::mutex> g(m);
            box.push_back({p, size, tag});
        }
        done = true;
    });
    std::thread consumer([&] {
        for (;;) {
            std::vector<Held> take;
            {
                std::lock_guard<std::mutex> g(m);
                // Empties the box in one step, so the checks and releases below run without
                // holding up the producer.
                take.swap(box);
            }
            for (const Held& h : take) {
                if (!intact(h)) corrupt.fetch_add(1);
                ZoPoolAllocator::deallocate(h.p, h.size);
            }
            // An empty batch and `done` are not enough: the last blocks may have been added
            // between the swap and this test. `done` is set after the final push, so a box found
            // empty now stays empty.
            if (take.empty() && done) {
                std::lock_guard<std::mutex> g(m);
                if (box.empty()) break;
            }
        }
    });
    // Meanwhile a container on this thread uses the same pool.
    std::list<int, ZoSTLAllocator<int>> l;
    for (int i = 0; i < kBlocks; ++i) {
        l.push_back(i);
        // Keeps at most 100 nodes, so from then on this thread frees and takes nodes all the time
        // while the other two use the pool.
        if (l.size() > 100) l.pop_front();
    }
    producer.join();
    consumer.join();
    EXPECT_EQ(corrupt.load(), 0);
    EXPECT_EQ(l.back(), kBlocks - 1);
}

// Each thread keeps released blocks in a list of its own; they must not be lost with it.
TEST(PoolAllocatorThreads, BlocksCachedByAThreadGoBackWhenItEnds) {
    constexpr unsigned kSize = 472; // a class no other test here uses
    // Twelve blocks of 472 bytes are 5664 bytes, which has to fit within a thread's cache budget
    // for the count below to hold.
    constexpr int kBlocks = 12;
    std::vector<void*> released;
    int cachedInside = -1;
    const int sharedBefore = ZoPoolAllocator::getSharedFreeCount(kSize);
    std::thread worker([&] {
        for (int i = 0; i < kBlocks; ++i)
            released.push_back(ZoPoolAllocator::allocate(kSize));
        for (void* p : released)
            ZoPoolAllocator::deallocate(p, kSize);
        // Must be read inside the worker, because the count is that of the calling thread.
        cachedInside = ZoPoolAllocator::getThreadCachedCount(kSize);
    });
    // After the join the worker's list has been given back, and the plain variables it wrote can
    // be read here.
    worker.join();
    EXPECT_GE(cachedInside, kBlocks) << "the worker's releases stayed on its own list";
    EXPECT_EQ(ZoPoolAllocator::getThreadCachedCount(kSize), 0) << "this thread's list is its own";
    EXPECT_GE(ZoPoolAllocator::getSharedFreeCount(kSize), sharedBefore)
        << "what the worker took from the shared list came back";

    // They are handed out again, here, without new heap memory.
    const unsigned heapBefore = ZoPoolAllocator::getHeapSize();
    std::vector<void*> again;
    const int freeNow = ZoPoolAllocator::getSharedFreeCount(kSize);
    // Takes exactly as many blocks as are free, so no refill is needed and every block of the
    // worker must be among them.
    for (int i = 0; i < freeNow; ++i)
        again.push_back(ZoPoolAllocator::allocate(kSize));
    EXPECT_EQ(ZoPoolAllocator::getHeapSize(), heapBefore);
    for (void* p : released)
        EXPECT_NE(std::find(again.begin(), again.end(), p), again.end()) << "a block of the ended thread was lost";
    for (void* p : again)
        ZoPoolAllocator::deallocate(p, kSize);
}

TEST(PoolAllocatorThreads, AThreadKeepsAtMostItsBudgetAndGivesTheRestToOthers) {
    constexpr unsigned kSize = 504;
    // Three budgets' worth of blocks, so at least two thirds of the releases cannot stay with the
    // thread.
    const int total = static_cast<int>(3 * ZoPoolAllocator::kThreadCacheBudget / kSize);
    const int sharedBefore = ZoPoolAllocator::getSharedFreeCount(kSize);
    int cached = 0;
    int shared = 0;
    std::thread worker([&] {
        std::vector<void*> held;
        for (int i = 0; i < total; ++i)
            held.push_back(ZoPoolAllocator::allocate(kSize));
        for (void* p : held)
            ZoPoolAllocator::deallocate(p, kSize);
        // Both counts are taken while the worker still runs; its end would move the cached blocks
        // to the shared list and hide the limit.
        cached = ZoPoolAllocator::getThreadCachedCount(kSize);
        shared = ZoPoolAllocator::getSharedFreeCount(kSize);
    });
    worker.join();
    EXPECT_GT(cached, 0);
    EXPECT_LE(static_cast<unsigned>(cached) * kSize, ZoPoolAllocator::kThreadCacheBudget);
    // At least and not exactly: the shared list may also hold blocks from before or left over from
    // refills.
    EXPECT_GE(shared + cached, total) << "every released block is in one list or the other";
    EXPECT_GT(shared, sharedBefore) << "beyond its budget the thread gave blocks back while it ran";
}

TEST(PoolAllocatorThreads, ManyShortThreadsLeaveNoBlocksBehind) {
    constexpr unsigned kSize = 440;
    const int sharedBefore = ZoPoolAllocator::getSharedFreeCount(kSize);
    const int cachedHere = ZoPoolAllocator::getThreadCachedCount(kSize);
    // Twenty rounds of four threads with five blocks each: 400 blocks are taken and released by
    // threads that end at once.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([] {
                void* p[5];
                for (void*& q : p)
                    q = ZoPoolAllocator::allocate(kSize);
                for (void* q : p)
                    ZoPoolAllocator::deallocate(q, kSize);
            });
        for (std::thread& th : threads)
            th.join();
    }
    // Whatever the threads took came from the shared list or a refill, and went back there.
    const int after = ZoPoolAllocator::getSharedFreeCount(kSize) + ZoPoolAllocator::getThreadCachedCount(kSize);
    // The sum may have grown through refills but must not shrink, which is what blocks lost with a
    // thread would cause.
    EXPECT_GE(after, sharedBefore + cachedHere) << "the blocks the threads took came back";
    void* mine = ZoPoolAllocator::allocate(kSize);
    EXPECT_NE(mine, nullptr);
    ZoPoolAllocator::deallocate(mine, kSize);
}

} // namespace
