// The tutorial from its first step to its end, played through the real touch dispatch by a
// small greedy player, with the texts of every step; and the tutorial leaving an unfinished
// normal game in the store alone.
#include "tests/game/screens/ScreenFixture.h"

#include <map>

namespace {

using screentest::ScreenTest;

// Padding for the expected texts. The count must not be negative: the cast would turn it into a
// huge length.
std::string sp(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// The texts shown while each step runs, in the order they are added.
std::map<int, std::vector<std::string>> expectedTexts() {
    // The spaces are part of the exact comparison. They give the texts of a line equal lengths, so
    // that they can lie over one another: "1" with 33 spaces after it and "2" with 33 before it
    // are both 34 characters long. rule17 is the same line with the two digits exchanged.
    const std::vector<std::string> rule13 = {sp(3) + "will only add with" + sp(3), "1" + sp(33), sp(33) + "2"};
    const std::vector<std::string> rule17 = {sp(3) + "will only add with" + sp(3), "2" + sp(33), sp(33) + "1"};
    const std::vector<std::string> make24 = {"Make a" + sp(5), sp(14) + "24"};
    // Steps 27 and 28 have empty lists: they must still be reached, with no text on the screen.
    return {
        {1, {"Swipe anywhere to begin"}},
        {2, {"Swipe to move all tiles"}},
        {3,
         {"Use the wall to\nadd    &    together.", sp(20) + "\n" + sp(2) + "1" + sp(14),
          sp(20) + "\n" + sp(8) + "2" + sp(10)}},
        {4, {"Felicitous!"}},
        {5, {"New numbers appear\nwhen you move tiles!"}},
        {6, {"    +    =   ", "3" + sp(10), sp(5) + "3" + sp(4), sp(14) + "6"}},
        {7, {"You're getting it!"}},
        {8, {"You're getting it!"}},
        {9, {"You're getting it!"}},
        {10, {"Numbers 3 and higher will only add together\nif they have the same number"}},
        {11, {"Create a      to continue", sp(18) + "12" + sp(22)}},
        {12, {"Incredible!"}},
        {13, rule13},
        {14, rule13},
        {15, rule13},
        {16, rule13},
        {17, rule17},
        {18, rule17},
        {19, rule17},
        {20, make24},
        {21, make24},
        {22, {"This is Numbrook"}},
        {23, {"Make the highest number you can!"}},
        {24, {"The game will be over\nif the board fills up"}},
        {25, {"Look up to see the next tile"}},
        {26, {"Drag slowly to see the future"}},
        {27, {}},
        {28, {}},
    };
}

// The direction that leaves the most cells free, then makes the largest tile; -1 when
// nothing moves. Asks the board where its tiles would go. Every third move or so is a
// random one that moves, so the player never walks in a circle.
int greedyDirection(KoGrid* grid) {
    // The seed is fixed and the state is kept between calls, so the same order of calls gives the
    // same moves. The unsigned arithmetic wraps round by definition, with no overflow error.
    static unsigned state = 12345;
    state = state * 1103515245u + 12345u;
    const bool wander = (state >> 16) % 3 == 0;
    int best = -1;
    long bestScore = -1;
    for (int d : {KoGrid::Left, KoGrid::Down, KoGrid::Right, KoGrid::Up}) {
        // This call also works out the next position of the tiles for direction d, which the loop
        // below reads. It has to run again for each direction before the positions are used.
        const bool moves = grid->calculateSlideFinishedPosition(static_cast<KoGrid::EScreenSlideDirection>(d));
        // On an empty board no direction moves anything, yet the first swipe of the tutorial must
        // still be made, so the directions stay in the running there.
        if (!moves && !grid->getTiles().empty()) continue;
        std::map<std::pair<int, int>, long> cells;
        for (const KoTile* t : grid->getTiles())
            cells[{t->getNextTilePosition().x, t->getNextTilePosition().y}] += t->getValue();
        long top = 0;
        for (const auto& c : cells) top = std::max(top, c.second);
        // Free cells outweigh the largest tile. Five cells in use with a top of 6 score 11 *
        // 100000 + 6 = 1100006, and six cells with a top of 12 score 1000012, so the first wins. A
        // wandering move scores 0 to 255 from the random bits instead, still above the starting
        // -1.
        const long score =
            wander ? static_cast<long>((state >> (4 + d)) & 255u) : (16 - static_cast<long>(cells.size())) * 100000 + top;
        // Strictly greater, so a tie goes to the direction tried first, in the order left, down,
        // right, up.
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

// A tile placed on the board before a move.
struct Placed {
    int value, x, y;
};

class Tutorial : public ScreenTest {
protected:
    // A new tutorial screen on its empty board, brought to `step` through the script's own steps.
    KoGameView* tutorialAt(int step) {
        LuScene::getInstance()->replaceView(KoGameView::createWithIsTuTorial(true));
        this->step();
        KoGameView* view = game();
        while (view && view->getTutorialStep() < step) view->addTutorialStep();
        return view;
    }
    static void place(KoGrid* grid, const std::vector<Placed>& tiles) {
        for (const Placed& p : tiles) {
            KoTile* tile = KoTile::createWithValue(p.value);
            tile->setTilePosition(KoTilePosition(p.x, p.y));
            tile->setNextTilePosition(KoTilePosition(p.x, p.y));
            grid->addTile(tile);
        }
    }
    // The tiles as "value@(x,y)" in cell order; a tile that entered at a cell drawn at
    // random along the entry edge of `move` shows "*" for the drawn coordinate.
    static std::string tilesOf(const KoGrid* grid, KoGrid::EScreenSlideDirection move) {
        std::vector<std::pair<std::pair<int, int>, std::string>> cells;
        for (const KoTile* t : grid->getTiles()) {
            const KoTilePosition p = t->getTilePosition();
            std::string x = std::to_string(p.x), y = std::to_string(p.y);
            if (move == KoGrid::Left && p.x == 3) y = "*";
            if (move == KoGrid::Down && p.y == 3) x = "*";
            cells.push_back({{p.x, p.y}, std::to_string(t->getValue()) + "@(" + x + "," + y + ")"});
        }
        std::sort(cells.begin(), cells.end());
        std::string out;
        for (const auto& c : cells) out += (out.empty() ? "" : " ") + c.second;
        return out;
    }
    void startTutorial() {
        launch();
        ASSERT_NE(home(), nullptr);
        tapNode(home()->getTutorialButton());
        ASSERT_NE(game(), nullptr);
        ASSERT_TRUE(game()->getIsTutorial());
    }
};

TEST_F(Tutorial, RunsFromItsFirstStepToItsEndWithEveryText) {
    startTutorial();
    KoGameView* view = game();
    KoGrid* grid = view->getGrid();
    EXPECT_TRUE(grid->getTiles().empty()) << "an empty board";
    EXPECT_FALSE(grid->getIsAutoAddTile());
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_LT(worldBox(view->getHomeButton()).getMaxX(), 0) << "the home button waits off the screen";
    EXPECT_GT(worldBox(view->getRestartButton()).getMinX(), win.width);
    EXPECT_GT(worldBox(view->getNextBox()).getMinY(), win.height) << "the preview waits above the screen";

    std::map<int, std::vector<std::string>> seen;
    // The first step is recorded before any swipe, since the loop may leave it at once.
    seen[view->getTutorialStep()] = view->getTutorialTexts();
    auto watch = [&] {
        const int s = view->getTutorialStep();
        // Keeps the texts from the first sight of a step; later looks at the same step don't
        // replace them.
        if (!seen.count(s)) seen[s] = view->getTutorialTexts();
    };
    hostCalls();
    bool backTried = false;
    int moves = 0;
    // The limit of 600 moves turns a script that stops advancing into a failed assertion below
    // instead of an endless loop.
    for (; view->getIsTutorial() && moves < 600; ++moves) {
        if (!backTried && view->getTutorialStep() == 5) {
            key(eng::KeyCode::Back);
            EXPECT_EQ(game(), view) << "the back key does nothing during the tutorial";
            backTried = true;
        }
        const int d = greedyDirection(grid);
        ASSERT_GE(d, 0) << "stuck at step " << view->getTutorialStep() << ": " << screentest::boardText(grid);
        swipe(static_cast<KoGrid::EScreenSlideDirection>(d));
        // Looks before each of the six frames and once more after the last, so a step that runs
        // for a short time between two swipes is still recorded.
        for (int i = 0; i < 6; ++i) {
            watch();
            step();
        }
        watch();
        if (view->getTutorialStep() == 21) {
            EXPECT_FALSE(grid->getIsAutoAddTile());
        } else if (view->getTutorialStep() == 22) {
            EXPECT_TRUE(grid->getIsAutoAddTile()) << "the board brings tiles now";
        }
    }
    ASSERT_FALSE(view->getIsTutorial()) << "ended after " << moves << " moves at step " << view->getTutorialStep()
                                        << ": " << screentest::boardText(grid);
    EXPECT_EQ(view->getTutorialStep(), 28);

    const std::map<int, std::vector<std::string>> expected = expectedTexts();
    for (const auto& [stepNumber, texts] : expected) {
        // Asked before seen[stepNumber] is used, because that access would insert an empty list
        // for a step that was not reached, and steps 27 and 28 would then pass unnoticed.
        ASSERT_TRUE(seen.count(stepNumber)) << "step " << stepNumber << " was never shown";
        EXPECT_EQ(seen[stepNumber], texts) << "step " << stepNumber;
    }
    // The end: the preview, the texts under the board and the buttons are back, banners shown.
    advance(0.5f);
    EXPECT_NEAR(view->getTutorialNode()->getPosition().y, win.height * 0.12f, 0.01);
    EXPECT_LT(worldBox(view->getNextBox()).getMinY(), win.height);
    // The buttons rest 110 to either side of the middle: in a window 320 wide, at x 50 and 270.
    EXPECT_NEAR(view->getHomeButton()->getPosition().x, win.width * 0.5f - 110, 0.5f);
    EXPECT_NEAR(view->getRestartButton()->getPosition().x, win.width * 0.5f + 110, 0.5f);
    const std::vector<std::string> calls = hostCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("AdManager.showBannerAd", 0) == 0; }),
              1);
    // The sounds have not been taken since the launch, so this list covers the whole tutorial.
    const std::vector<std::string> heard = takeSounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "tutorial-buttons-slide-in.mp3"), 2);

    // An ordinary game screen now: tiles come by themselves and the back key works.
    const size_t tiles = grid->getTiles().size();
    const int d = greedyDirection(grid);
    ASSERT_GE(d, 0);
    swipe(static_cast<KoGrid::EScreenSlideDirection>(d));
    EXPECT_GE(grid->getTiles().size(), tiles) << "a tile entered (or two combined and one entered)";
    key(eng::KeyCode::Back);
    EXPECT_NE(game(), view) << "the back key left the finished tutorial";
}

TEST_F(Tutorial, FirstSwipeOnTheEmptyBoardBringsInTheOneAndTheTwo) {
    startTutorial();
    KoGrid* grid = game()->getGrid();
    key(eng::KeyCode::Left);
    advance(0.3f);
    EXPECT_EQ(game()->getTutorialStep(), 2);
    const std::vector<int> cells = grid->getSimpleGrid();
    // Both tiles lie on the diagonal, at indexes 5 and 10, so the result is the same whether the
    // list runs by rows or by columns.
    EXPECT_EQ(cells[1 * 4 + 1], 1) << screentest::boardText(grid);
    EXPECT_EQ(cells[2 * 4 + 2], 2) << screentest::boardText(grid);
    EXPECT_EQ(grid->getTiles().size(), 2u);
    // At step 3 a move without a merge changes nothing in the script.
    key(eng::KeyCode::Up);
    advance(0.3f);
    ASSERT_EQ(game()->getTutorialStep(), 3) << screentest::boardText(grid);
    // The 1 and the 2 start in different rows and different columns, so moves along one axis can't
    // join them. The upward moves prepare the merge and the swipe to the left makes it.
    key(eng::KeyCode::Up);
    advance(0.3f);
    EXPECT_EQ(game()->getTutorialStep(), 3) << screentest::boardText(grid);
    key(eng::KeyCode::Left);
    advance(0.3f);
    EXPECT_EQ(game()->getTutorialStep(), 4) << "the merge of the 1 and the 2: " << screentest::boardText(grid);
    EXPECT_EQ(game()->getTutorialTexts(), std::vector<std::string>{"Felicitous!"});
}

TEST_F(Tutorial, LeavesAnUnfinishedNormalGameInTheStoreAlone) {
    // Sixteen cells with 0 for a free one, in the same form that boardText writes, so the string
    // can be compared directly after the restart.
    const std::string cells = "1,2,0,0,0,3,0,0,0,0,0,6,0,0,0,0";
    storeGame(cells, "1,2", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    // A tutorial screen built over it (nothing in the game offers that, but nothing may lose
    // the game if it happens).
    LuScene::getInstance()->replaceView(KoGameView::createWithIsTuTorial(true));
    step();
    ASSERT_NE(game(), nullptr);
    ASSERT_TRUE(game()->getIsTutorial());
    EXPECT_TRUE(game()->getGrid()->getTiles().empty()) << "the tutorial starts on an empty board";
    // Puts the tutorial into play before the app goes to the background, which is when a game
    // screen saves. A tutorial that saved here would overwrite the stored cells.
    swipe(KoGrid::Left);
    app->onEnterBackground();
    app->onEnterForeground();
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    EXPECT_EQ(store->getStringForKey("GameSimpleGrid"), cells);
    // The default is true in both checks, so a missing key fails as surely as a wrong value.
    EXPECT_FALSE(store->getBoolForKey("GameIsFinished", true));
    EXPECT_FALSE(store->getBoolForKey("GameIsTutorial", true));
    restart();
    ASSERT_NE(game(), nullptr);
    EXPECT_FALSE(game()->getIsTutorial());
    EXPECT_EQ(screentest::boardText(game()->getGrid()), cells) << "the normal game comes back";
}

TEST_F(Tutorial, ATutorialBoardIsNeverResumed) {
    startTutorial();
    swipe(KoGrid::Left);
    swipe(KoGrid::Up);
    app->onEnterBackground();
    // The default is false here, so the check passes only if the save wrote the key.
    EXPECT_TRUE(eng::SettingsStore::getInstance()->getBoolForKey("GameIsTutorial", false));
    restart();
    ASSERT_NE(home(), nullptr) << "a tutorial board is saved as such and not resumed";
    tapNode(home()->getPlayButton());
    ASSERT_NE(game(), nullptr);
    // Four tiles or more tell a new game from a tutorial, which would start on an empty board.
    EXPECT_GE(game()->getGrid()->getTiles().size(), 4u) << "a new game";
}

// After a move at each step: the tiles the script brings in (on an empty board unless told),
// the step that follows, and whether the board brings in tiles of its own from then on.
TEST_F(Tutorial, EachStepBringsInItsTilesAfterAMove) {
    // Up, left and then round the board, two 6s still meet: the progress check is true.
    const std::vector<Placed> canProgress = {{3, 0, 3}, {6, 1, 3}, {6, 0, 2}};
    const std::string progressAfterDown = "6@(0,0) 3@(0,1) 6@(1,0)";
    const auto L = KoGrid::Left, D = KoGrid::Down;
    const struct {
        int step;
        std::vector<Placed> board;
        KoGrid::EScreenSlideDirection move;
        std::string tiles;
        int after;
        bool autoAdd;
    } cases[] = {
        {1, {}, L, "1@(1,1) 2@(2,2)", 2, false},
        {2, {}, L, "", 3, false},
        {3, {}, L, "", 3, false},
        {4, {}, L, "", 5, false},
        {5, {}, L, "3@(3,*)", 6, false},
        {6, {}, L, "", 6, false},
        {7, {}, L, "3@(3,*)", 8, false},
        {8, {}, L, "3@(3,*)", 9, false},
        {9, {}, L, "3@(3,*)", 10, false},
        {10, {}, L, "3@(3,*)", 11, false},
        {11, {}, L, "3@(3,*)", 11, false},
        {11, canProgress, D, progressAfterDown, 11, false},
        {12, {}, L, "1@(3,*)", 13, false},
        {13, {}, L, "1@(3,*)", 14, false},
        {14, {}, L, "1@(3,*)", 15, false},
        {15, {}, L, "1@(3,*)", 16, false},
        {16, {}, L, "2@(3,*)", 17, false},
        {17, {}, L, "2@(3,*)", 18, false},
        {18, {}, L, "2@(3,*)", 19, false},
        {19, {}, L, "2@(3,*)", 20, false},
        {20, {}, L, "", 21, false},
        {21, {}, L, "3@(3,*)", 21, false},
        {21, canProgress, D, progressAfterDown, 21, false},
        {21, {{24, 3, 3}}, L, "24@(0,3) 3@(3,*)", 22, true},
        {22, {}, L, "", 23, false},
        {23, {}, L, "", 24, false},
        {24, {}, L, "", 25, false},
        {25, {}, L, "", 26, false},
        {26, {}, L, "", 27, false},
        {27, {}, L, "", 28, false},
        {28, {}, L, "", 28, false},
    };
    launch();
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " on " + std::to_string(c.board.size()) + " tiles");
        KoGameView* view = tutorialAt(c.step);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->getTutorialStep(), c.step);
        KoGrid* grid = view->getGrid();
        place(grid, c.board);
        key(c.move == L ? eng::KeyCode::Left : eng::KeyCode::Down);
        advance(0.3f);
        EXPECT_EQ(tilesOf(grid, c.move), c.tiles);
        EXPECT_EQ(view->getTutorialStep(), c.after);
        EXPECT_EQ(grid->getIsAutoAddTile(), c.autoAdd);
        EXPECT_EQ(view->getIsTutorial(), c.step != 27) << "the move after step 27 ends the tutorial";
    }
}

// A merge pass at each step: the merges that advance the script, and those that do not.
TEST_F(Tutorial, OnlyTheAwaitedMergesAdvanceTheScript) {
    const struct {
        int step;
        int value;
        int after;
        bool autoAdd;
    } cases[] = {
        {3, 3, 4, false},    {3, 6, 4, false},    {6, 6, 7, false},   {6, 3, 7, false},
        {11, 6, 11, false},  {11, 12, 12, false}, {11, 24, 11, false}, {11, 3, 11, false},
        {20, 24, 20, false}, {21, 12, 21, false}, {21, 24, 22, true}, {21, 48, 21, false},
        {2, 3, 2, false},    {4, 3, 4, false},    {12, 12, 12, false}, {22, 24, 22, false},
    };
    launch();
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + ", merged " + std::to_string(c.value));
        KoGameView* view = tutorialAt(c.step);
        ASSERT_NE(view, nullptr);
        view->mergeHappen(c.value);
        EXPECT_EQ(view->getTutorialStep(), c.after);
        EXPECT_EQ(view->getGrid()->getIsAutoAddTile(), c.autoAdd);
    }
    // Outside the tutorial a merge changes nothing of the script.
    tapNode(game()->getHomeButton());
    ASSERT_NE(home(), nullptr);
    tapNode(home()->getPlayButton());
    ASSERT_NE(game(), nullptr);
    game()->mergeHappen(12);
    game()->mergeHappen(24);
    EXPECT_EQ(game()->getTutorialStep(), 0);
    EXPECT_TRUE(game()->getTutorialTexts().empty());
}

// Every text of every step in the tutorial's font, size and width, grey unless it is a
// coloured number; the texts of step 6 drawn larger.
TEST_F(Tutorial, TheTextsHaveTheirFontSizeWidthAndColours) {
    const eng::Color4B grey(136, 136, 136, 255), red(252, 103, 105, 255), orange(253, 152, 64, 255),
        teal(51, 204, 204, 255);
    std::map<int, std::vector<eng::Color4B>> coloured = {
        {3, {grey, red, orange}},    {6, {grey, teal, teal, teal}}, {11, {grey, teal}},
        {13, {grey, red, orange}},   {17, {grey, orange, red}},     {20, {grey, teal}},
    };
    for (int s : {14, 15, 16}) coloured[s] = coloured[13];
    for (int s : {18, 19}) coloured[s] = coloured[17];
    coloured[21] = coloured[20];
    const std::map<int, std::vector<std::string>> texts = expectedTexts();
    launch();
    KoGameView* view = tutorialAt(1);
    ASSERT_NE(view, nullptr);
    for (int s = 1; s <= 27; view->addTutorialStep(), ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        ASSERT_EQ(view->getTutorialStep(), s);
        const std::vector<eng::Node*> children = view->getTutorialNode()->getChildren();
        ASSERT_EQ(children.size(), texts.at(s).size());
        for (size_t i = 0; i < children.size(); ++i) {
            const eng::Color4B colour = coloured.count(s) ? coloured[s].at(i) : grey;
            expectLook(dynamic_cast<LuLabel*>(children[i]), "Comfortaa-Bold.ttf", 20, 260, colour,
                       "text " + std::to_string(i));
        }
        EXPECT_FLOAT_EQ(view->getTutorialNode()->getScale(), s == 6 ? 1.2f : 1.0f);
    }
}

} // namespace
