// ZoPoolAllocator against glibc malloc/free: one block at a time and batches
// of 1000 blocks held at once, at 24, 100 and 512 bytes, on 1 and 4 threads.
#include "core/ZoPoolAllocator.h"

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

namespace {
// After the usual table, each case beside its baseline: nanoseconds per item (per
// iteration when the benchmark counts no items) and how many times faster the case runs
// (below 1: slower).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The case's name and its baseline's; arguments and threads are matched.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            auto items = r.counters.find("items_per_second");
            m_ns[r.benchmark_name()] =
                items != r.counters.end() && items->second.value > 0
                    ? 1e9 / items->second.value
                    : r.real_accumulated_time * 1e9 / static_cast<double>(r.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        char line[160];
        std::snprintf(line, sizeof line, "\n%-46s %10s %12s %9s\n", "case", "ns", "baseline ns", "speed-up");
        out << line;
        for (const auto& [name, ns] : m_ns) {
            for (const auto& [mine, base] : m_pairs) {
                const bool match = name.compare(0, mine.size(), mine) == 0 &&
                                   (name.size() == mine.size() || name[mine.size()] == '/');
                auto other = match ? m_ns.find(base + name.substr(mine.size())) : m_ns.end();
                if (other == m_ns.end() || ns <= 0) continue;
                std::snprintf(line, sizeof line, "%-46s %10.2f %12.2f %8.2fx\n", name.c_str(), ns,
                              other->second, other->second / ns);
                out << line;
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, double> m_ns;
};
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::vector<std::pair<std::string, std::string>> pairs = {{"BM_PoolSingle", "BM_MallocSingle"},
                                                                    {"BM_PoolBatch", "BM_MallocBatch"}};
    RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
