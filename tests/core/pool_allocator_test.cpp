/*
 * Checks the block pool from a single thread: how sizes map to classes, in which order freed
 * blocks return, how chunks grow, and the object and container helpers built on top. Requests up
 * to 512 bytes are served from 64 classes in steps of 8 bytes, and larger ones go to the general
 * heap. Many checks compare addresses or heap growth, and the pool is shared by the whole program.
 * The tests therefore hand their blocks back with a size of the same class.
 */
#include "core/ZoPoolAllocator.h"
#include "core/ZoSTLAllocator.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstring>

#include <list>
#include <map>
#include <string>
#include <vector>

namespace {

struct ClassCase {
    unsigned size;
    int index;
};

// The index is the size rounded up to 8, divided by 8, less one: 100 becomes 104, which is 13
// eighths and so index 12. Size 0 would give -1 by that rule and is expected in class 0 instead.
TEST(PoolAllocator, SizeClassMapping) {
    const ClassCase cases[] = {
        {0, 0},  {1, 0},  {7, 0},    {8, 0},    {9, 1},    {16, 1},   {17, 2},
        {24, 2}, {25, 3}, {100, 12}, {504, 62}, {505, 63}, {511, 63}, {512, 63},
    };
    for (const ClassCase& c : cases)
        EXPECT_EQ(ZoPoolAllocator::classIndex(c.size), c.index) << c.size;
}

TEST(PoolAllocator, OneAndEightShareAClassNineUsesTheNext) {
    void* a = ZoPoolAllocator::allocate(1);
    ZoPoolAllocator::deallocate(a, 1);
    void* b = ZoPoolAllocator::allocate(8);
    EXPECT_EQ(b, a) << "1 and 8 bytes share the 8-byte class";
    ZoPoolAllocator::deallocate(b, 8);
    void* c = ZoPoolAllocator::allocate(9);
    EXPECT_NE(c, a) << "9 bytes come from the 16-byte class";
    ZoPoolAllocator::deallocate(c, 9);
    // Freed as 9 bytes and found again as 16: a block belongs to its class, not to the exact size
    // asked for.
    EXPECT_EQ(ZoPoolAllocator::allocate(16), c);
    EXPECT_EQ(ZoPoolAllocator::allocate(8), a);
    ZoPoolAllocator::deallocate(c, 16);
    ZoPoolAllocator::deallocate(a, 8);
}

TEST(PoolAllocator, ReleasedBlocksComeBackLastInFirstOut) {
    // The first, third, thirteenth and last class.
    for (unsigned size : {8u, 24u, 100u, 512u}) {
        void* p[3];
        for (void*& q : p)
            q = ZoPoolAllocator::allocate(size);
        ZoPoolAllocator::deallocate(p[0], size);
        ZoPoolAllocator::deallocate(p[1], size);
        ZoPoolAllocator::deallocate(p[2], size);
        EXPECT_EQ(ZoPoolAllocator::allocate(size), p[2]) << size;
        EXPECT_EQ(ZoPoolAllocator::allocate(size), p[1]) << size;
        EXPECT_EQ(ZoPoolAllocator::allocate(size), p[0]) << size;
        for (void* q : p)
            ZoPoolAllocator::deallocate(q, size);
    }
}

TEST(PoolAllocator, BlocksOfOneClassDoNotOverlap) {
    std::vector<char*> blocks;
    for (int i = 0; i < 200; ++i) {
        char* p = static_cast<char*>(ZoPoolAllocator::allocate(40));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
        // With 200 blocks every fill value is different, so a foreign byte cannot go unnoticed.
        std::memset(p, i & 0xFF, 40);
        blocks.push_back(p);
    }
    // Read back only after all blocks are filled, so that a later block writing into an earlier
    // one shows up.
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 40; ++j)
            ASSERT_EQ(static_cast<unsigned char>(blocks[i][j]), i & 0xFF);
    for (char* p : blocks)
        ZoPoolAllocator::deallocate(p, 40);
}

TEST(PoolAllocator, AboveFiveHundredTwelveGoesToTheHeap) {
    unsigned before = ZoPoolAllocator::getHeapSize();
    // One byte above the largest class. The release must name the same size, since the size
    // decides whether the block goes to the pool or to the heap.
    void* p = ZoPoolAllocator::allocate(513);
    ASSERT_NE(p, nullptr);
    // A pointer from the general heap: the heap can tell its size.
    EXPECT_GE(malloc_usable_size(p), 513u);
    EXPECT_EQ(ZoPoolAllocator::getHeapSize(), before) << "no chunk memory for a large block";
    ZoPoolAllocator::deallocate(p, 513);
}

TEST(PoolAllocator, ChunksGrowWithTheHeapAlreadyTaken) {
    // Exhaust the current chunk with a class nobody else uses here, then watch one refill.
    unsigned before = ZoPoolAllocator::getHeapSize();
    // An ordinary vector with the standard allocator, so its own growth takes nothing from the
    // pool being measured.
    std::vector<void*> held;
    // Ends with the first request that makes the pool take a chunk, so exactly one growth is
    // measured.
    while (ZoPoolAllocator::getHeapSize() == before)
        held.push_back(ZoPoolAllocator::allocate(496));
    unsigned grown = ZoPoolAllocator::getHeapSize() - before;
    // One new chunk: 2 x (496 x 20) plus a sixteenth of the heap taken before, rounded up to 8.
    EXPECT_EQ(grown, 2u * 496u * 20u + ((before / 16 + 7) & ~7u));
    for (void* p : held)
        ZoPoolAllocator::deallocate(p, 496);
}

TEST(PoolAllocator, NullBlockReleaseIsIgnored) {
    void* a = ZoPoolAllocator::allocate(32);
    ZoPoolAllocator::deallocate(a, 32);
    ZoPoolAllocator::deallocate(nullptr, 32);
    EXPECT_EQ(ZoPoolAllocator::allocate(32), a) << "the null block did not enter the free list";
    ZoPoolAllocator::deallocate(a, 32);
}

// The string member makes construction and destruction matter, and `alive` shows that each
// happened once.
struct Counted {
    static int alive;
    int value;
    std::string text;
    Counted(int v, std::string t) : value(v), text(std::move(t)) { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(PoolAllocator, NewObjectConstructsInPoolMemoryAndDeleteObjectDestroys) {
    Counted* c = ZoPoolAllocator::newObject<Counted>(7, "seven");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(c->text, "seven");
    EXPECT_EQ(Counted::alive, 1);
    ZoPoolAllocator::deleteObject(c);
    EXPECT_EQ(Counted::alive, 0);
    // Its block is the next one handed out for that size.
    EXPECT_EQ(ZoPoolAllocator::allocate(sizeof(Counted)), static_cast<void*>(c));
    // Released as raw memory: no object was constructed in this block the second time.
    ZoPoolAllocator::deallocate(c, sizeof(Counted));
    // A null pointer must not run the destructor, which would take the count to -1.
    ZoPoolAllocator::deleteObject<Counted>(nullptr);
    EXPECT_EQ(Counted::alive, 0);
}

TEST(PoolAllocator, StlAllocatorServesContainers) {
    std::list<int, ZoSTLAllocator<int>> l;
    // The allocator's value type has to be the map's own, a pair with a const key.
    std::map<int, std::string, std::less<int>, ZoSTLAllocator<std::pair<const int, std::string>>> m;
    // A thousand doubles need at least 8000 bytes, so growing this vector passes from pool blocks
    // to the general heap.
    std::vector<double, ZoSTLAllocator<double>> v;
    for (int i = 0; i < 1000; ++i) {
        l.push_back(i);
        m[i] = std::to_string(i);
        v.push_back(i * 0.5);
    }
    int sum = 0;
    for (int x : l)
        sum += x;
    EXPECT_EQ(sum, 999 * 1000 / 2);
    EXPECT_EQ(m[500], "500");
    EXPECT_EQ(v[999], 499.5);
    // A list node is one pool block: the freed node is reused by the next insertion.
    auto it = l.begin();
    // Kept only for comparison; after pop_front the node is freed and must not be read through it.
    const int* addr = &*it;
    l.pop_front();
    l.push_front(-1);
    EXPECT_EQ(&l.front(), addr);
}

} // namespace
