// numbrook-sim's games. Depends on: game/rules, SimSceneBoard.
#include "tools/sim/SimRun.h"

#include "game/rules/KoAutoPlayer.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoRulesBoard.h"
#include "game/rules/KoRulesPlayer.h"
#include "game/rules/KoSeededRandomSource.h"

#include "tools/sim/SimSceneBoard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace nbsim {

namespace {

constexpr long kMaxMoves = 1000000;

// Xor-shifts and multiplications by odd numbers can each be undone modulo 2^64, so two different
// inputs never give the same output.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The rules board on `threads` threads: each takes the next game not yet taken, so a slow
// game holds up only its own thread.
void runRules(const Settings& s, KoPlayPolicy policy, GameResult* out, const Progress& progress, long doneBefore,
              long total) {
    // Each counter on a cache line of its own: every thread writes both.
    struct alignas(64) Counter {
        std::atomic<long> value{0};
    };
    Counter next, done;
    auto work = [&] {
        // fetch_add returns the old value, so no index goes to two threads. Each worker overshoots
        // by one when it stops, which is why finished games have a counter of their own.
        for (long i = next.value.fetch_add(1); i < s.games; i = next.value.fetch_add(1)) {
            const long index = s.firstGame + i;
            // No lock is needed: each i is taken once, so the threads write to different slots.
            out[i] = playRulesGame(policy, s.depth, gameSeed(s.seed, index), index);
            // Relaxed order is enough for a count; the joins below are what make the results
            // visible to the caller.
            done.value.fetch_add(1, std::memory_order_relaxed);
        }
    };
    const int threads = static_cast<int>(std::min<long>(std::max(1, s.threads), s.games));
    // With a progress report every worker is a thread of its own and this one reports;
    // without, this thread plays too.
    const int spawned = progress ? threads : threads - 1;
    std::vector<std::thread> pool;
    for (int t = 0; t < spawned; ++t)
        pool.emplace_back(work);
    if (progress) {
        while (done.value.load() < s.games) {
            progress(doneBefore + done.value.load(), total);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } else {
        work();
    }
    // Joining must come before the return, because the workers hold references to this function's
    // locals.
    for (std::thread& t : pool)
        t.join();
    if (progress) progress(doneBefore + s.games, total);
}

bool runScene(const Settings& s, KoPlayPolicy policy, GameResult* out, std::string* problem,
              const Progress& progress, long doneBefore, long total) {
    // Declared before the board so that it outlives it: the board keeps it installed as the
    // process-wide source until its destructor runs.
    KoSeededRandomSource random(s.seed);
    SceneBoard board(random);
    KoGrid* grid = board.getGrid();
    if (!grid) {
        *problem = board.getProblem();
        return false;
    }
    auto last = std::chrono::steady_clock::now();
    for (long i = 0; i < s.games; ++i) {
        const long index = s.firstGame + i;
        const uint64_t seed = gameSeed(s.seed, index);
        // Reseeding comes before the restart, so anything the restart draws depends on this game's
        // seed and not on the game before.
        random.reseed(seed);
        grid->restartGame();
        KoAutoPlayer player(grid, policy, seed);
        player.setFrameStep(s.frame);
        GameResult& r = out[i];
        r.policy = policy;
        r.game = index;
        r.seed = seed;
        r.moves = player.playGame(kMaxMoves);
        r.finished = grid->isFinishGame();
        r.score = grid->getFinalScore();
        r.largest = grid->getMaxValue();
        if (progress && std::chrono::steady_clock::now() - last > std::chrono::milliseconds(100)) {
            last = std::chrono::steady_clock::now();
            progress(doneBefore + i + 1, total);
        }
    }
    if (progress) progress(doneBefore + s.games, total);
    return true;
}

} // namespace

uint64_t gameSeed(uint64_t seed, long index) {
    // The odd multiplier keeps the products of different indices apart, and mix keeps them apart
    // too, so two games of one study never share a seed.
    return mix(mix(seed) + 0x9e3779b97f4a7c15ULL * (static_cast<uint64_t>(index) + 1));
}

GameResult playRulesGame(KoPlayPolicy policy, int depth, uint64_t seed, long index) {
    KoSeededRandomSource random(seed);
    KoRulesBoard board(random);
    board.startGame();
    KoRulesPlayer player(policy, seed, depth);
    GameResult r;
    r.policy = policy;
    r.game = index;
    r.seed = seed;
    r.moves = player.playGame(board, kMaxMoves);
    r.finished = board.isFinished();
    r.score = board.getFinalScore();
    r.largest = board.getMaxValue();
    return r;
}

bool runGames(const Settings& s, std::vector<GameResult>& results, std::vector<double>& seconds,
              std::string* problem, const Progress& progress) {
    const long total = s.games * static_cast<long>(s.policies.size());
    // Sized in full up front because the games are written through raw pointers: with 2 policies
    // of 1000 games there are 2000 slots, and the second policy starts at slot 1000.
    results.assign(static_cast<size_t>(total), GameResult{});
    seconds.clear();
    long done = 0;
    for (KoPlayPolicy policy : s.policies) {
        const auto start = std::chrono::steady_clock::now();
        GameResult* out = results.data() + done;
        if (s.board == Board::Rules) {
            runRules(s, policy, out, progress, done, total);
        } else if (!runScene(s, policy, out, problem, progress, done, total)) {
            return false;
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        done += s.games;
    }
    return true;
}

const char* boardName(Board board) { return board == Board::Rules ? "rules" : "scene"; }

bool parseBoard(const char* name, Board& board) {
    if (std::strcmp(name, "rules") == 0) {
        board = Board::Rules;
        return true;
    }
    if (std::strcmp(name, "scene") == 0) {
        board = Board::Scene;
        return true;
    }
    return false;
}

} // namespace nbsim
