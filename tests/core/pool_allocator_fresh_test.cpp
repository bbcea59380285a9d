// The very first pool request of a process: its own program, so no other
// test has touched the pool before it.
#include "core/ZoPoolAllocator.h"

#include <gtest/gtest.h>

TEST(PoolAllocatorFresh, FirstAllocate24TakesOne960ByteChunkAndLeaves19Blocks) {
    ASSERT_EQ(ZoPoolAllocator::getHeapSize(), 0u) << "the pool was used before this test";
    char* first = static_cast<char*>(ZoPoolAllocator::allocate(24));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ZoPoolAllocator::getHeapSize(), 2u * 24u * 20u);

    // The next 19 requests of 17..24 bytes come from the same refill, in address order.
    for (int i = 1; i <= 19; ++i) {
        unsigned size = 17 + static_cast<unsigned>(i % 8);
        char* p = static_cast<char*>(ZoPoolAllocator::allocate(size));
        EXPECT_EQ(p, first + 24 * i) << "request " << i << " of " << size << " bytes";
    }
    EXPECT_EQ(ZoPoolAllocator::getHeapSize(), 960u);

    // The 21st is carved from the rest of the same chunk: still no new heap memory.
    char* next = static_cast<char*>(ZoPoolAllocator::allocate(24));
    EXPECT_EQ(next, first + 24 * 20);
    EXPECT_EQ(ZoPoolAllocator::getHeapSize(), 960u);

    // Give everything back so the chunk stays reachable through the free list.
    for (int i = 0; i <= 20; ++i)
        ZoPoolAllocator::deallocate(first + 24 * i, 24);
}
