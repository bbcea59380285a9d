// ZoPoolAllocator against glibc malloc/free: one block at a time and batches
// of 1000 blocks held at once, at 24, 100 and 512 bytes, on 1 and 4 threads.
#include "core/ZoPoolAllocator.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int kBatch = 1000;
}

static void BM_PoolSingle(benchmark::State& state) {
    const unsigned size = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        void* p = ZoPoolAllocator::allocate(size);
        benchmark::DoNotOptimize(p);
        ZoPoolAllocator::deallocate(p, size);
    }
}
BENCHMARK(BM_PoolSingle)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();

static void BM_MallocSingle(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_MallocSingle)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();

// Items are blocks: time per block of a batch allocated and then released.
static void BM_PoolBatch(benchmark::State& state) {
    const unsigned size = static_cast<unsigned>(state.range(0));
    std::vector<void*> held(kBatch);
    for (auto _ : state) {
        for (void*& p : held)
            p = ZoPoolAllocator::allocate(size);
        benchmark::DoNotOptimize(held.data());
        for (void* p : held)
            ZoPoolAllocator::deallocate(p, size);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PoolBatch)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();

static void BM_MallocBatch(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<void*> held(kBatch);
    for (auto _ : state) {
        for (void*& p : held)
            p = std::malloc(size);
        benchmark::DoNotOptimize(held.data());
        for (void* p : held)
            std::free(p);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocBatch)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();

int main(int argc, char** argv) {
    return nbbench::runWithRatios(argc, argv,
                                  {{"BM_PoolSingle", "BM_MallocSingle"}, {"BM_PoolBatch", "BM_MallocBatch"}});
}
