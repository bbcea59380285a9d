// Tile arithmetic: the merge rule, level, value and score.
#include "game/rules/KoTileValue.h"

#include <gtest/gtest.h>

#include <climits>

// Pins the number rules that the board is built on, using tables of inputs and expected results
// and no board at all. Pairs go through the merge rule, values go to a level and from there to a
// score and back, and the last two tests try the far ends of the int range and numbers that are no
// tile.
struct MergeCase {
    int a, b;
    bool merges;
};

TEST(TileValue, MergeRule) {
    const MergeCase cases[] = {
        {1, 2, true},  {2, 1, true},  {1, 1, false},  {2, 2, false},  {1, 3, false},
        {3, 1, false}, {2, 3, false}, {3, 3, true},   {48, 48, true}, {3, 6, false},
        {6, 3, false}, {0, 0, false}, {1536, 1536, true},
    };
    for (const MergeCase& c : cases)
        EXPECT_EQ(KoTileValue::isMarge(c.a, c.b), c.merges) << c.a << " with " << c.b;
}

struct LevelCase {
    int value, level, score;
};

TEST(TileValue, LevelAndScoreOfEveryValue) {
    const LevelCase cases[] = {
        {1, 0, 0},     {2, 0, 0},      {3, 1, 3},       {6, 2, 9},         {12, 3, 27},
        {24, 4, 81},   {48, 5, 243},   {96, 6, 729},    {384, 8, 6561},    {6144, 12, 531441},
    };
    for (const LevelCase& c : cases) {
        EXPECT_EQ(KoTileValue::levelForValue(c.value), c.level) << c.value;
        EXPECT_EQ(KoTileValue::scoreForLevel(c.level), c.score) << c.value;
        // Values 1 and 2 share level 0, so that level has no single value to convert back to.
        if (c.level > 0) {
            EXPECT_EQ(KoTileValue::valueForLevel(c.level), c.value) << c.value;
        }
    }
}

TEST(TileValue, HugeLevelsSaturateInsteadOfOverflowing) {
    // 3^19 is the last power of three an int holds; 3^20 = 3486784401 would not fit.
    EXPECT_EQ(KoTileValue::scoreForLevel(19), 1162261467);
    EXPECT_EQ(KoTileValue::scoreForLevel(20), INT_MAX);
    EXPECT_EQ(KoTileValue::scoreForLevel(1000), INT_MAX);
    EXPECT_EQ(KoTileValue::valueForLevel(30), 1610612736);
    EXPECT_EQ(KoTileValue::valueForLevel(1000), 1610612736);
    EXPECT_EQ(KoTileValue::levelForValue(INT_MAX), 31);
}

TEST(TileValue, BoardValuesAreOneTwoOrThreeTimesAPowerOfTwo) {
    for (int v : {1, 2, 3, 6, 12, 24, 768, 1610612736}) EXPECT_TRUE(KoTileValue::isTileValue(v)) << v;
    // 9 and 18 are multiples of 3, but 9 / 3 = 3 and 18 / 3 = 6 are no powers of two.
    for (int v : {0, -3, 4, 5, 9, 18, 36 + 3, 1000, INT_MAX, INT_MIN})
        EXPECT_FALSE(KoTileValue::isTileValue(v)) << v;
}
