// ZoString copies (one pointer copy and one count increment) against
// std::string copies, for texts of 10, 100 and 400 bytes. Each copy is made
// and dropped. "Same" copies one source again and again, so every copy waits
// for the previous count change; "Rotating" copies 64 different sources in
// turn, as a program copying many strings does.
#include "core/ZoString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr size_t kSources = 64;

template <typename S> std::vector<S> sources(size_t length) {
    std::vector<S> v;
    for (size_t i = 0; i < kSources; ++i) {
        std::string t(length, 'a');
        t[0] = static_cast<char>('A' + i % 26);
        v.emplace_back(t);
    }
    return v;
}

template <typename S> void copySame(benchmark::State& state) {
    const std::vector<S> src = sources<S>(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        S copy(src[0]);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}

template <typename S> void copyRotating(benchmark::State& state) {
    const std::vector<S> src = sources<S>(static_cast<size_t>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        S copy(src[i++ % kSources]);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}
} // namespace

static void BM_ZoStringCopySame(benchmark::State& s) {
    copySame<ZoString>(s);
}
static void BM_StdStringCopySame(benchmark::State& s) {
    copySame<std::string>(s);
}
static void BM_ZoStringCopyRotating(benchmark::State& s) {
    copyRotating<ZoString>(s);
}
static void BM_StdStringCopyRotating(benchmark::State& s) {
    copyRotating<std::string>(s);
}
BENCHMARK(BM_ZoStringCopySame)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_StdStringCopySame)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_ZoStringCopyRotating)->Arg(10)->Arg(100)->Arg(400);
BENCHMARK(BM_StdStringCopyRotating)->Arg(10)->Arg(100)->Arg(400);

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
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"BM_ZoStringCopySame", "BM_StdStringCopySame"},
        {"BM_ZoStringCopyRotating", "BM_StdStringCopyRotating"}};
    RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
