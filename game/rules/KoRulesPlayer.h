// Plays the rules board headless: random and greedy as KoAutoPlayer plays them on the real
// board (the same choice on the same board, the same generator), and expectimax, which
// looks `depth` moves ahead through the chance of the entry cell and of the deck's draws
// (the remaining entries, and a refill's bonus odds) and rates the boards it reaches.
// Deterministic: the same board gives the same choice on any thread.
// Depends on: KoRulesBoard, KoPlayPolicy.
#pragma once

#include "game/rules/KoPlayPolicy.h"
#include "game/rules/KoRulesBoard.h"

#include <cstdint>
#include <functional>

class KoRulesPlayer {
public:
    static constexpr int kMaxDepth = 4;

    // `seed` is the game's seed (the policy derives its own generator from it).
    KoRulesPlayer(KoPlayPolicy policy, uint64_t seed, int depth = 2);

    // The direction of the next move, or -1 when no direction moves anything.
    int chooseDirection(const KoRulesBoard& board);
    // Plays until the board is stuck (or `maxMoves` committed moves). `afterMove` gets each
    // committed direction. Returns the number of committed moves.
    long playGame(KoRulesBoard& board, long maxMoves, const std::function<void(int)>& afterMove = {});

    // The rating of a settled board (higher is better); stuck boards rate lowest.
    static double rate(const int* cells);

private:
    struct DeckCounts {
        int of[5] = {}; // entries of value 1, 2, 3 and the bonus entry 4
        int total = 0;
    };
    double bestValue(const int* cells, int next, const DeckCounts& deck, int depth, int* direction) const;
    double moveValue(const int* cells, int next, const DeckCounts& deck, int direction, int depth) const;

    KoPlayPolicy _policy;
    KoSeededRandomSource _random;
    int _depth;
};
