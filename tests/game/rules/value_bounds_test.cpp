// The largest tile values: nothing a saved game holds, and nothing a merge makes, can
// overflow an int. 805306368 = 3 * 2^28 is the largest tile a board may hold; 3 * 2^29
// cannot be doubled in an int.
#include "game/rules/KoSavedGame.h"
#include "game/rules/KoSimpleGrid.h"
#include "game/rules/KoTileValue.h"

#include "board_test_support.h"

#include <climits>

using nbtest::BoardTest;

namespace {
constexpr int kLargest = 805306368;   // 3 * 2^28
constexpr int kTooLarge = 1610612736; // 3 * 2^29
} // namespace

// The limit applies to the result: two tiles of 3 * 2^27 may merge because they make exactly
// kLargest, while two of kLargest would make 3 * 2^29 and are refused.
TEST(TileValueBounds, MergeNeverMakesAValueThatCannotDouble) {
    struct Case {
        int a, b;
        bool merges;
    } cases[] = {
        {kLargest / 2, kLargest / 2, true},
        {kLargest, kLargest, false},
        {kTooLarge, kTooLarge, false},
        {INT_MAX, INT_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KoTileValue::isMarge(c.a, c.b), c.merges) << c.a << " with " << c.b;
    EXPECT_EQ(KoTileValue::kMaxValue, kLargest);
}

TEST_F(BoardTest, AbsorbingTheLargestTilesStaysPositive) {
    // A caller that merges without asking isMarge still gets no overflow.
    for (int v : {kLargest, kTooLarge}) {
        KoTile* a = KoTile::createWithValue(v);
        KoTile* b = KoTile::createWithValue(v);
        // For kTooLarge the tile starts above kMaxValue, so the result has to come out lower than
        // what went in. The level is compared as well, because a capped value with the level of an
        // uncapped one would score wrongly.
        a->marge(b);
        EXPECT_GT(a->getValue(), 0) << v;
        EXPECT_LE(a->getValue(), KoTileValue::kMaxValue) << v;
        EXPECT_TRUE(KoTileValue::isTileValue(a->getValue())) << v;
        EXPECT_EQ(a->getLevel(), KoTileValue::levelForValue(a->getValue())) << v;
    }
}

// The plain int grid has a wider limit than the tiles: equal numbers combine as long as the sum
// fits an int. 1073741823 doubles to 2147483646, one below INT_MAX, and combines; 1073741824 would
// reach 2^31 and stays. Two of 805306368 combine here although isMarge refuses them.
TEST(SimpleGridBounds, EqualValuesThatWouldOverflowDoNotCombine) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"1073741824,1073741824,0,0", "1073741824,1073741824,0,0"},
        {"2147483647,2147483647,0,0", "2147483647,2147483647,0,0"},
        {"0,1073741823,1073741823,0", "2147483646,0,0,0"},
        {"805306368,805306368,0,0", "1610612736,0,0,0"},
    };
    for (const auto& c : cases) {
        std::vector<int> grid = nbtest::board(c.before);
        KoSimpleGrid::moveLeft(grid, 4, 1);
        EXPECT_EQ(nbtest::text(grid), c.after) << c.before;
    }
}

TEST(SavedGameBounds, RefusesTilesThatCannotDoubleAndLeavesTheStoreAlone) {
    nbtest::TempDir dir;
    struct Case {
        std::string grid;
        int next;
        bool accepted;
    } cases[] = {
        {"805306368,805306368,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 3, true},
        {"1610612736,1610612736,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 3, false},
        {"3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 1610612736, false},
        {"3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 805306368, true},
    };
    // Both keys are written afresh for each case, so nothing carries over from the case before.
    // The grid and the next tile are judged separately: the third case has a harmless grid and is
    // refused for its next tile alone.
    for (const auto& c : cases) {
        eng::SettingsStore store(dir / "settings.json");
        store.setStringForKey(KoSavedGame::kSimpleGridKey, c.grid);
        store.setIntegerForKey(KoSavedGame::kNextTileKey, c.next);
        KoSavedGame game;
        std::string problem;
        EXPECT_EQ(game.read(store, 4, 4, &problem), c.accepted) << c.grid << " / " << c.next << ": " << problem;
        // Checked for accepted and refused games alike: reading must not rewrite or clear what is
        // stored.
        EXPECT_EQ(store.getStringForKey(KoSavedGame::kSimpleGridKey), c.grid);
        EXPECT_EQ(store.getIntegerForKey(KoSavedGame::kNextTileKey), c.next);
    }
}

TEST_F(BoardTest, LoadedLargestTilesSlideWithoutMerging) {
    store->setStringForKey(KoSavedGame::kSimpleGridKey, "805306368,805306368,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    store->setStringForKey(KoSavedGame::kTileQueueKey, "1,2,3");
    store->setIntegerForKey(KoSavedGame::kNextTileKey, 3);
    store->setBoolForKey(KoSavedGame::kIsFinishedKey, false);
    store->setBoolForKey(KoSavedGame::kIsTutorialKey, true); // no new tiles: only the two move
    ASSERT_TRUE(grid->load());
    grid->setIsAutoAddTile(false);
    swipe(KoGrid::Right);
    // Both tiles travel two cells and stop side by side; a merge would have left one tile and a
    // gap.
    EXPECT_EQ(boardText(), "0,0,805306368,805306368,0,0,0,0,0,0,0,0,0,0,0,0");
    for (KoTile* t : grid->getTiles())
        EXPECT_EQ(t->getValue(), kLargest);
}
