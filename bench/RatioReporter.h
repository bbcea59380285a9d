// Benchmark programs' reporter: after the usual table, each case beside its baseline,
// as the median over all repetitions. Programs may run in phases, each in a process
// state of its own (no thread started yet, allocator settings), so that a case and its
// baseline always run in the same state.
// Depends on Google Benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace nbbench {

// Minor page faults of the calling thread, for a "minflt" counter per iteration: a case that
// faults memory in again each iteration measures the kernel, not the code.
inline long threadMinorFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// Counts the faults of a benchmark's loop: construct before the loop, call finish after.
class FaultCounter {
public:
    FaultCounter() : m_start(threadMinorFaults()) {}
    void finish(benchmark::State& state) const {
        state.counters["minflt"] = benchmark::Counter(static_cast<double>(threadMinorFaults() - m_start),
                                                      benchmark::Counter::kAvgIterations);
    }

private:
    long m_start;
};

// One pass over a selection of benchmarks in one process state. setUp runs first and puts
// the process into that state; states only ever get added (a thread once started stays
// started), so the phases run in the order given.
struct Phase {
    std::string label;
    std::string filter; // benchmark name regex
    std::function<void()> setUp;
};

// Collects nanoseconds per item (per iteration when the benchmark counts no items) of every
// repetition, and prints each case beside its baseline: medians, the number of repetitions
// behind them, the time ratio (below 1: the case is faster) and the faults per iteration
// when the case counts them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The case's name and its baseline's; arguments and threads are matched.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : m_pairs(std::move(pairs)) {}

    void setPhase(const std::string& label) {
        m_phase = label;
        m_order.push_back(label);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            const bool iteration = r.run_type == Run::RT_Iteration;
            if (!iteration && r.aggregate_name != "median") continue;
            Series& s = m_series[m_phase][r.benchmark_name().substr(0, iteration ? std::string::npos
                                                                                  : r.benchmark_name().size() -
                                                                                        r.aggregate_name.size() - 1)];
            const double ns = nsPerItem(r);
            auto faults = r.counters.find("minflt");
            if (iteration) {
                s.ns.push_back(ns);
                if (faults != r.counters.end()) s.faults.push_back(faults->second.value);
            } else {
                // Kept for when the repetitions themselves are not reported.
                s.aggregateNs = ns;
                s.aggregateRepetitions = r.repetitions;
                if (faults != r.counters.end()) s.aggregateFaults = faults->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The table of every phase run so far.
    void printRatios() {
        std::ostream& out = GetOutputStream();
        char line[256];
        bool aggregatesOnly = false;
        for (const std::string& phase : m_order) {
            const std::map<std::string, Series>& series = m_series[phase];
            out << "\n" << (phase.empty() ? std::string("ratios") : "ratios, " + phase) << " (medians)\n";
            std::snprintf(line, sizeof line, "%-42s %-36s %9s %9s %9s %5s %8s %8s\n", "case", "baseline", "ns",
                          "base ns", "ours/base", "reps", "minflt", "base");
            out << line;
            for (const auto& [name, mine] : series) {
                for (const auto& [a, b] : m_pairs) {
                    const bool match =
                        name.compare(0, a.size(), a) == 0 && (name.size() == a.size() || name[a.size()] == '/');
                    if (!match) continue;
                    auto other = series.find(b + name.substr(a.size()));
                    if (other == series.end()) continue;
                    const Summary x = mine.summary(), y = other->second.summary();
                    if (x.ns <= 0 || y.ns <= 0) continue;
                    aggregatesOnly = aggregatesOnly || x.fromAggregate || y.fromAggregate;
                    std::snprintf(line, sizeof line, "%-42s %-36s %9.2f %9.2f %8.2fx %4d%s %8s %8s\n", name.c_str(),
                                  b.c_str(), x.ns, y.ns, x.ns / y.ns, std::min(x.repetitions, y.repetitions),
                                  x.fromAggregate || y.fromAggregate ? "*" : " ", faultText(x).c_str(),
                                  faultText(y).c_str());
                    out << line;
                }
            }
        }
        if (aggregatesOnly)
            out << "* only aggregates were reported: the median aggregate stands for the repetitions\n";
    }

private:
    struct Summary {
        double ns = 0;
        double faults = -1; // none counted
        int repetitions = 0;
        bool fromAggregate = false;
    };
    struct Series {
        std::vector<double> ns, faults;
        double aggregateNs = 0, aggregateFaults = -1;
        long aggregateRepetitions = 0;

        Summary summary() const {
            Summary s;
            if (!ns.empty()) {
                s.ns = median(ns);
                s.faults = faults.empty() ? -1 : median(faults);
                s.repetitions = static_cast<int>(ns.size());
            } else {
                s.ns = aggregateNs;
                s.faults = aggregateFaults;
                s.repetitions = static_cast<int>(aggregateRepetitions);
                s.fromAggregate = true;
            }
            return s;
        }
    };

    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    static double nsPerItem(const Run& r) {
        auto items = r.counters.find("items_per_second");
        if (items != r.counters.end() && items->second.value > 0) return 1e9 / items->second.value;
        return r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }

    static std::string faultText(const Summary& s) {
        if (s.faults < 0) return "-";
        char t[32];
        std::snprintf(t, sizeof t, "%.1f", s.faults);
        return t;
    }

    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::string m_phase;
    std::vector<std::string> m_order;
    std::map<std::string, std::map<std::string, Series>> m_series;
};

// The main of a benchmark program that compares cases with their baselines. Without phases
// the benchmarks that the command line selects run once. With phases each phase runs its
// selection after its set-up; a --benchmark_filter given on the command line runs in the
// last phase only, after every set-up (a filter cannot be combined with a phase's own).
inline int runWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs,
                         std::vector<Phase> phases = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(pairs));
    const std::string userFilter = benchmark::GetBenchmarkFilter();
    const bool userChose = !userFilter.empty() && userFilter != "." && userFilter != "all";
    if (phases.empty()) phases.push_back(Phase{"", userFilter, nullptr});
    for (size_t i = 0; i < phases.size(); ++i) {
        const Phase& phase = phases[i];
        const bool last = i + 1 == phases.size();
        if (phase.setUp) phase.setUp();
        if (userChose && !last) continue;
        if (!phase.label.empty()) reporter.GetOutputStream() << "\n=== " << phase.label << " ===\n";
        reporter.setPhase(phase.label);
        benchmark::RunSpecifiedBenchmarks(&reporter, userChose ? userFilter : phase.filter);
    }
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace nbbench
