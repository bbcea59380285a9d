// Message dispatch: postMessage plus delivery by the pump to 3 function
// listeners, per message, against calling the same 3 std::functions directly.
#include "engine/Director.h"
#include "messaging/ZoMessageDispatch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int kBatch = 1000;
long gSum = 0;

std::function<int(SZoMessageInfo&)> makeListener(int k) {
    return [k](SZoMessageInfo& info) {
        gSum += info.messageId + k;
        return 0;
    };
}
} // namespace

static void BM_PostAndPumpTo3Listeners(benchmark::State& state) {
    eng::Director::getInstance()->reset();
    ZoMessageDispatch* dispatch = ZoMessageDispatch::shareDispatch();
    static bool registered = false;
    if (!registered) {
        for (int k = 0; k < 3; ++k)
            dispatch->addListener(makeListener(k), 0);
        registered = true;
    }
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            ZoMessageDispatch::shareDispatch()->postMessage(i, nullptr, nullptr);
        dispatch->onTimerMessagePump(0);
    }
    benchmark::DoNotOptimize(gSum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PostAndPumpTo3Listeners);

static void BM_Call3FunctionsDirectly(benchmark::State& state) {
    std::function<int(SZoMessageInfo&)> f[3] = {makeListener(0), makeListener(1), makeListener(2)};
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            SZoMessageInfo info(i, nullptr, nullptr);
            for (auto& fn : f)
                fn(info);
            benchmark::ClobberMemory();
        }
    }
    benchmark::DoNotOptimize(gSum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Call3FunctionsDirectly);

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
        {"BM_PostAndPumpTo3Listeners", "BM_Call3FunctionsDirectly"}};
    RatioReporter reporter(pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
