// ZoPoolAllocator against glibc malloc/free: one block at a time and batches
// of 1000 blocks held at once, at 24, 100 and 512 bytes, on 1 and 4 threads.
// Items are blocks (allocated and released once).
//
// Process state changes glibc's speed, so the cases run in three phases, the
// pool and glibc side by side in each:
//   1. no thread started yet (glibc in its single-thread mode), default settings;
//   2. the same with glibc's trim threshold raised: a batch of 1000 x 512 bytes
//      frees 516 KiB, above the default 128 KiB, and glibc then gives the top of
//      its heap back to the kernel every iteration and faults it in again
//      (see the minflt column). The pool keeps its memory, so this is the fair case;
//   3. after a thread has been started (glibc stays in its multi-thread mode),
//      threshold still raised; here also the 4-thread cases. Pin them to 4 cores
//      (taskset -c a-b) for the 4-thread figures.
#include "core/ZoPoolAllocator.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/single_threaded.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
constexpr int kBatch = 1000;

struct Pool {
    static void* get(size_t n) { return ZoPoolAllocator::allocate(static_cast<unsigned>(n)); }
    static void put(void* p, size_t n) { ZoPoolAllocator::deallocate(p, static_cast<unsigned>(n)); }
};
struct Malloc {
    static void* get(size_t n) { return std::malloc(n); }
    static void put(void* p, size_t) { std::free(p); }
};

template <class A> void single(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    nbbench::FaultCounter faults;
    for (auto _ : state) {
        void* p = A::get(size);
        benchmark::DoNotOptimize(p);
        A::put(p, size);
    }
    faults.finish(state);
    state.SetItemsProcessed(state.iterations());
}

template <class A> void batch(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<void*> held(kBatch);
    nbbench::FaultCounter faults;
    for (auto _ : state) {
        for (void*& p : held)
            p = A::get(size);
        benchmark::DoNotOptimize(held.data());
        for (void* p : held)
            A::put(p, size);
    }
    faults.finish(state);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void printMode() {
    std::printf("glibc single-thread mode: %s, trim threshold: %s\n", __libc_single_threaded ? "yes" : "no",
                std::getenv("NB_BENCH_TRIM_RAISED") ? "raised" : "default");
}

void raiseTrimThreshold() {
    // Far above a batch's 516 KiB: freed memory stays in the heap, as the pool's does.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    setenv("NB_BENCH_TRIM_RAISED", "1", 1);
}
} // namespace

static void BM_PoolSingle(benchmark::State& s) {
    single<Pool>(s);
}
static void BM_MallocSingle(benchmark::State& s) {
    single<Malloc>(s);
}
static void BM_PoolBatch(benchmark::State& s) {
    batch<Pool>(s);
}
static void BM_MallocBatch(benchmark::State& s) {
    batch<Malloc>(s);
}
BENCHMARK(BM_PoolSingle)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MallocSingle)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_PoolBatch)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MallocBatch)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();

int main(int argc, char** argv) {
    std::vector<nbbench::Phase> phases = {
        {"no thread started, default malloc settings", "threads:1$", printMode},
        {"no thread started, trim threshold raised", "Batch.*threads:1$",
         [] {
             raiseTrimThreshold();
             printMode();
         }},
        {"a thread started, trim threshold raised", ".",
         [] {
             std::thread([] {}).join();
             printMode();
         }},
    };
    return nbbench::runWithRatios(argc, argv, {{"BM_PoolSingle", "BM_MallocSingle"}, {"BM_PoolBatch", "BM_MallocBatch"}},
                                  phases);
}
