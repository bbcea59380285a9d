// numbrook-sim's speed, each case beside its baseline in the same process:
//   - RulesBoard vs PlainRules: committed moves per second of the rules board (and its
//     player) against the plain reference (bench/PlainRules.h), the same seeded games, one
//     thread. Pin it: taskset -c 2 build/rel/sim_bench --benchmark_filter='Board|Plain'
//   - RulesOnThreads/N: the same batch of games on one thread and on N, alternating; its
//     "per_thread" counter is the speed-up divided by N. Give it N cores:
//     taskset -c 0-7 build/rel/sim_bench --benchmark_filter=OnThreads
//   - RulesBoard/expectimax/D: moves per second at look-ahead D, beside greedy on the rules
//     board; ExpectimaxStrength: its median score at depth 2 against greedy's, same games.
// The real board's moves per second are in rules_bench.
#include "bench/PlainRules.h"
#include "bench/RatioReporter.h"
#include "game/rules/KoRulesBoard.h"
#include "game/rules/KoRulesPlayer.h"
#include "game/rules/KoSeededRandomSource.h"
#include "tools/sim/SimRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Moves, game after game from seed 1 on, until the loop ends.
template <class Play>
void playMoves(benchmark::State& state, Play&& play) {
    long moves = 0;
    for (auto _ : state)
        moves += play();
    state.SetItemsProcessed(moves);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}

// One move per iteration on the rules board, restarting each game that ends.
struct RulesGames {
    RulesGames(KoPlayPolicy policy, int depth) : policy(policy), depth(depth), board(random) { restart(); }
    void restart() {
        ++seed;
        random.reseed(seed);
        board.startGame();
        player = KoRulesPlayer(policy, seed, depth);
    }
    long operator()() {
        const int d = player.chooseDirection(board);
        if (d < 0 || !board.move(d) || board.isFinished()) {
            restart();
            return d < 0 ? 0 : 1;
        }
        return 1;
    }
    KoPlayPolicy policy;
    int depth;
    uint64_t seed = 0;
    KoSeededRandomSource random;
    KoRulesBoard board;
    KoRulesPlayer player{KoPlayPolicy::Random, 0};
};

void BM_RulesBoard(benchmark::State& state, KoPlayPolicy policy) {
    RulesGames games(policy, static_cast<int>(state.range(0)));
    playMoves(state, games);
}
void BM_PlainRules(benchmark::State& state, nbbench::PlainRules::Policy policy) {
    nbbench::PlainGames games(policy);
    playMoves(state, games);
}

// A batch of whole games through the simulator's runner, timed.
double runBatch(nbsim::Settings s, long& moves) {
    std::vector<nbsim::GameResult> results;
    std::vector<double> seconds;
    const auto start = std::chrono::steady_clock::now();
    nbsim::runGames(s, results, seconds, nullptr);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const nbsim::GameResult& r : results)
        moves += r.moves;
    return elapsed;
}

// Each iteration plays one batch on one thread and the same batch on N, back to back, so
// both see the machine in the same state; the time is the N threads'. "per_thread" is the
// speed-up over all iterations divided by N (the goal is at least 0.8).
void BM_RulesOnThreads(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    nbsim::Settings s;
    s.policies = {KoPlayPolicy::Greedy};
    s.games = 2048 * threads;
    long moves = 0, movesAlone = 0;
    double alone = 0, together = 0;
    for (auto _ : state) {
        s.threads = 1;
        alone += runBatch(s, movesAlone);
        s.threads = threads;
        const double t = runBatch(s, moves);
        together += t;
        state.SetIterationTime(t);
        ++s.seed; // other games each time
    }
    if (moves != movesAlone) state.SkipWithError("the threads played other games than one thread");
    state.SetItemsProcessed(moves);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["per_thread"] = together > 0 ? alone / together / threads : 0;
}

// Not a speed: the median final score of expectimax at depth 2 against greedy's, over the
// same seeded games (the goal is at least 5 times). In counters; the time is the games'.
void BM_ExpectimaxStrength(benchmark::State& state) {
    nbsim::Settings s;
    s.policies = {KoPlayPolicy::Greedy, KoPlayPolicy::Expectimax};
    s.depth = 2;
    s.games = state.range(0);
    s.threads = 1;
    std::vector<nbsim::GameResult> results;
    for (auto _ : state) {
        std::vector<double> seconds;
        nbsim::runGames(s, results, seconds, nullptr);
    }
    auto median = [&](KoPlayPolicy policy) {
        std::vector<int> scores;
        for (const nbsim::GameResult& r : results)
            if (r.policy == policy) scores.push_back(r.score);
        std::sort(scores.begin(), scores.end());
        return scores.empty() ? 0.0 : static_cast<double>(scores[scores.size() / 2]);
    };
    const double greedy = median(KoPlayPolicy::Greedy), expectimax = median(KoPlayPolicy::Expectimax);
    state.counters["greedy_median"] = greedy;
    state.counters["expectimax2_median"] = expectimax;
    state.counters["times_greedy"] = greedy > 0 ? expectimax / greedy : 0;
}

// The plain reference and the rules board must play the same games, or the comparison
// means nothing.
bool sameGames() {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        for (auto policy : {nbbench::PlainRules::Random, nbbench::PlainRules::Greedy}) {
            nbbench::PlainRules plain(seed, policy);
            while (plain.playOne()) {
            }
            const nbsim::GameResult r = nbsim::playRulesGame(
                policy == nbbench::PlainRules::Random ? KoPlayPolicy::Random : KoPlayPolicy::Greedy, 1, seed, 0);
            if (r.score != plain.score()) {
                std::fprintf(stderr, "sim_bench: seed %llu plays differently on the plain reference\n",
                             static_cast<unsigned long long>(seed));
                return false;
            }
        }
    }
    return true;
}

} // namespace

// The argument is the expectimax depth; greedy ignores it, and stands beside each depth.
BENCHMARK_CAPTURE(BM_RulesBoard, random, KoPlayPolicy::Random)->Arg(1)->Repetitions(5);
BENCHMARK_CAPTURE(BM_PlainRules, random, nbbench::PlainRules::Random)->Arg(1)->Repetitions(5);
BENCHMARK_CAPTURE(BM_RulesBoard, greedy, KoPlayPolicy::Greedy)->Arg(1)->Arg(2)->Arg(3)->Repetitions(5);
BENCHMARK_CAPTURE(BM_PlainRules, greedy, nbbench::PlainRules::Greedy)->Arg(1)->Repetitions(5);
BENCHMARK_CAPTURE(BM_RulesBoard, expectimax, KoPlayPolicy::Expectimax)->Arg(1)->Arg(2)->Arg(3)->Repetitions(5);
BENCHMARK(BM_ExpectimaxStrength)->Arg(101)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RulesOnThreads)->Arg(2)->Arg(4)->Arg(8)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!sameGames()) return 1;
    return nbbench::runWithRatios(argc, argv,
                                  {{"BM_RulesBoard/random", "BM_PlainRules/random"},
                                   {"BM_RulesBoard/greedy", "BM_PlainRules/greedy"},
                                   {"BM_RulesBoard/expectimax", "BM_RulesBoard/greedy"}});
}
