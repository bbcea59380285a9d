// A game's start, its end, the best score and the result count.
#include "board_test_support.h"

#include <functional>
#include <set>

using nbtest::BoardTest;

// Follows a game from its opening tiles through the stuck board to the counted score, on a real
// board whose timers run only when the test advances the clock. A merge pass on a stuck board
// marks the game as finished at once; the report to the delegate and the stored best score follow
// 0.2 s later. Counting then adds one tile per step until it reports its finish, and hurrying
// shortens the steps. Boards are written bottom row first, and a reset must come before a second
// board is placed, because placing only adds tiles.
TEST_F(BoardTest, StartPlacesFourToSixTilesThenDrawsTheNextTile) {
    // Collects the opening sizes over the 40 seeds; the final comparison needs 4, 5 and 6 each to
    // turn up at least once.
    std::set<size_t> counts;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        random.reseed(seed);
        delegate.calls.clear();
        grid->restartGame();
        const std::vector<KoTile*>& tiles = grid->getTiles();
        counts.insert(tiles.size());
        std::set<std::pair<int, int>> cells;
        for (KoTile* t : tiles) {
            EXPECT_TRUE(grid->isAvailableCell(t->getTilePosition()));
            cells.insert({t->getTilePosition().x, t->getTilePosition().y});
            EXPECT_GE(t->getValue(), 1);
            EXPECT_LE(t->getValue(), 3);
        }
        EXPECT_EQ(cells.size(), tiles.size()) << "two opening tiles share a cell";
        ASSERT_NE(grid->getNextTile(), nullptr);
        // Comparing the whole list also proves that the opening tiles themselves are not reported
        // to the delegate.
        EXPECT_EQ(delegate.calls,
                  std::vector<std::string>{"nextTile " + std::to_string(grid->getNextTile()->getValue())});
        // The opening tiles and the next tile come from one deck of 12: four opening tiles leave 7
        // entries, six leave 5.
        EXPECT_EQ(grid->getTileQueue().size(), 12u - tiles.size() - 1);
    }
    EXPECT_EQ(counts, (std::set<size_t>{4, 5, 6}));
}

TEST_F(BoardTest, OpeningTilesGrowInOneAfterAnother) {
    random.reseed(3);
    sounds.clear();
    grid->startGame();
    const std::vector<KoTile*>& tiles = grid->getTiles();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "pop-at-open-and-combine.mp3"),
              static_cast<long>(tiles.size())); // every pop sounds at once
    for (KoTile* t : tiles)
        EXPECT_EQ(t->getScale(), 0.0f);
    // Three frames: enough for the first tile to start growing, while the second is still waiting
    // for its turn.
    advance(0.05f);
    EXPECT_GT(tiles[0]->getScale(), 0.0f);
    EXPECT_EQ(tiles[1]->getScale(), 0.0f);
    advance(1.0f);
    for (KoTile* t : tiles)
        EXPECT_FLOAT_EQ(t->getScale(), 1.0f);
}

TEST_F(BoardTest, TutorialStartPlacesNoTiles) {
    // With automatic tiles off the board stays empty, yet the next tile is still drawn.
    grid->setIsAutoAddTile(false);
    grid->startGame();
    EXPECT_TRUE(grid->getTiles().empty());
    EXPECT_NE(grid->getNextTile(), nullptr);
}

TEST_F(BoardTest, StuckBoards) {
    // A full board is stuck only when no neighbours combine. Equal tiles combine from 3 upwards,
    // but a 1 needs a 2, which is why the board full of 1s is stuck.
    struct Case {
        const char* name;
        const char* board;
        bool stuck;
    } cases[] = {
        {"checker of 3s and 6s", "3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3", true},
        {"full, a 1 beside a 2", "3,6,3,6, 6,3,6,3, 3,6,1,2, 6,3,6,3", false},
        {"full, a 1 above a 2", "3,6,3,6, 6,3,6,1, 3,6,3,2, 6,3,6,3", false},
        {"full, two equal 12s", "3,6,3,6, 6,3,6,3, 3,6,12,12, 6,3,6,3", false},
        {"full of 1s", "1,1,1,1, 1,1,1,1, 1,1,1,1, 1,1,1,1", true},
        {"one empty cell", "3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,0", false},
        {"empty", "0,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0", false},
    };
    for (const Case& c : cases) {
        // Clears the previous case's tiles; otherwise the new ones would share cells with them.
        grid->resetToOriginalState();
        place(c.board);
        EXPECT_EQ(grid->checkIsFinishGame(), c.stuck) << c.name;
    }
}

TEST_F(BoardTest, StuckPassEndsTheGameAndStoresTheBestScore0_2sLater) {
    store->setIntegerForKey("GameBestScore", 10);
    place("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3"); // 8 * 3 + 8 * 9 = 96
    grid->margeAllTiles(0);
    EXPECT_TRUE(grid->isFinishGame());
    // The two waits of 0.1 s bracket the delay: six frames in, nothing is reported, and after
    // twelve the end is.
    advance(0.1f);
    EXPECT_EQ(delegate.count("outOfMove"), 0);
    advance(0.1f);
    EXPECT_EQ(delegate.count("outOfMove"), 1);
    // A second store opened on the same file sees only what has been written to disk, not the
    // first store's memory.
    eng::SettingsStore reread(dir / "settings.json");
    EXPECT_EQ(reread.getIntegerForKey("GameBestScore"), 96); // flushed
    // A finished board takes no more moves, and the end is reported once.
    grid->slideScreenBegin(KoGrid::Left);
    grid->margeAllTiles(0);
    advance(0.5f);
    EXPECT_EQ(delegate.count("outOfMove"), 1);
}

TEST_F(BoardTest, BestScoreNeverDecreases) {
    store->setIntegerForKey("GameBestScore", 1000);
    place("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3");
    grid->margeAllTiles(0);
    advance(0.2f);
    EXPECT_EQ(store->getIntegerForKey("GameBestScore"), 1000);
    // The game's own score stays 96; only the stored best keeps the higher 1000.
    EXPECT_EQ(grid->getFinalScore(), 96);
}

TEST_F(BoardTest, RestartCancelsAPendingEndOfGame) {
    place("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3");
    grid->margeAllTiles(0);
    // Restarts inside the 0.2 s delay, while the end is still pending. The best score is written
    // together with that delayed report, so its key must stay absent too.
    grid->restartGame();
    advance(0.5f);
    EXPECT_EQ(delegate.count("outOfMove"), 0);
    EXPECT_FALSE(grid->isFinishGame());
    EXPECT_FALSE(store->hasKey("GameBestScore"));
}

TEST_F(BoardTest, EqualValuesSortInReverseBoardOrder) {
    place("6,3,0,0, 3,1,0,0, 0,6,0,0, 1,0,0,0");
    const std::vector<KoTile*> sorted = grid->getSortedTilesByValue();
    const std::vector<KoTile*>& tiles = grid->getTiles(); // cell order: 6 3 3 1 6 1
    ASSERT_EQ(sorted.size(), 6u);
    // Values rise, and within one value the later tile comes first: the 1s are at indices 5 and 3,
    // the 3s at 2 and 1, the 6s at 4 and 0.
    const std::vector<KoTile*> expected{tiles[5], tiles[3], tiles[2], tiles[1], tiles[4], tiles[0]};
    EXPECT_EQ(sorted, expected);
}

// Ends the placed game, starts the count and records the total and the tone of each step.
class CountTest : public BoardTest {
protected:
    // Leaves the board counted, or gives up after 600 frames, which is 10 s. The totals and tones
    // are added to those of an earlier call, so a test that counts twice has to clear what it
    // compares.
    void count(const char* board, bool hurry = false) {
        place(board);
        grid->margeAllTiles(0);
        EXPECT_TRUE(grid->isFinishGame());
        // Lets the delayed end of the game fire first, so that its report is gone from the records
        // cleared below.
        advance(0.2f);
        delegate.calls.clear();
        sounds.clear();
        grid->countResult();
        if (hurry) grid->rushResult();
        for (int frame = 0; frame < 600 && delegate.count("countFinish") == 0; ++frame) {
            const size_t before = sounds.size();
            // One frame at a time, so that two steps cannot fall between two looks at the total. A
            // new sound marks a step.
            advance(1.0f / 60);
            if (sounds.size() > before) {
                totals.push_back(grid->getTotalScore());
                tones.push_back(sounds.back());
            }
        }
    }
    std::vector<int> totals;
    std::vector<std::string> tones;
};

TEST_F(CountTest, CountsTilesOfThreeOrMoreInAscendingOrderWithRisingTones) {
    count("12,1,12,1, 1,12,1,12, 3,1,12,1, 1,6,1,12");
    // A 3 scores 3, a 6 scores 9 and a 12 scores 27: 3, then 3 + 9 = 12, then six times 27 up to
    // 174. The 1s add no step.
    EXPECT_EQ(totals, (std::vector<int>{3, 12, 39, 66, 93, 120, 147, 174}));
    EXPECT_EQ(tones, (std::vector<std::string>{"score1.mp3", "score2.mp3", "score3.mp3", "score3.mp3",
                                               "score3.mp3", "score3.mp3", "score3.mp3", "score3.mp3"}));
    EXPECT_EQ(grid->getTotalScore(), grid->getFinalScore());
    EXPECT_EQ(delegate.count("addScore"), 8);
    EXPECT_EQ(delegate.count("countFinish"), 1);
    // The mark shows which tiles took part in the count: the skipped 1s must not carry it.
    for (KoTile* t : grid->getTiles())
        EXPECT_EQ(t->getHasShownScore(), t->getValue() > 2);
}

TEST_F(CountTest, CountStepsEvery0_3sOrEvery0_05sWhenHurried) {
    place("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3");
    grid->margeAllTiles(0);
    advance(0.2f);
    grid->countResult();
    EXPECT_EQ(grid->getCountResultState(), 1);
    advance(0.3f);
    EXPECT_EQ(delegate.count("addScore"), 1);
    // Stops at 0.55 s, just short of the second step due at 0.6 s.
    advance(0.25f);
    EXPECT_EQ(delegate.count("addScore"), 1);
    grid->rushResult();
    EXPECT_EQ(grid->getCountResultState(), 2);
    advance(0.1f);
    // Two steps of 0.05 s fit into 0.1 s, so 1 becomes 3. The 0.25 s already waited does not bring
    // an extra step.
    EXPECT_EQ(delegate.count("addScore"), 3);
    grid->rushResult(); // already hurried: no change of pace
    advance(0.1f);
    EXPECT_EQ(delegate.count("addScore"), 5);
}

TEST_F(CountTest, LargeBoardsGiveTheTopTonesToTheLargestTiles) {
    // Largest level 10 (1536): levels below 3 get tone 1, level L >= 3 gets L - 2.
    count("3,6,3,6, 6,3,6,3, 3,6,3,6, 12,24,768,1536");
    ASSERT_EQ(tones.size(), 16u);
    // Six 3s, six 6s and one 12 make 13. The count runs in ascending order, so the three largest
    // tiles take the last three places.
    EXPECT_EQ(std::count(tones.begin(), tones.end(), "score1.mp3"), 13); // 3s, 6s and the 12
    EXPECT_EQ(tones[13], "score2.mp3");                                  // the 24
    EXPECT_EQ(tones[14], "score7.mp3");                                  // the 768
    EXPECT_EQ(tones[15], "score8.mp3");                                  // the 1536
    grid->resetToOriginalState();
    // The helper appends, so the tones of the first board have to go before the second count.
    tones.clear();
    count("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,12,24,48");
    EXPECT_EQ(tones.back(), "score5.mp3"); // up to level 8 the tone is the level
}

TEST_F(CountTest, BoardOfOnesAndTwosCountsNothing) {
    count("1,1,1,1, 1,1,1,1, 1,1,1,1, 1,1,1,1");
    EXPECT_TRUE(tones.empty());
    EXPECT_EQ(grid->getTotalScore(), 0);
    // Even with nothing to add, the finish is reported, so whoever waits for it is not left
    // hanging.
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"countFinish"});
    // 2s are skipped too: no "+0", no tone of their own, no step.
    grid->resetToOriginalState();
    count("2,2,2,2, 2,2,2,2, 2,2,2,2, 2,2,2,2");
    EXPECT_TRUE(tones.empty());
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"countFinish"});
}

// The choice for a tap on a counted board: nothing happens, the count is not reported again.
TEST_F(CountTest, TapsAfterTheFinishedCountAreIgnored) {
    for (bool hurry : {false, true}) {
        grid->resetToOriginalState();
        count("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3", hurry);
        ASSERT_EQ(delegate.count("countFinish"), 1);
        EXPECT_TRUE(grid->isCountFinished());
        grid->rushResult();
        grid->countResult();
        // Longer than three normal steps of 0.3 s, so a count started again by these calls would
        // show.
        advance(1.0f);
        EXPECT_EQ(delegate.count("countFinish"), 1);
        EXPECT_EQ(grid->getTotalScore(), 96);
    }
    // A new game takes the count back to state 0; 1 is counting and 2 is hurried.
    grid->restartGame();
    EXPECT_FALSE(grid->isCountFinished());
    EXPECT_EQ(grid->getCountResultState(), 0);
}

// Nothing of an old game fires into the new one.
TEST_F(BoardTest, RestartCancelsEveryPendingTimer) {
    const char* kStuck = "3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3";
    struct Case {
        const char* timer;
        const char* board;
        std::function<void()> arm;
    } cases[] = {
        {"margeAllTiles", "3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,0",
         [this] {
             // The top row has its gap at the right end, so this slide moves three tiles and
             // leaves the merge pass waiting on its timer.
             grid->slideScreenBegin(KoGrid::Right);
             grid->slideScreenComplete(KoGrid::Right);
         }},
        {"outOfMove", kStuck, [this] { grid->margeAllTiles(0); }},
        {"countTile", kStuck,
         [this] {
             grid->margeAllTiles(0);
             // The end of the game has to fire before the count is started.
             advance(0.2f);
             grid->countResult();
         }},
    };
    for (const Case& c : cases) {
        grid->resetToOriginalState();
        place(c.board);
        c.arm();
        // Without this check a timer that was never armed would pass the test below.
        ASSERT_TRUE(grid->isScheduled(c.timer)) << c.timer;
        grid->restartGame();
        EXPECT_FALSE(grid->isScheduled(c.timer)) << c.timer;
    }
}
