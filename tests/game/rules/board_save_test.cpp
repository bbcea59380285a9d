// Saving the board to the settings store and rebuilding it, including damaged stores.
#include "game/rules/KoTileValue.h"

#include "board_test_support.h"

using nbtest::BoardTest;
using nbtest::squeeze;

// Saves a board through KoGrid::save, or writes the store's keys by hand, and checks what
// KoGrid::load makes of them. A saved game is a comma-separated list of 16 cell values, a deck
// list, the next tile's value and two flags; load either rebuilds all of it and returns true, or
// refuses it and starts a new game. The grid, store and delegate come from BoardTest, so tests
// that load repeatedly reuse one grid.
TEST_F(BoardTest, SaveWritesTheBoardDeckAndNextTile) {
    place("0,3,0,0, 0,0,0,6, 0,0,0,0, 0,0,0,0");
    grid->setTileQueue({2});
    grid->setNextTile(KoTile::createWithLevel(3)); // a bonus 12
    grid->save();
    // A second store on the same file sees only what reached the disk, so these checks fail if
    // save leaves its values in memory.
    eng::SettingsStore reread(dir / "settings.json"); // flushed
    EXPECT_EQ(reread.getStringForKey("GameSimpleGrid"), "0,3,0,0,0,0,0,6,0,0,0,0,0,0,0,0");
    EXPECT_EQ(reread.getStringForKey("GameTileQueue"), "2");
    EXPECT_EQ(reread.getIntegerForKey("GameNextTile"), 12);
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check.
    EXPECT_FALSE(reread.getBoolForKey("GameIsFinished", true));
    EXPECT_FALSE(reread.getBoolForKey("GameIsTutorial", true));
    grid->setTileQueue({});
    grid->stopGame();
    grid->save();
    // The default tells an empty deck that was written apart from a key that is missing.
    EXPECT_EQ(store->getStringForKey("GameTileQueue", "absent"), "");
    EXPECT_TRUE(store->getBoolForKey("GameIsFinished"));
    EXPECT_TRUE(store->getBoolForKey("GameIsTutorial"));
}

TEST_F(BoardTest, SaveBetweenMoveAndMergePassStoresTheSum) {
    grid->setIsAutoAddTile(false);
    place("1,2,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0");
    grid->slideScreenBegin(KoGrid::Left);
    grid->slideScreenComplete(KoGrid::Left);
    // No time is advanced after the slide, so the merge pass hasn't run yet; the 1 and 2 must
    // already be saved as a single 3 in the first cell.
    grid->save();
    EXPECT_EQ(store->getStringForKey("GameSimpleGrid"), "3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(BoardTest, SaveThenLoadGivesTheSameGame) {
    // A fixed seed gives the same opening tiles and draws in each run, so a failure can be
    // repeated.
    random.reseed(11);
    grid->startGame();
    for (KoGrid::EScreenSlideDirection d :
         {KoGrid::Left, KoGrid::Up, KoGrid::Right, KoGrid::Down, KoGrid::Left})
        swipe(d);
    // Lets the last swipe's delayed work finish, so the state noted below is the settled one.
    advance(0.5f);
    grid->save();
    const std::string boardBefore = boardText();
    const std::vector<int> deckBefore = grid->getTileQueue();
    const int nextBefore = grid->getNextTile()->getValue();

    KoGrid* loaded = KoGrid::createWithColumnAndRowNum(4, 4);
    nbtest::RecordingDelegate view;
    // Set before load, because the check on the first recorded call expects load itself to
    // announce the next tile.
    loaded->setDelegate(&view);
    loaded->setSettingsStore(store.get());
    scene->addChild(loaded);
    EXPECT_TRUE(loaded->load());
    EXPECT_EQ(nbtest::text(loaded->getSimpleGrid()), boardBefore);
    EXPECT_EQ(loaded->getTileQueue(), deckBefore);
    ASSERT_NE(loaded->getNextTile(), nullptr);
    EXPECT_EQ(loaded->getNextTile()->getValue(), nextBefore);
    EXPECT_EQ(view.calls.front(), "nextTile " + std::to_string(nextBefore));
    EXPECT_FALSE(loaded->isFinishGame());
    EXPECT_TRUE(loaded->getIsAutoAddTile());
    // Listed in cell order, each on its cell's point, with the level of its value.
    KoTilePosition previous(-1, -1);
    for (KoTile* t : loaded->getTiles()) {
        const KoTilePosition p = t->getTilePosition();
        // Rows first, then columns: (3, 0) must come before (0, 1). The comparison is strict, so
        // two tiles in one cell would fail too, and the start at (-1, -1) lets any first tile
        // pass.
        EXPECT_TRUE(p.y > previous.y || (p.y == previous.y && p.x > previous.x));
        previous = p;
        EXPECT_EQ(t->getNextTilePosition(), p);
        EXPECT_EQ(t->getPosition().x, loaded->calculatePosition(p).x);
        EXPECT_EQ(t->getScale(), 1.0f); // no pop on load
    }
}

TEST_F(BoardTest, LoadingAStuckBoardEndsTheGame) {
    // 3 and 6 alternate like a chessboard: no cell is empty, no neighbours are equal and there is
    // no 1 beside a 2, so no swipe can move or merge anything.
    store->setStringForKey("GameSimpleGrid", "3,6,3,6,6,3,6,3,3,6,3,6,6,3,6,3");
    store->setIntegerForKey("GameNextTile", 1);
    EXPECT_TRUE(grid->load());
    EXPECT_TRUE(grid->isFinishGame());
    advance(0.2f);
    EXPECT_EQ(delegate.count("outOfMove"), 1);
}

TEST_F(BoardTest, LoadedTutorialBoardBringsInNoTilesAndSavesAsTutorial) {
    store->setStringForKey("GameSimpleGrid", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    store->setIntegerForKey("GameNextTile", 2);
    store->setBoolForKey("GameIsTutorial", true);
    ASSERT_TRUE(grid->load());
    EXPECT_FALSE(grid->getIsAutoAddTile());
    // One swipe carries the 1 from column 0 to column 3; a tile coming in would show as a second
    // non-zero entry.
    swipe(KoGrid::Right);
    EXPECT_EQ(boardText(), "0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0"); // moved, nothing came in
    grid->save();
    EXPECT_TRUE(store->getBoolForKey("GameIsTutorial"));
}

// A finished game stays over: the end is not reported again and swipes move nothing.
TEST_F(BoardTest, LoadedFinishedGameStaysOver) {
    // The first board is stuck anyway, but the second has free cells, so there only the saved flag
    // can keep the swipe from moving the tile.
    for (const char* board : {"3,6,3,6,6,3,6,3,3,6,3,6,6,3,6,3", "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}) {
        SCOPED_TRACE(board);
        store->setStringForKey("GameSimpleGrid", board);
        store->setIntegerForKey("GameNextTile", 2);
        store->setBoolForKey("GameIsFinished", true);
        ASSERT_TRUE(grid->load());
        EXPECT_TRUE(grid->isFinishGame());
        swipe(KoGrid::Right);
        advance(0.2f);
        EXPECT_EQ(boardText(), board);
        EXPECT_EQ(delegate.count("outOfMove"), 0);
    }
}

TEST_F(BoardTest, LoadedBonusEntryOnALowBoardGivesAThree) {
    store->setStringForKey("GameSimpleGrid", "1,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0");
    // 4 is the highest deck entry load accepts. With 3 as the largest tile on the board it is
    // drawn as a plain 3, and the draw uses the entry up.
    store->setStringForKey("GameTileQueue", "4");
    store->setIntegerForKey("GameNextTile", 2);
    ASSERT_TRUE(grid->load());
    KoTile* drawn = grid->calculateNextTile();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getValue(), 3);
    EXPECT_TRUE(grid->getTileQueue().empty());
}

// A store that save() could not have written: one log line, a new game, the store as it was.
TEST_F(BoardTest, DamagedSavedGameStartsANewGameAndTouchesNothing) {
    // A valid board, used wherever another field is the damaged one, so each case has a single
    // reason to be refused. The long case has 16 + 4 = 20 values, and its last four would fall in
    // row 4 of a board whose rows are 0 to 3.
    const char* kGrid = "0,3,0,0,1,2,0,6,0,0,12,0,0,0,0,3";
    struct Case {
        const char* name;
        std::string grid;
        std::string queue;
        int next;
    } cases[] = {
        {"non-number", "0,3,0,0,1,2,0,six,0,0,12,0,0,0,0,3", "1", 3},
        {"too few cells", "0,3,0,0", "1", 3},
        {"too many cells (would land above the board)", std::string(kGrid) + ",3,3,3,3", "1", 3},
        {"value 7", "0,3,0,0,1,2,0,7,0,0,12,0,0,0,0,3", "1", 3},
        {"deck entry 9", kGrid, "1,9", 3},
        {"deck entry 0", kGrid, "0", 3},
        {"next tile 0", kGrid, "1,2", 0},
    };
    for (const Case& c : cases) {
        nbtest::TempDir caseDir;
        eng::SettingsStore caseStore(caseDir / "settings.json");
        caseStore.setStringForKey("GameSimpleGrid", c.grid);
        caseStore.setStringForKey("GameTileQueue", c.queue);
        caseStore.setIntegerForKey("GameNextTile", c.next);
        caseStore.setBoolForKey("GameIsFinished", false);
        // Keys that aren't part of the saved game; a refused load must leave them alone as well.
        caseStore.setIntegerForKey("GameBestScore", 500);
        caseStore.setBoolForKey("LuSoundControlKey", true);
        ASSERT_TRUE(caseStore.flush());
        // Read after the flush, as the reference for the comparison at the end of the case.
        const std::string bytes = nbtest::readBytes(caseDir / "settings.json");

        // The grid is reused, so the tiles of the previous case are cleared before the next load;
        // the delegate's calls are cleared for the same reason.
        grid->resetToOriginalState();
        grid->setSettingsStore(&caseStore);
        delegate.calls.clear();
        nbtest::LogCapture log;
        EXPECT_FALSE(grid->load()) << c.name;
        EXPECT_EQ(nbtest::LogCapture::lines().size(), 1u) << c.name;
        // A new game: 4 to 6 opening tiles on the board, and a next tile.
        EXPECT_GE(grid->getTiles().size(), 4u) << c.name;
        EXPECT_LE(grid->getTiles().size(), 6u) << c.name;
        for (KoTile* t : grid->getTiles())
            EXPECT_TRUE(grid->isAvailableCell(t->getTilePosition())) << c.name;
        ASSERT_NE(grid->getNextTile(), nullptr);
        EXPECT_EQ(delegate.calls.size(), 1u);
        EXPECT_FALSE(grid->isFinishGame());
        // The bytes show that nothing was written to disk; the two reads below also catch values
        // changed in memory but not yet flushed.
        EXPECT_EQ(nbtest::readBytes(caseDir / "settings.json"), bytes) << c.name;
        EXPECT_EQ(caseStore.getIntegerForKey("GameBestScore"), 500);
        EXPECT_EQ(caseStore.getStringForKey("GameSimpleGrid"), c.grid);
    }
}

// Damaged texts of every kind: load either rebuilds a sound board or starts a new game;
// it never crashes and never puts a tile outside the board.
TEST_F(BoardTest, MutatedSavedTextsNeverBreakTheBoard) {
    const std::string saved[] = {"0,3,0,0,1,2,0,6,0,0,12,0,0,0,0,3", "1,3,2,2,3,1"};
    const char alphabet[] = "0123456789,-.x 4";
    // The fixed seed produces the same damaged texts in each run, so a failing round can be
    // repeated.
    KoSeededRandomSource mutate(2024);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 600; ++round) {
        std::string gridText = saved[0], queue = saved[1];
        // A reference, so the edits below change the chosen string itself: the deck in every third
        // round, the board in the others.
        std::string& text = (round % 3 == 0) ? queue : gridText;
        for (int edits = 1 + static_cast<int>(mutate.next() % 3); edits > 0; --edits) {
            // Guards the remainder against an empty text. Position 0 is then valid for an
            // insertion, and the other two edits check for emptiness themselves.
            const size_t at = text.empty() ? 0 : mutate.next() % text.size();
            // sizeof counts the terminating null, so one is taken off to pick among the 16 real
            // characters.
            const char c = alphabet[mutate.next() % (sizeof alphabet - 1)];
            switch (mutate.next() % 3) {
            case 0:
                if (!text.empty()) text[at] = c;
                break;
            case 1:
                text.insert(at, 1, c);
                break;
            default:
                if (!text.empty()) text.erase(at, 1);
                break;
            }
        }
        store->setStringForKey("GameSimpleGrid", gridText);
        store->setStringForKey("GameTileQueue", queue);
        // Every seventh round, starting with round 0, tries an arbitrary number as the next tile;
        // the others use the valid 6, so that a refusal there comes from the texts.
        store->setIntegerForKey("GameNextTile", round % 7 == 0 ? static_cast<int>(mutate.next()) : 6);
        nbtest::LogCapture log;
        if (gridText.empty()) continue;
        // The grid isn't reset between rounds, so load also has to replace whatever the round
        // before left on it.
        const bool used = grid->load();
        used ? ++loaded : ++refused;
        EXPECT_LE(nbtest::LogCapture::lines().size(), 1u);
        for (KoTile* t : grid->getTiles()) {
            ASSERT_TRUE(grid->isAvailableCell(t->getTilePosition())) << gridText << " / " << queue;
            ASSERT_TRUE(KoTileValue::isTileValue(t->getValue())) << gridText;
        }
        for (int entry : grid->getTileQueue())
            ASSERT_TRUE(entry >= 1 && entry <= 4) << queue;
        ASSERT_NE(grid->getNextTile(), nullptr);
        advance(0.3f); // a loaded stuck board ends its game
    }
    // Lower limits on both outcomes, so the test can't pass by refusing everything or by making
    // damage too mild to be refused.
    EXPECT_GT(loaded, 20);
    EXPECT_GT(refused, 200);
}
