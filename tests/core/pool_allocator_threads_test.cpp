// The pool under concurrent use: run by the TSan job (label "threads").
#include "core/ZoPoolAllocator.h"
#include "core/ZoSTLAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace {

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

TEST(PoolAllocatorThreads, ConcurrentAllocateAndReleaseKeepBlocksPrivate) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 3000;
    std::atomic<int> corrupt{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &corrupt] {
            uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(t + 1);
            std::vector<Held> held;
            for (int r = 0; r < kRounds; ++r) {
                seed = seed * 1664525u + 1013904223u;
                // Mostly class sizes, now and then a heap-sized block.
                unsigned size = (seed >> 8) % 9 == 0 ? 513 + (seed >> 20) % 300 : 1 + (seed >> 12) % 512;
                auto* p = static_cast<unsigned char*>(ZoPoolAllocator::allocate(size));
                if (!p) {
                    corrupt.fetch_add(1);
                    continue;
                }
                unsigned char tag = static_cast<unsigned char>(t * 40 + r % 40 + 1);
                std::memset(p, tag, size);
                held.push_back({p, size, tag});
                if (held.size() > 64 || (seed & 3) == 0) {
                    size_t k = (seed >> 4) % held.size();
                    if (!intact(held[k])) corrupt.fetch_add(1);
                    ZoPoolAllocator::deallocate(held[k].p, held[k].size);
                    held[k] = held.back();
                    held.pop_back();
                }
            }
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
            unsigned size = 8 + static_cast<unsigned>(i % 64) * 8;
            auto* p = static_cast<unsigned char*>(ZoPoolAllocator::allocate(size));
            unsigned char tag = static_cast<unsigned char>(i % 251 + 1);
            std::memset(p, tag, size);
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
                take.swap(box);
            }
            for (const Held& h : take) {
                if (!intact(h)) corrupt.fetch_add(1);
                ZoPoolAllocator::deallocate(h.p, h.size);
            }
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
        if (l.size() > 100) l.pop_front();
    }
    producer.join();
    consumer.join();
    EXPECT_EQ(corrupt.load(), 0);
    EXPECT_EQ(l.back(), kBlocks - 1);
}

} // namespace
