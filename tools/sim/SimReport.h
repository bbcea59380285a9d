// numbrook-sim's outputs: the text table per policy, the JSON file of a run (its settings,
// then one entry per game) and its reading back for `merge`, a CSV file, and a chart of the
// score distribution and of the largest tiles drawn by gnuplot. Depends on: SimRun,
// nlohmann-json; gnuplot at run time for charts.
#pragma once

#include "tools/sim/SimRun.h"

#include <cstdio>
#include <string>
#include <vector>

namespace nbsim {

// The text report: per policy the moves, the final-score distribution and the largest
// tiles. `seconds` holds each policy's wall time; empty leaves out the timing (a merged
// report has none).
void printReport(FILE* out, const Settings& settings, const std::vector<GameResult>& results,
                 const std::vector<double>& seconds);

bool writeJson(const std::string& path, const Settings& settings, const std::vector<GameResult>& results,
               std::string* problem);
bool readJson(const std::string& path, Settings& settings, std::vector<GameResult>& results, std::string* problem);
bool writeCsv(const std::string& path, const std::vector<GameResult>& results, std::string* problem);
// A PNG of the score distribution (share of games at or below each score, per policy) and of
// the largest-tile counts per policy. Runs gnuplot without a shell; its output goes straight
// into `path`.
bool writePlot(const std::string& path, const Settings& settings, const std::vector<GameResult>& results,
               std::string* problem);

// Slices of one study (same board, policies, depth, seed and frame; games that follow on
// without gap or overlap) into the settings and results one run of the whole would give.
struct Slice {
    std::string path;
    Settings settings;
    std::vector<GameResult> results;
};
bool mergeSlices(std::vector<Slice> slices, Settings& settings, std::vector<GameResult>& results,
                 std::string* problem);

} // namespace nbsim
