// How a headless player chooses its moves, shared by the player of the real board
// (KoAutoPlayer) and the player of the rules board (KoRulesPlayer), so that both choose the
// same move on the same board. Depends on: KoSeededRandomSource.
#pragma once

#include "game/rules/KoSeededRandomSource.h"

#include <cstdint>

enum class KoPlayPolicy {
    Random,     // any direction that moves something, uniformly
    Greedy,     // the direction whose merges make the most points; ties to the earliest
    Expectimax, // looks ahead over the entry cells and the deck's draws (rules board only)
};

namespace KoPlayPolicies {

// "random", "greedy" or "expectimax".
bool parse(const char* name, KoPlayPolicy& policy);
const char* name(KoPlayPolicy policy);

// The policy's own generator for a game played with `seed`: apart from the game's source,
// so the game sees the same draws whatever the player does.
inline uint64_t playerSeed(uint64_t seed) { return seed ^ 0x9e3779b97f4a7c15ULL; }

// The four directions in a random order; the random policy takes the first that moves,
// which is uniform over those that move.
inline void shuffleDirections(KoSeededRandomSource& random, int order[4]) {
    for (int i = 0; i < 4; ++i)
        order[i] = i;
    for (int i = 3; i > 0; --i) {
        const int j = static_cast<int>(random.next() % static_cast<uint32_t>(i + 1));
        const int t = order[i];
        order[i] = order[j];
        order[j] = t;
    }
}

} // namespace KoPlayPolicies
