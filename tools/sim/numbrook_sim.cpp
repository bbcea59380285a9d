// numbrook-sim: plays complete games headless and prints the distribution of final scores
// and of the largest tiles, per policy. For balance questions. Plays on the rules board
// (plain data, every core) or on the real board (its tiles, actions and the engine's
// virtual clock); writes JSON, CSV and a chart; merges the slices of a study.
// Depends on: tools/sim SimRun and SimReport.
//
//   numbrook-sim [--games N] [--first-game K] [--seed S] [--policy random|greedy|expectimax|all]
//                [--depth D] [--board rules|scene] [--threads N] [--frame SECONDS]
//                [--json FILE] [--csv FILE] [--plot FILE.png]
//   numbrook-sim merge A.json B.json ... [--json FILE] [--csv FILE] [--plot FILE.png]
//   numbrook-sim --replay FILE
#include "tools/sim/SimReplay.h"
#include "tools/sim/SimReport.h"
#include "tools/sim/SimRun.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace nbsim;

// Command line of numbrook-sim: main chooses between merging slices, replaying a record and
// playing a run. For a run, parseOptions fills the settings and output paths, runGames plays while
// a ProgressBar reports, and then the text report is printed and the requested files are written.
// mergeMain gets its results from JSON slices instead and ends with the same report and file
// steps. Outside replay, which returns replayFile's own code, the exit code is 2 for unusable
// arguments or slices, 1 for a failed run, a failed output file or an unfinished game, and 0
// otherwise.
struct Outputs {
    std::string json, csv, plot;
};

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: numbrook-sim [--games N] [--first-game K] [--seed S] [--policy P[,P...]] [--depth D]\n"
                 "                    [--board rules|scene] [--threads N] [--frame SECONDS]\n"
                 "                    [--json FILE] [--csv FILE] [--plot FILE.png]\n"
                 "       numbrook-sim merge A.json B.json ... [--json FILE] [--csv FILE] [--plot FILE.png]\n"
                 "       numbrook-sim --replay FILE\n"
                 "  --games       complete games to play per policy (default 1000)\n"
                 "  --first-game  index of the first game: a slice of a larger study (default 0)\n"
                 "  --seed        the study's seed; each game's seed comes from it and the game's\n"
                 "                index, so the same seed plays the same games (default 7)\n"
                 "  --policy      random: any move that moves something; greedy: the move whose\n"
                 "                merges make the most points; expectimax: looks --depth moves ahead\n"
                 "                (rules board); a comma list or all plays each (default random)\n"
                 "  --depth       expectimax look-ahead in moves, 1 to 4 (default 2)\n"
                 "  --board       rules: the rules on plain data (default); scene: the real board\n"
                 "  --threads     rules board: games played in parallel (default: the cores this\n"
                 "                process may use); the scene board plays on one\n"
                 "  --frame       scene board: virtual frame length in seconds, at most 0.1 (default 0.1)\n"
                 "  --json, --csv the settings and every game (seed, moves, score, largest tile)\n"
                 "  --plot        a PNG chart of the score distribution and largest tiles (gnuplot)\n"
                 "  merge         combines the --json files of slices into the report of the whole\n"
                 "  --replay      plays a game record (the game writes game-record.txt beside its save)\n"
                 "                on both boards and prints both end states\n");
}

// Accepts the text only if strtod consumed something and left nothing, so "0.05x" is refused. A
// NaN fails the range comparisons and is refused as well. The value is written even when the
// result is false.
bool parseNumber(const char* text, double min, double max, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= min && value <= max;
}

// Whole decimal numbers only: "1e3" or "7.5" is no count or seed, and no sign.
bool parseCount(const char* text, unsigned long long min, unsigned long long max, unsigned long long& value) {
    // strtoull itself would skip leading blanks and accept a sign, turning "-1" into the largest
    // value, so the first character must be a digit.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    // Overflow shows only in errno, since the value returned for it, ULLONG_MAX, is also a valid
    // seed. strtoull does not reset errno on success, so it is cleared first.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= min && value <= max;
}

bool parsePolicies(const char* text, std::vector<KoPlayPolicy>& policies) {
    policies.clear();
    if (std::strcmp(text, "all") == 0) {
        policies = {KoPlayPolicy::Random, KoPlayPolicy::Greedy, KoPlayPolicy::Expectimax};
        return true;
    }
    std::string list(text);
    size_t start = 0;
    // With "random,greedy" (13 characters) the first pass ends at 6 and the next starts at 7; that
    // one ends at 13, start becomes 14 and the loop stops. The comparison includes the size so
    // that the empty name after a trailing comma still reaches the parser.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        KoPlayPolicy p;
        if (!KoPlayPolicies::parse(list.substr(start, end - start).c_str(), p)) return false;
        for (KoPlayPolicy q : policies)
            if (q == p) return false; // the same policy twice would report it twice
        policies.push_back(p);
        start = end + 1;
    }
    return !policies.empty();
}

// The affinity mask comes first because the process may be confined to fewer cores than the
// machine has. The online count is the fallback when the mask cannot be read, and 1 when that
// fails too.
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

// One option with its value; false (with a message) for anything else.
bool parseOutput(const std::string& arg, const char* value, Outputs& out) {
    // Shared by parseOptions and mergeMain, so both modes take the same output options. A repeated
    // option replaces the earlier path.
    if (arg == "--json") out.json = value;
    else if (arg == "--csv") out.csv = value;
    else if (arg == "--plot") out.plot = value;
    else return false;
    return true;
}

bool parseOptions(int argc, char** argv, Settings& s, Outputs& out) {
    bool threadsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested before the check for a value, so that help works as the last argument.
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "numbrook-sim: %s needs a value\n", arg.c_str());
            return false;
        }
        const char* value = argv[++i];
        double number = 0;
        unsigned long long count = 0;
        // Each branch tests the name and the value together, so a known option with a bad value
        // falls through to the last branch: "--depth 5" is outside 1 to 4, parseOutput does not
        // know the name, and the error is printed. The branches for --policy and --board are empty
        // because their parsers write straight into the settings.
        if (arg == "--games" && parseCount(value, 1, 1000000000ULL, count)) {
            s.games = static_cast<long>(count);
        } else if (arg == "--first-game" && parseCount(value, 0, 1000000000000ULL, count)) {
            s.firstGame = static_cast<long>(count);
        } else if (arg == "--seed" && parseCount(value, 0, ULLONG_MAX, count)) {
            s.seed = count;
        } else if (arg == "--policy" && parsePolicies(value, s.policies)) {
        } else if (arg == "--depth" && parseCount(value, 1, 4, count)) {
            s.depth = static_cast<int>(count);
        } else if (arg == "--board" && parseBoard(value, s.board)) {
        } else if (arg == "--threads" && parseCount(value, 1, 1024, count)) {
            s.threads = static_cast<int>(count);
            threadsGiven = true;
        } else if (arg == "--frame" && parseNumber(value, 0.001, 0.1, number)) {
            s.frame = static_cast<float>(number);
        } else if (!value[0] || !parseOutput(arg, value, out)) {
            std::fprintf(stderr, "numbrook-sim: bad option %s %s\n", arg.c_str(), value);
            return false;
        }
    }
    // Checked after the loop because options come in any order: --board may follow the --threads
    // or --policy it conflicts with. An explicit --threads 1 is accepted.
    if (s.board == Board::Scene) {
        if (threadsGiven && s.threads > 1) {
            std::fprintf(stderr, "numbrook-sim: the scene board plays on one thread; leave out --threads\n");
            return false;
        }
        for (KoPlayPolicy p : s.policies) {
            if (p == KoPlayPolicy::Expectimax) {
                std::fprintf(stderr, "numbrook-sim: expectimax plays on the rules board only\n");
                return false;
            }
        }
        s.threads = 1;
    } else if (!threadsGiven) {
        s.threads = usableCores();
    }
    return true;
}

// A bar on standard error when it is a terminal and the run has taken a second.
class ProgressBar {
public:
    // The one-second delay counts from construction, so the bar should be built right before the
    // run.
    ProgressBar() : _terminal(::isatty(STDERR_FILENO) == 1), _start(std::chrono::steady_clock::now()) {}
    // Blanks the first 60 columns and returns to the line's start, so that what is printed next
    // does not mix with the bar.
    ~ProgressBar() {
        if (_shown) std::fprintf(stderr, "\r%60s\r", "");
    }
    bool isTerminal() const { return _terminal; }
    void operator()(long done, long total) {
        // The test of total also guards the divisions below.
        if (!_terminal || total <= 0) return;
        // Once the bar has been drawn the delay no longer applies, and later calls skip the clock.
        if (!_shown && std::chrono::steady_clock::now() - _start < std::chrono::seconds(1)) return;
        _shown = true;
        const int width = 30;
        // Multiplies before dividing to keep the integer fraction: 500 of 2000 games gives 30 *
        // 500 / 2000 = 7 marks, then 23 blanks and 25%.
        const int filled = static_cast<int>(width * done / total);
        // The precision cuts the string of marks to the filled part, so that string must be at
        // least `width` long.
        std::fprintf(stderr, "\r[%.*s%*s] %3d%% %ld/%ld games", filled, "##############################",
                     width - filled, "", static_cast<int>(100 * done / total), done, total);
        std::fflush(stderr);
    }

private:
    bool _terminal;
    bool _shown = false;
    std::chrono::steady_clock::time_point _start;
};

// Stops at the first failure, so the message belongs to that file; files written before it stay.
bool writeOutputs(const Outputs& out, const Settings& s, const std::vector<GameResult>& results) {
    std::string problem;
    bool ok = true;
    if (!out.json.empty() && !writeJson(out.json, s, results, &problem)) ok = false;
    if (ok && !out.csv.empty() && !writeCsv(out.csv, results, &problem)) ok = false;
    if (ok && !out.plot.empty() && !writePlot(out.plot, s, results, &problem)) ok = false;
    if (!ok) std::fprintf(stderr, "numbrook-sim: %s\n", problem.c_str());
    return ok;
}

// Returns an exit code, not a truth value: 0 when all games finished, 1 otherwise.
int allFinished(const std::vector<GameResult>& results) {
    for (const GameResult& r : results)
        if (!r.finished) return 1; // a game that never ended: report it
    return 0;
}

int mergeMain(int argc, char** argv) {
    std::vector<Slice> slices;
    Outputs out;
    // Starts at 2 because argv[1] is the word merge. Slice files and output options may be mixed
    // in any order.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc || !argv[i + 1][0] || !parseOutput(arg, argv[i + 1], out)) {
                std::fprintf(stderr, "numbrook-sim: bad option %s\n", arg.c_str());
                usage(stderr);
                return 2;
            }
            // Steps over the option's value, which would otherwise be read as a slice file.
            ++i;
            continue;
        }
        Slice slice;
        slice.path = arg;
        std::string problem;
        if (!readJson(arg, slice.settings, slice.results, &problem)) {
            std::fprintf(stderr, "numbrook-sim: %s\n", problem.c_str());
            return 2;
        }
        slices.push_back(std::move(slice));
    }
    Settings merged;
    std::vector<GameResult> results;
    std::string problem;
    if (!mergeSlices(std::move(slices), merged, results, &problem)) {
        std::fprintf(stderr, "numbrook-sim: merge: %s\n", problem.c_str());
        return 2;
    }
    printReport(stdout, merged, results, {});
    if (!writeOutputs(out, merged, results)) return 1;
    return allFinished(results);
}

} // namespace

int main(int argc, char** argv) {
    // The two special modes are recognized only as the first argument; further along, parseOptions
    // refuses them as options.
    if (argc > 1 && std::strcmp(argv[1], "merge") == 0) return mergeMain(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--replay") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "numbrook-sim: --replay takes one file and nothing else\n");
            usage(stderr);
            return 2;
        }
        return replayFile(argv[2], stdout);
    }
    Settings settings;
    Outputs out;
    if (!parseOptions(argc, argv, settings, out)) {
        usage(stderr);
        return 2;
    }
    std::vector<GameResult> results;
    std::vector<double> seconds;
    std::string problem;
    bool played = false;
    {
        // The inner block ends the bar's life before anything else is printed, so its destructor
        // clears the line ahead of the report or the error message.
        ProgressBar bar;
        Progress progress;
        // Left empty without a terminal, which also changes how runRules works: the calling thread
        // then plays games instead of polling. The bar can be captured by reference without a lock
        // because the callback runs on this thread and dies with the block.
        if (bar.isTerminal()) progress = [&bar](long done, long total) { bar(done, total); };
        played = runGames(settings, results, seconds, &problem, progress);
    }
    if (!played) {
        std::fprintf(stderr, "numbrook-sim: %s\n", problem.c_str());
        return 1;
    }
    // Printed before the files are written, so a file that cannot be written does not cost the
    // text report.
    printReport(stdout, settings, results, seconds);
    if (!writeOutputs(out, settings, results)) return 1;
    // An unfinished game changes only the exit code, after all the output has been produced.
    return allFinished(results);
}
