// numbrook-sim's games: the settings of a run, one result per game, and the runs themselves,
// on the rules board (on every thread asked for) or on the real board (one thread: the
// engine's director and the game's random source are process-wide). A game's seed comes from
// the run's seed and the game's index alone, so any thread count and any split of a study
// into slices plays the same games. Depends on: game/rules (KoRulesBoard, KoRulesPlayer,
// KoGrid, KoAutoPlayer), SimSceneBoard.
#pragma once

#include "game/rules/KoPlayPolicy.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nbsim {

enum class Board { Rules, Scene };

struct Settings {
    Board board = Board::Rules;
    std::vector<KoPlayPolicy> policies{KoPlayPolicy::Random};
    int depth = 2;               // expectimax look-ahead
    uint64_t seed = 7;
    long firstGame = 0;          // index of the first game of this slice
    long games = 1000;           // games of this slice
    float frame = 0.1f;          // real board: the virtual frame length
    int threads = 1;
};

struct GameResult {
    KoPlayPolicy policy = KoPlayPolicy::Random;
    long game = 0; // index in the study
    uint64_t seed = 0;
    long moves = 0;
    int score = 0;
    int largest = 0;
    bool finished = false; // the game ended with a stuck board
};

// The seed of game `index` of a study with seed `seed`.
uint64_t gameSeed(uint64_t seed, long index);

// Plays one game on the rules board.
GameResult playRulesGame(KoPlayPolicy policy, int depth, uint64_t seed, long index);

// Called now and then with the games done so far (from the calling thread).
using Progress = std::function<void(long done, long total)>;

// Every game of the settings, for every policy in turn (results in that order, game by game);
// `seconds` gets each policy's wall time.
// The real board needs the resources (images-small) and returns false with a message when it
// cannot play; the rules board always plays.
bool runGames(const Settings& settings, std::vector<GameResult>& results, std::vector<double>& seconds,
              std::string* problem, const Progress& progress = {});

const char* boardName(Board board);
bool parseBoard(const char* name, Board& board);

} // namespace nbsim
