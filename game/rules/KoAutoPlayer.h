// Plays the board headless as the game view would (begin, move the full 80 points,
// complete), on the engine's virtual clock: for the simulator, benchmarks and property
// checks. The policy's choices use a generator of their own, so the game's random source
// sees the same draws as in a real game. Depends on: KoGrid, engine Director.
#pragma once

#include "game/rules/KoGrid.h"
#include "game/rules/KoPlayPolicy.h"
#include "game/rules/KoSeededRandomSource.h"

#include <cstdint>
#include <functional>
#include <vector>

class KoAutoPlayer {
public:
    // Random and greedy; expectimax plays on the rules board only (KoRulesPlayer).
    using Policy = KoPlayPolicy;

    KoAutoPlayer(KoGrid* grid, Policy policy, uint64_t seed);

    // The direction of the next move, or -1 when no direction moves anything.
    // NOTE: works out the targets of every direction, so call it on a settled board only.
    int chooseDirection();
    // One gesture in `direction`, then the clock runs until its merge pass is done.
    // Returns whether the move was committed.
    bool playMove(int direction);
    // Plays until the board is stuck (or `maxMoves` committed moves), then runs the clock
    // through the end of the game. `afterMove` runs after each committed move's merge pass.
    // Returns the number of committed moves.
    long playGame(long maxMoves, const std::function<void()>& afterMove = {});

    // The virtual frame length. 0.1 s is the longest that keeps the order of the board's
    // timers (moves end, then the merge pass runs in the same frame).
    void setFrameStep(float seconds) { _frameStep = seconds; }
    float getFrameStep() const { return _frameStep; }

    // "random" or "greedy".
    static bool parsePolicy(const char* name, Policy& policy);

private:
    void advance(float seconds);
    // Points the merges of a slide in `direction` would make; -1 when nothing moves.
    int evaluate(KoGrid::EScreenSlideDirection direction);
    // Fills _cells with the tile on each cell; false unless every tile stands on a cell of
    // its own (a settled board).
    bool mapSettledBoard();
    // Whether a slide in `direction` moves a tile, from _cells alone: the board is not touched.
    bool movesOnSettledBoard(KoGrid::EScreenSlideDirection direction) const;

    KoGrid* _grid;
    Policy _policy;
    KoSeededRandomSource _random;
    float _frameStep = 0.1f;
    std::vector<KoTile*> _cells; // scratch of mapSettledBoard, row by row
};
