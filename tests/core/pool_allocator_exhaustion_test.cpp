// The pool when the general heap gives nothing more: run in a child process
// whose address space is capped, so the parent keeps its memory.
#include "core/ZoPoolAllocator.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Exit codes of the child tell the parent which step failed.
enum Step { kOk = 0, kNoCap = 2, kNoFallback = 3, kNotNullAtTheEnd = 4 };

bool inside(const std::vector<char*>& blocks, const char* p) {
    for (const char* b : blocks)
        if (p >= b && p < b + 512) return true;
    return false;
}

[[noreturn]] void exhaustTheHeap() {
    // Forty free 512-byte blocks to fall back on.
    std::vector<char*> big;
    for (int i = 0; i < 40; ++i)
        big.push_back(static_cast<char*>(ZoPoolAllocator::allocate(512)));
    std::vector<char*> spare(big);
    for (char* b : big)
        ZoPoolAllocator::deallocate(b, 512);

    // Cap the address space at what is mapped now.
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    rlimit cap{};
    cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    if (pages == 0 || setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(kNoCap);

    // Take 8-byte blocks until the pool gives null. Once the heap refuses, the blocks must come
    // from the free 512-byte blocks, carved as chunks.
    bool fellBack = false;
    for (long i = 0; i < 50000000; ++i) {
        const unsigned heapBefore = ZoPoolAllocator::getHeapSize();
        char* p = static_cast<char*>(ZoPoolAllocator::allocate(8));
        if (!p) {
            // The last word: nothing is left to carve, and the pool says so with null.
            std::_Exit(fellBack ? kOk : kNoFallback);
        }
        if (ZoPoolAllocator::getHeapSize() == heapBefore && inside(spare, p)) fellBack = true;
    }
    std::_Exit(kNotNullAtTheEnd);
}

TEST(PoolAllocatorExhaustion, FallsBackOnLargerFreeBlocksThenGivesNull) {
    if (kSanitized) GTEST_SKIP() << "a capped address space leaves no room for the sanitizer's shadow";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exhaustTheHeap(), ::testing::ExitedWithCode(kOk), "heap exhausted");
}

} // namespace
