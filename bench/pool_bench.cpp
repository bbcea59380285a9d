// ZoPoolAllocator against glibc malloc/free: one block at a time and batches
// of 1000 blocks held at once, at 24, 100 and 512 bytes, on 1 and 4 threads.
// Items are blocks (allocated and released once).
//
// NOTE: the pool never gives memory back to the system: a freed block waits in its size
// class for the next allocation of that size, for the rest of the process. glibc returns
// freed memory above its trim threshold and reuses it across sizes.
//
// The pool is told each block's size when it is released; free() is not. The "Sized"
// cases give glibc the size too: free_sized() where glibc has it (2.39 and later), else
// the sized operator delete (libstdc++ passes it on to free(), so the size buys nothing
// there; the line before the tables says which one ran).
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

#include <dlfcn.h>
#include <malloc.h>
#include <sys/single_threaded.h>

#include <cstdio>
#include <cstdlib>
#include <new>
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

// free_sized(p, n) when this glibc has it, else the sized operator delete.
using FreeSized = void (*)(void*, size_t);
FreeSized freeSized() {
    static const FreeSized f = reinterpret_cast<FreeSized>(dlsym(RTLD_DEFAULT, "free_sized"));
    return f;
}
struct SizedFree {
    static void* get(size_t n) { return freeSized() ? std::malloc(n) : ::operator new(n); }
    static void put(void* p, size_t n) {
        if (FreeSized f = freeSized()) f(p, n);
        else ::operator delete(p, n);
    }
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
    std::printf("glibc single-thread mode: %s, trim threshold: %s, sized release: %s\n",
                __libc_single_threaded ? "yes" : "no", std::getenv("NB_BENCH_TRIM_RAISED") ? "raised" : "default",
                freeSized() ? "free_sized" : "operator delete(p, n)");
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
static void BM_SizedFreeSingle(benchmark::State& s) {
    single<SizedFree>(s);
}
static void BM_PoolBatch(benchmark::State& s) {
    batch<Pool>(s);
}
static void BM_MallocBatch(benchmark::State& s) {
    batch<Malloc>(s);
}
static void BM_SizedFreeBatch(benchmark::State& s) {
    batch<SizedFree>(s);
}
BENCHMARK(BM_PoolSingle)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MallocSingle)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_SizedFreeSingle)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_PoolBatch)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MallocBatch)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_SizedFreeBatch)->Arg(24)->Arg(100)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();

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
    return nbbench::runWithRatios(argc, argv, {{"BM_PoolSingle", "BM_MallocSingle"},
                                   {"BM_PoolSingle", "BM_SizedFreeSingle"},
                                   {"BM_PoolBatch", "BM_MallocBatch"},
                                   {"BM_PoolBatch", "BM_SizedFreeBatch"}},
                                  phases);
}
