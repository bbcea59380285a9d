// Tile value arithmetic. Depends on nothing.
#include "game/rules/KoTileValue.h"

#include <climits>
#include <cstdint>

// Converts between tile values, levels and scores with integers alone. The loops count in 64 bits,
// so a doubling or tripling may pass the int range before it is clamped.
int KoTileValue::levelForValue(int value) {
    if (value <= 2) return 0;
    // Integer form of ceil(log2(value / 3)) + 1; exact for every 3 * 2^k.
    int level = 1;
    int64_t step = 3;
    while (step < value) {
        step *= 2;
        ++level;
    }
    return level;
}

int KoTileValue::valueForLevel(int level) {
    if (level <= 0) return 0;
    int64_t value = 3;
    for (int i = 1; i < level; ++i) {
        value *= 2;
        // Level 30 reaches 3 * 2^29 = 1610612736, which is over half of INT_MAX, so higher levels
        // stop here and return the same value.
        if (value > INT_MAX / 2) break;
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int KoTileValue::scoreForLevel(int level) {
    if (level <= 0) return 0;
    int64_t score = 1;
    for (int i = 0; i < level; ++i) {
        score *= 3;
        if (score > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(score);
}

bool KoTileValue::isMarge(int value, int otherValue) {
    if ((otherValue == 2 && value == 1) || (otherValue == 1 && value == 2)) return true;
    if (value <= 2 || otherValue <= 2) return false;
    // Halving the limit avoids doubling the value: two tiles of 3 * 2^27 merge, two of 3 * 2^28 do
    // not.
    return value == otherValue && value <= kMaxValue / 2;
}

bool KoTileValue::isTileValue(int value) {
    if (value == 1 || value == 2) return true;
    if (value < 3 || value % 3 != 0) return false;
    int rest = value / 3;
    // A power of two has one bit set: 12 gives 4 & 3 = 0 and passes, 18 gives 6 & 5 = 4 and fails.
    return (rest & (rest - 1)) == 0;
}
