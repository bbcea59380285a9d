// Benchmark programs' reporter: after the usual table, each case beside its baseline.
// Depends on Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace nbbench {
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

// The main of a benchmark program that compares cases with their baselines.
inline int runWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace nbbench
