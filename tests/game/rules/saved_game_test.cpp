// Saved-game texts and the strict reader.
#include "game/rules/KoSavedGame.h"

#include "engine/core/SettingsStore.h"

#include "../../engine/storage_test_support.h"
#include "rules_test_support.h"

#include <gtest/gtest.h>

using eng::SettingsStore;
using nbtest::TempDir;

// Pairs joinNumbers() with splitNumbers(): each accepted text has to come back unchanged, so there
// is exactly one spelling of a list.
TEST(SavedGame, NumberTexts) {
    EXPECT_EQ(KoSavedGame::joinNumbers({}), "");
    EXPECT_EQ(KoSavedGame::joinNumbers({2}), "2");
    EXPECT_EQ(KoSavedGame::joinNumbers({1, 3, 2, 2, 3, 1}), "1,3,2,2,3,1");
    // The empty text stands for an empty list, not for an error. 2147483647 is the largest int
    // that fits; one more is among the refused texts below.
    for (const char* good : {"", "2", "0,3,0,0", "-1,2147483647"}) {
        std::vector<int> n;
        ASSERT_TRUE(KoSavedGame::splitNumbers(good, n)) << good;
        EXPECT_EQ(KoSavedGame::joinNumbers(n), good);
    }
    // The whole text has to be numbers split by single commas. "3a" and "1.5" start like numbers
    // and still fail, and a blank or a plus sign is refused as well.
    for (const char* bad : {",", "1,", ",1", "1,,2", " 1", "1 ", "x", "3a", "1.5", "-", "--1", "+1",
                            "2147483648", "99999999999", "1;2"}) {
        // The 42 shows that a refusal leaves the caller's vector as it was, even for "1,,2", whose
        // first number is readable.
        std::vector<int> n{42};
        EXPECT_FALSE(KoSavedGame::splitNumbers(bad, n)) << bad;
        EXPECT_EQ(n, std::vector<int>{42}) << "changed by " << bad;
    }
}

TEST(SavedGame, WritesTheKeysAndReadsThemBack) {
    TempDir dir;
    SettingsStore store(dir / "settings.json");
    // A key that the saved game does not own, set beforehand so that the end of the round trip can
    // show write() left it alone.
    store.setIntegerForKey("GameBestScore", 120);
    KoSavedGame game;
    game.simpleGrid = nbtest::board("0,3,0,0,0,0,0,6,0,0,0,0,0,0,0,0");
    game.tileQueue = {2};
    game.nextTile = 12;
    game.isFinished = false;
    game.isTutorial = true;
    ASSERT_TRUE(game.write(store));

    // A second store on the same path sees what reached the file. The test never flushes, so
    // write() has to have done it.
    SettingsStore reopened(dir / "settings.json");
    EXPECT_EQ(reopened.getStringForKey("GameSimpleGrid"), "0,3,0,0,0,0,0,6,0,0,0,0,0,0,0,0");
    EXPECT_EQ(reopened.getStringForKey("GameTileQueue"), "2");
    EXPECT_EQ(reopened.getIntegerForKey("GameNextTile"), 12);
    // The default is true here, so a missing key could not pass for a stored false.
    EXPECT_FALSE(reopened.getBoolForKey("GameIsFinished", true));
    EXPECT_TRUE(reopened.getBoolForKey("GameIsTutorial"));
    EXPECT_EQ(reopened.getIntegerForKey("GameBestScore"), 120);

    KoSavedGame back;
    std::string problem;
    // The two 4s are the board's size: the grid text must hold 4 x 4 = 16 numbers.
    ASSERT_TRUE(back.read(reopened, 4, 4, &problem)) << problem;
    EXPECT_EQ(back.simpleGrid, game.simpleGrid);
    EXPECT_EQ(back.tileQueue, game.tileQueue);
    EXPECT_EQ(back.nextTile, 12);
    EXPECT_TRUE(back.isTutorial);
    EXPECT_FALSE(back.isFinished);
}

TEST(SavedGame, EmptyDeckSavesEmptyText) {
    TempDir dir;
    SettingsStore store(dir / "settings.json");
    KoSavedGame game;
    game.simpleGrid.assign(16, 0);
    game.nextTile = 1;
    ASSERT_TRUE(game.write(store));
    // The default "absent" tells a key stored with empty text from a key that was not stored.
    EXPECT_EQ(store.getStringForKey("GameTileQueue", "absent"), "");
    KoSavedGame back;
    // A leftover entry, which read() must clear rather than skip because the stored text is empty.
    back.tileQueue = {3};
    ASSERT_TRUE(back.read(store, 4, 4, nullptr));
    EXPECT_TRUE(back.tileQueue.empty());
}

// Everything that save never writes is refused, and the refusal writes nothing.
TEST(SavedGame, RefusesWhatSaveNeverWrites) {
    // A grid that read() accepts. Each case spoils one thing, so the refusal can be put down to
    // that thing alone.
    const char* kGrid = "0,3,0,0,1,2,0,6,0,0,12,0,0,0,0,3";
    struct Case {
        const char* name;
        std::string grid;
        std::string queue;
        int next;
        bool gridAsInt = false;
    } cases[] = {
        {"non-number in the grid", "0,3,0,0,1,2,0,x,0,0,12,0,0,0,0,3", "1", 3},
        {"empty grid", "", "1", 3},
        {"15 cells", "0,3,0,0,1,2,0,6,0,0,12,0,0,0,0", "1", 3},
        {"17 cells", std::string(kGrid) + ",0", "1", 3},
        {"value 5", "0,3,0,0,1,2,0,5,0,0,12,0,0,0,0,3", "1", 3},
        {"value -3", "0,3,0,0,1,2,0,-3,0,0,12,0,0,0,0,3", "1", 3},
        {"value 9", "9,3,0,0,1,2,0,6,0,0,12,0,0,0,0,3", "1", 3},
        {"decimal point", "0,3.0,0,0,1,2,0,6,0,0,12,0,0,0,0,3", "1", 3},
        {"deck entry 0", kGrid, "1,0,2", 3},
        {"deck entry 5", kGrid, "5", 3},
        {"deck entry -1", kGrid, "-1", 3},
        {"deck not a list", kGrid, "1,,2", 3},
        {"next tile 0", kGrid, "1", 0},
        {"next tile 4", kGrid, "1", 4},
        {"next tile -6", kGrid, "1", -6},
        {"grid stored as a number", kGrid, "1", 3, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        SettingsStore store(dir / "settings.json");
        // The text reader alone would not catch this one: the key exists but holds a number
        // instead of a string.
        if (c.gridAsInt)
            store.setIntegerForKey("GameSimpleGrid", 3);
        else
            store.setStringForKey("GameSimpleGrid", c.grid);
        store.setStringForKey("GameTileQueue", c.queue);
        store.setIntegerForKey("GameNextTile", c.next);
        store.setIntegerForKey("GameBestScore", 77);
        // Everything has to be on disk before the bytes are taken, or the comparison at the end
        // would have nothing to compare with.
        ASSERT_TRUE(store.flush());
        const std::string bytes = nbtest::readBytes(dir / "settings.json");

        KoSavedGame game;
        // No case uses 6 as its next tile, so a read() that copied fields before it had checked
        // them all would show up here.
        game.nextTile = 6;
        std::string problem;
        EXPECT_FALSE(game.read(store, 4, 4, &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
        EXPECT_EQ(game.nextTile, 6) << c.name;
        EXPECT_TRUE(game.simpleGrid.empty()) << c.name;
        EXPECT_EQ(nbtest::readBytes(dir / "settings.json"), bytes) << c.name;
    }
}
