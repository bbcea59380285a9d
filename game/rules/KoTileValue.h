// The arithmetic of tile values, apart from any picture: values are 1, 2 and 3 * 2^k;
// the level ranks them (0 for 1 and 2, k + 1 for 3 * 2^k) and a tile is worth 3^level.
// Used by KoTile, the deck and the saved-game reader. Depends on nothing.
#pragma once

class KoTileValue {
public:
    // The largest tile a board may hold, 3 * 2^28: it still doubles inside an int. The
    // merge rule never makes a larger one and the saved-game reader refuses one.
    static constexpr int kMaxValue = 3 << 28;
    // 0 for values of 2 or less; otherwise 1 + the smallest k with 3 * 2^k >= value.
    static int levelForValue(int value);
    // 3 * 2^(level - 1) for level > 0 (saturating at the largest such int); 0 for level <= 0,
    // which callers turn into a random 1 or 2.
    static int valueForLevel(int level);
    // 0 for level 0, else 3^level (saturating at INT_MAX).
    static int scoreForLevel(int level);
    // The merge rule: 1 with 2 in either order; otherwise equal values of 3 or more whose
    // sum is at most kMaxValue.
    static bool isMarge(int value, int otherValue);
    // 1, 2 or 3 * 2^k: the shape of a tile value.
    static bool isTileValue(int value);
    // A tile value of at most kMaxValue: what a board may hold.
    static bool isBoardValue(int value) { return value <= kMaxValue && isTileValue(value); }
};
