// numbrook-sim: plays complete games headless on the real board with the engine's virtual
// clock and prints the distribution of final scores and of the largest tiles. For balance
// questions, and as a whole-process measure of committed moves per second.
// Depends on: game/rules (KoGrid, KoAutoPlayer, random sources), engine Director/Scene,
// FileUtils, SettingsStore.
//
//   numbrook-sim --games 1000 --seed 7 --policy random|greedy [--frame SECONDS]
#include "game/rules/KoAutoPlayer.h"
#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoSeededRandomSource.h"
#include "game/rules/KoTile.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Plays a number of complete games on one board with an automatic player, then prints statistics
// of scores, largest tiles and speed. The options are parsed first and the needed resources
// checked, so that a bad setup ends before a board exists. One board, one player and one random
// source serve the whole run, and each game begins with a restart of the board. The settings store
// and the random source are locals of an inner block: the director is reset while they still
// exist, and the temporary directory is removed after the store is gone. The exit code is 2 for
// bad options and 1 for a failed setup or an unfinished game.
struct Options {
    long games = 1000;
    unsigned long long seed = 7;
    KoAutoPlayer::Policy policy = KoAutoPlayer::Policy::Random;
    // Kept for the report. It points at a literal or into argv, and both outlive the run.
    const char* policyName = "random";
    float frame = 0.1f;
};

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: numbrook-sim [--games N] [--seed S] [--policy random|greedy] [--frame SECONDS]\n"
                 "  --games   complete games to play (default 1000)\n"
                 "  --seed    seed of the game's random source; same seed, same games (default 7)\n"
                 "  --policy  random: any move that moves something; greedy: the move whose\n"
                 "            merges make the most points (default random)\n"
                 "  --frame   virtual frame length in seconds, at most 0.1 (default 0.1)\n");
}

// Accepts the text when the number uses all of it: "0.05x" leaves a rest, and an empty text
// converts nothing. Not-a-number fails both comparisons and infinity fails the upper bound. The
// value is overwritten even when the result is false.
bool parseNumber(const char* text, double min, double max, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= min && value <= max;
}

// Whole decimal numbers only: "1e3" or "7.5" is no count or seed, and no sign.
bool parseCount(const char* text, unsigned long long min, unsigned long long max, unsigned long long& value) {
    // strtoull would skip leading blanks and accept a minus sign, turning "-1" into the largest
    // value, so the first character must be a digit.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success. An overflowing seed comes
    // back as ULLONG_MAX, which is within the seed's range, so errno alone tells the two apart.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= min && value <= max;
}

// Reads name and value pairs from left to right, so a repeated option takes its last value. Help
// ends the program at once, before later arguments are looked at. After a false result the options
// may be partly changed; the caller then prints the usage and stops.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
        // A refused value makes its condition false and falls through to the last branch, so a bad
        // value and an unknown name share one message. At least one game is required, which keeps
        // the divisions by the game count and the reads of the first and last score valid.
        if (arg == "--games" && parseCount(value, 1, 1000000000ULL, count)) {
            o.games = static_cast<long>(count);
        } else if (arg == "--seed" && parseCount(value, 0, ULLONG_MAX, count)) {
            o.seed = count;
        } else if (arg == "--policy" && KoAutoPlayer::parsePolicy(value, o.policy)) {
            o.policyName = value;
        } else if (arg == "--frame" && parseNumber(value, 0.001, 0.1, number)) {
            o.frame = static_cast<float>(number);
        } else {
            std::fprintf(stderr, "numbrook-sim: bad option %s %s\n", arg.c_str(), value);
            return false;
        }
    }
    return true;
}

// Picks the nearest entry of an ascending list, without interpolating. For 1000 scores and p =
// 0.10 the position is 0.10 * 999 + 0.5 = 100.4, so index 100; for 4 scores the median is index 2,
// the upper of the middle two.
int percentile(const std::vector<int>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage(stderr);
        return 2;
    }

    // Headless: pictures from the smallest set, no sound, a store of our own.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResolutionDirectory("images-small");
    // Every tile would log each missing file again: say it once and stop.
    for (const char* name :
         {KoTile::kBoxFile, KoTile::kNumberFont, KoTile::kScoreFont, KoGrid::kBackgroundFile}) {
        if (!files->isFileExist(name)) {
            std::fprintf(stderr,
                         "numbrook-sim: resource %s not found; build the assets or set NB_ASSET_DIR\n", name);
            return 1;
        }
    }
    KoEffectSound::setMuted(true);
    // The board flushes the store at the end of every game: keep it in memory-backed
    // storage when there is some, so the disk's sync time is not what gets measured.
    char dirTemplate[64];
    // mkdtemp needs the six X at the end and replaces them in place, so the template has to be a
    // writable array. The longer of the two paths takes 29 bytes with its terminator.
    std::snprintf(dirTemplate, sizeof dirTemplate, "%s/numbrook-sim-XXXXXX",
                  std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    // On success this points into dirTemplate, which therefore has to last until the directory is
    // removed.
    const char* dir = ::mkdtemp(dirTemplate);
    if (!dir) {
        std::perror("numbrook-sim: mkdtemp");
        return 1;
    }
    int status = 0;
    {
        // Declared inside the block so that the store is destroyed before its directory is
        // deleted.
        eng::SettingsStore store(std::string(dir) + "/settings.json");
        KoSeededRandomSource random(options.seed);
        // The current source is a plain pointer to a local, set before the board is created and
        // taken back at the end of the block.
        KoRandomSource::setCurrent(&random);

        eng::Director* director = eng::Director::getInstance();
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        KoGrid* grid = KoGrid::createWithColumnAndRowNum(4, 4);
        if (!grid) {
            std::fprintf(stderr, "numbrook-sim: cannot create the board\n");
            return 1;
        }
        grid->setSettingsStore(&store);
        scene->addChild(grid);
        // The player gets the same seed as the random source, so one number on the command line
        // sets both.
        KoAutoPlayer player(grid, options.policy, options.seed);
        player.setFrameStep(options.frame);

        std::vector<int> scores;
        std::map<int, long> largest;
        long moves = 0;
        const auto start = std::chrono::steady_clock::now();
        for (long g = 0; g < options.games; ++g) {
            grid->restartGame();
            moves += player.playGame(1000000);
            // The unfinished game still adds its score and largest tile to the statistics, and the
            // run goes on; the exit code alone records it.
            if (!grid->isFinishGame()) status = 1; // a game that never ended: report it
            scores.push_back(grid->getFinalScore());
            // A tile value seen for the first time starts at zero. The map is ordered by value, so
            // the table prints from the smallest tile up.
            ++largest[grid->getMaxValue()];
        }
        // Taken before sorting and printing, so the rate covers restarts and play but not the
        // report.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        // The percentiles, and the first and last entries used as minimum and maximum, depend on
        // this order.
        std::sort(scores.begin(), scores.end());
        double mean = 0;
        for (int s : scores)
            mean += s;
        mean /= static_cast<double>(scores.size());
        std::printf("numbrook-sim: %ld games, seed %llu, policy %s, frame %.3f s\n", options.games,
                    options.seed, options.policyName, options.frame);
        // A run too short for the clock to measure prints a rate of 0 instead of dividing by zero.
        std::printf("moves: %ld committed, %.1f per game; %.2f s, %.0f moves/s\n", moves,
                    static_cast<double>(moves) / static_cast<double>(options.games), seconds,
                    seconds > 0 ? static_cast<double>(moves) / seconds : 0.0);
        std::printf("final score: min %d, p10 %d, p25 %d, median %d, p75 %d, p90 %d, max %d, mean %.1f\n",
                    scores.front(), percentile(scores, 0.10), percentile(scores, 0.25),
                    percentile(scores, 0.5), percentile(scores, 0.75), percentile(scores, 0.90),
                    scores.back(), mean);
        std::printf("best score stored: %d\n", store.getIntegerForKey(KoGrid::kBestScoreKey, 0));
        std::printf("largest tile:\n");
        // Each game is counted under one tile value, so the counts add up to the number of games:
        // 250 of 1000 prints as 25.0%.
        for (const auto& [value, count] : largest)
            std::printf("  %6d  %7ld games  %5.1f%%\n", value, count,
                        100.0 * static_cast<double>(count) / static_cast<double>(options.games));

        // Done while the store and the random source are still alive, since the board was given
        // the store's address.
        director->reset();
        // Clears the pointer before the local source goes out of scope; otherwise it would dangle.
        KoRandomSource::setCurrent(nullptr);
    }
    // With an error code the removal reports failure without throwing, and a directory left behind
    // does not change the exit status.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
