// The next-tile deck: four 1s, four 2s and four 3s drawn without replacement in random
// order, plus now and then a bonus entry (4) once the board holds a 24. Pure; the board
// turns a draw into a tile. Depends on: KoRandomSource.
#pragma once

#include <vector>

class KoRandomSource;

// What one draw asks for: a tile of `value` (1, 2 or 3), or, for the bonus entry, a tile of
// `level` (value 0 then).
struct SKoDeckDraw {
    int value = 0;
    int level = 0;
    bool refilled = false; // the deck was empty and was refilled for this draw
};

class KoTileDeck {
public:
    // Entries of a full deck with its bonus entry.
    static constexpr int kMaxEntries = 13;

    // The unshuffled deck: counts[i] copies of i + 1, in order.
    static std::vector<int> createPseudorandom(const std::vector<int>& counts);
    // One draw from `queue`, refilling it first when empty, from the current random source.
    // `maxLevel` is the largest level on the board now (read at draw time, so a waiting
    // bonus entry is sized by the board when it is drawn).
    static SKoDeckDraw draw(std::vector<int>& queue, int maxLevel);
    // The same draw on `count` entries in place; `entries` has room for at least
    // kMaxEntries (a refill writes that many at most).
    static SKoDeckDraw draw(int* entries, int& count, int maxLevel, KoRandomSource& random);
};
