// The slide protocol and the merge pass, driven through the board's real timers.
#include "game/rules/KoTileValue.h"

#include "board_test_support.h"

#include <functional>

using Dir = KoGrid::EScreenSlideDirection;
using nbtest::BoardTest;
using nbtest::squeeze;

namespace {
// Board texts hold 16 numbers, row by row from the bottom, so the cell (x, y) is number x + 4 * y.
// Up therefore moves tiles towards the end of the text.
struct SlideCase {
    const char* name;
    const char* before;
    Dir direction;
    const char* after; // after the merge pass
};
} // namespace

// Without the incoming tile, so the whole board text can be compared.
TEST_F(BoardTest, SlidesAndMergesRowsAsThePlayerSeesThem) {
    // A pair nearest the target edge combines first, and a combined tile does not combine again in
    // the same move. In 3,3,3,0 to the right, the 3s at x = 2 and x = 1 meet at x = 3 and the last
    // one stops at x = 2. In 6,3,3,6 to the left, the new 6 stays apart from both its neighbours.
    const SlideCase cases[] = {
        {"1,2,0,0 left", "1,2,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0", KoGrid::Left,
         "3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0"},
        {"3,3,3,0 right", "3,3,3,0, 0,0,0,0, 0,0,0,0, 0,0,0,0", KoGrid::Right,
         "0,0,3,6, 0,0,0,0, 0,0,0,0, 0,0,0,0"},
        {"6,3,3,6 left", "6,3,3,6, 0,0,0,0, 0,0,0,0, 0,0,0,0", KoGrid::Left,
         "6,6,6,0, 0,0,0,0, 0,0,0,0, 0,0,0,0"},
        {"1 with 1 and 2 with 2 never combine", "1,1,0,2, 0,0,2,2, 0,0,0,0, 0,0,0,0", KoGrid::Left,
         "1,3,0,0, 2,2,0,0, 0,0,0,0, 0,0,0,0"},
        {"column up", "2,0,0,0, 1,0,0,0, 3,0,0,0, 3,0,0,0", KoGrid::Up, "0,0,0,0, 0,0,0,0, 3,0,0,0, 6,0,0,0"},
        {"column down", "3,0,0,0, 3,0,0,0, 12,0,0,0, 12,0,0,0", KoGrid::Down,
         "6,0,0,0, 24,0,0,0, 0,0,0,0, 0,0,0,0"},
        {"mixed board right", "1,2,3,3, 0,6,0,6, 2,0,0,1, 48,48,48,0", KoGrid::Right,
         "0,0,3,6, 0,0,0,12, 0,0,0,3, 0,0,48,96"},
    };
    for (const SlideCase& c : cases) {
        grid->resetToOriginalState();
        grid->setIsAutoAddTile(false);
        place(c.before);
        swipe(c.direction);
        EXPECT_EQ(boardText(), squeeze(c.after)) << c.name;
        // Every tile stands alone on its cell's point again.
        for (KoTile* t : grid->getTiles()) {
            EXPECT_EQ(grid->getTilesWithTilePosition(t->getTilePosition()).size(), 1u) << c.name;
            EXPECT_EQ(t->getPosition().x, grid->calculatePosition(t->getTilePosition()).x) << c.name;
            EXPECT_EQ(t->getPosition().y, grid->calculatePosition(t->getTilePosition()).y) << c.name;
        }
    }
}

// The tile closest to the target edge comes first, because the tiles behind it depend on where it
// ends. Here x falls from 3 to 0: the 6, the 2, the 3, the 1.
TEST_F(BoardTest, ProcessingOrderStartsAtTheEdgeAndRestacksTiles) {
    place("1,0,2,0, 0,3,0,6, 0,0,0,0, 0,0,0,0");
    const std::vector<KoTile*> right = grid->getSortedTilesByDirection(KoGrid::Right);
    std::vector<int> values;
    for (KoTile* t : right)
        values.push_back(t->getValue());
    EXPECT_EQ(values, (std::vector<int>{6, 2, 3, 1}));
    // Stacking orders rise with the distance from the edge, from 2 for the 6 to 5 for the 1, so a
    // tile that slides onto another has the higher order.
    for (size_t i = 0; i < right.size(); ++i)
        EXPECT_EQ(right[i]->getLocalZOrder(), 2 + static_cast<int>(i));
    // A value that is no direction gives an empty list.
    EXPECT_TRUE(grid->getSortedTilesByDirection(static_cast<Dir>(7)).empty());
}

TEST_F(BoardTest, NewTileEntersOnTheOppositeEdgeFromOutside) {
    // The step points the way the tiles move, so the entry cell minus the step lies just outside
    // the board. For Right, a tile entering at (0, y) starts at (-1, y).
    struct Case {
        Dir direction;
        bool column; // the entry line is a column (else a row)
        int line;
        KoTilePosition step;
    } cases[] = {{KoGrid::Right, true, 0, {1, 0}},
                 {KoGrid::Up, false, 0, {0, 1}},
                 {KoGrid::Left, true, 3, {-1, 0}},
                 {KoGrid::Down, false, 3, {0, -1}}};
    for (const Case& c : cases) {
        // The place along the entry edge is drawn at random, so several rounds try different
        // cells. The lone 6 leaves the inner cell (1,1) for the far edge and never blocks the
        // entry line.
        for (int round = 0; round < 8; ++round) {
            grid->resetToOriginalState();
            place("0,0,0,0, 0,6,0,0, 0,0,0,0, 0,0,0,0");
            KoTile* incoming = KoTile::createWithValue(2);
            grid->setNextTile(incoming);
            grid->slideScreenBegin(c.direction);
            grid->slideScreenComplete(c.direction);
            ASSERT_EQ(grid->getTiles().size(), 2u);
            EXPECT_EQ(grid->getTiles().back(), incoming);
            const KoTilePosition cell = incoming->getTilePosition();
            EXPECT_EQ(c.column ? cell.x : cell.y, c.line) << c.direction;
            // Drawn one cell outside the board, then slid in.
            const eng::Vec2 outside = grid->calculatePosition(cell - c.step);
            EXPECT_EQ(incoming->getPosition().x, outside.x);
            EXPECT_EQ(incoming->getPosition().y, outside.y);
            advance(0.1f);
            EXPECT_EQ(incoming->getPosition().x, grid->calculatePosition(cell).x);
            EXPECT_EQ(incoming->getPosition().y, grid->calculatePosition(cell).y);
            // The commit has used up the incoming tile, so the board must already hold another one
            // as the next tile.
            EXPECT_NE(grid->getNextTile(), incoming);
        }
    }
    // The recorded calls outlive the board resets, so the eight rounds of a direction add up to
    // eight reports.
    EXPECT_EQ(delegate.count("addTileHappen 0"), 8);
    EXPECT_EQ(delegate.count("addTileHappen 3"), 8);
}

TEST_F(BoardTest, PreviewFollowsTheFingerUpTo80Points) {
    place("3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,6");
    grid->slideScreenBegin(KoGrid::Right); // the 3 travels (0,0) -> (3,0); the 6 stays
    // The preview covers the tile's whole way in 80 points, and the distance is held between 0 and
    // 80. From x = -98 to 97 are 195 units, so 40 points give -98 + 97.5 = -0.5, and 20 points
    // give -98 + 48.75 = -49.25.
    struct Case {
        float distance;
        float x3;
    } cases[] = {{40, -0.5f}, {-5, -98}, {0, -98}, {80, 97}, {200, 97}, {20, -49.25f}};
    // The 20 after the 200 shows that each position is worked out afresh from the distance and not
    // added to the last one, so a finger may also go back.
    for (const Case& c : cases) {
        grid->slideScreenMoving(KoGrid::Right, c.distance);
        EXPECT_FLOAT_EQ(grid->getTiles()[0]->getPosition().x, c.x3) << c.distance;
        EXPECT_FLOAT_EQ(grid->getTiles()[0]->getPosition().y, -98) << c.distance;
        EXPECT_FLOAT_EQ(grid->getTiles()[1]->getPosition().x, 97) << c.distance;
    }
    // A finger that lifts too early springs back in 0.1 s; the targets stay for a retry.
    grid->slideScreenMoving(KoGrid::Right, 40);
    grid->slideScreenFail();
    advance(0.1f);
    EXPECT_FLOAT_EQ(grid->getTiles()[0]->getPosition().x, -98);
    EXPECT_EQ(grid->getTiles()[0]->getNextTilePosition(), KoTilePosition(3, 0));
    EXPECT_EQ(boardText(), "3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,6");
}

TEST_F(BoardTest, PreviewBringsTheNextTilePartWayInAtTheCellTheCommitUses) {
    place("3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0");
    KoTile* next = KoTile::createWithValue(2);
    grid->setNextTile(next);
    // After the 2 the script yields 0. A second draw for the entry cell at the commit would thus
    // choose row 0 and fail the check for (0,2) below.
    nbtest::ScriptedRandom scripted({2}); // the entry row: 2 mod 4
    // This is declared after the scripted source and so destroyed before it, which puts the
    // previous source back while the scripted one still exists.
    nbtest::UseRandom use(&scripted);
    grid->slideScreenBegin(KoGrid::Right);
    EXPECT_EQ(next->getParent(), nullptr) << "nothing shown before the finger moves";
    EXPECT_EQ(scripted.draws, 0);
    // The incoming tile travels one cell of 65 units over the same 80 points: 40 points give -163
    // + 32.5 = -130.5.
    struct Case {
        float distance;
        float x; // from one cell outside (x = -1) to the entry cell (x = 0)
    } cases[] = {{40, -130.5f}, {-5, -163}, {80, -98}, {20, -146.75f}};
    for (const Case& c : cases) {
        grid->slideScreenMoving(KoGrid::Right, c.distance);
        // The incoming tile's parent and place are checked only for distances above 0.
        if (c.distance > 0) {
            ASSERT_EQ(next->getParent(), grid) << c.distance;
            EXPECT_FLOAT_EQ(next->getPosition().x, c.x) << c.distance;
            EXPECT_FLOAT_EQ(next->getPosition().y, grid->calculatePosition({0, 2}).y) << c.distance;
        }
    }
    EXPECT_EQ(scripted.draws, 1) << "the entry cell is drawn once, at the first movement";
    EXPECT_EQ(grid->getTiles().size(), 1u) << "shown, not yet on the board";
    EXPECT_EQ(boardText(), "3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    grid->slideScreenComplete(KoGrid::Right);
    EXPECT_EQ(next->getTilePosition(), KoTilePosition(0, 2)) << "the cell the preview showed";
    advance(0.2f);
    EXPECT_EQ(boardText(), "0,0,0,3,0,0,0,0,2,0,0,0,0,0,0,0");
}

TEST_F(BoardTest, PreviewShowsNoTileWhereTheCommitWouldBringNone) {
    // In the first case no tile has room and no neighbours combine, so the commit would be
    // refused. In the second the 3 can move, but automatic adding is off.
    struct Case {
        const char* name;
        const char* board;
        Dir direction;
        bool autoAdd;
    } cases[] = {
        {"a move of nothing", "3,6,3,6, 0,0,0,0, 0,0,0,0, 0,0,0,0", KoGrid::Left, true},
        {"the tutorial places its own tiles", "3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0", KoGrid::Right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->resetToOriginalState();
        grid->setIsAutoAddTile(c.autoAdd);
        place(c.board);
        KoTile* next = KoTile::createWithValue(1);
        grid->setNextTile(next);
        grid->slideScreenBegin(c.direction);
        grid->slideScreenMoving(c.direction, 40);
        EXPECT_EQ(next->getParent(), nullptr);
    }
}

// Letting go only takes the tile off the screen. It remains the board's next tile, so the second
// swipe shows the same one again.
TEST_F(BoardTest, APreviewLetGoEarlySlidesTheNextTileBackOutAndABoardResetDropsIt) {
    place("3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0");
    KoTile* next = KoTile::createWithValue(2);
    grid->setNextTile(next);
    grid->slideScreenBegin(KoGrid::Right);
    grid->slideScreenMoving(KoGrid::Right, 40);
    ASSERT_EQ(next->getParent(), grid);
    grid->slideScreenFail();
    advance(0.05f);
    EXPECT_EQ(next->getParent(), grid) << "still sliding out";
    advance(0.1f);
    EXPECT_EQ(next->getParent(), nullptr) << "gone once outside";
    EXPECT_EQ(grid->getNextTile(), next);
    grid->slideScreenBegin(KoGrid::Right);
    grid->slideScreenMoving(KoGrid::Right, 40);
    ASSERT_EQ(next->getParent(), grid);
    // The reset comes while the preview is still shown, without slideScreenFail before it, so the
    // reset itself must take the tile out.
    grid->resetToOriginalState();
    EXPECT_EQ(next->getParent(), nullptr) << "a new game shows no stray tile";
}

TEST_F(BoardTest, MoveThatMovesNothingIsRefusedWithoutDrawing) {
    place("3,6,3,6, 0,0,0,0, 0,0,0,0, 0,0,0,0");
    KoTile* next = KoTile::createWithValue(1);
    grid->setNextTile(next);
    grid->slideScreenBegin(KoGrid::Left);
    // Sounds and draws are measured from here, after the setup and the begin step, so that only
    // the commit is judged.
    sounds.clear();
    const uint64_t draws = random.getDrawCount();
    grid->slideScreenComplete(KoGrid::Left);
    EXPECT_EQ(sounds, std::vector<std::string>{"swipe-invalid-move.mp3"});
    EXPECT_EQ(random.getDrawCount(), draws);
    EXPECT_EQ(grid->getNextTile(), next);
    EXPECT_EQ(grid->getTiles().size(), 4u);
    EXPECT_EQ(delegate.count("addTileHappen 2"), 0);
    advance(0.2f);
    // A refused move must not schedule a merge pass; the wait is twice the pass's delay of 0.1 s.
    EXPECT_EQ(delegate.count("mergeHappen 0"), 0);
}

TEST_F(BoardTest, CommittedMoveSoundsSwipeAndBringsTheNextTile) {
    // An empty board counts as moved.
    KoTile* next = KoTile::createWithValue(3);
    grid->setNextTile(next);
    grid->slideScreenBegin(KoGrid::Up);
    sounds.clear();
    grid->slideScreenComplete(KoGrid::Up);
    EXPECT_EQ(sounds, std::vector<std::string>{"swipe-all.mp3"});
    ASSERT_EQ(grid->getTiles().size(), 1u);
    EXPECT_EQ(grid->getTiles()[0], next);
    EXPECT_EQ(grid->getTiles()[0]->getTilePosition().y, 0);
    ASSERT_NE(grid->getNextTile(), nullptr);
    // The order of the reports matters: the new next tile is announced first and addTileHappen
    // comes last.
    EXPECT_EQ(delegate.calls.back(), "addTileHappen 1");
    EXPECT_EQ(delegate.calls[delegate.calls.size() - 2],
              "nextTile " + std::to_string(grid->getNextTile()->getValue()));
}

TEST_F(BoardTest, FullEntryEdgeLetsNoTileInAndKeepsTheNextTile) {
    // Column 0 stays full when sliding up; the 6 in column 2 moves.
    place("3,0,6,0, 6,0,0,0, 3,0,0,0, 6,0,0,0");
    KoTile* next = KoTile::createWithValue(2);
    grid->setNextTile(next);
    // This sets the target cells that the entry search looks at. Column 0 holds 3,6,3,6 from the
    // bottom and cannot move, so all four cells of the entry column for Right are taken.
    ASSERT_TRUE(grid->calculateSlideFinishedPosition(KoGrid::Up));
    const uint64_t draws = random.getDrawCount();
    EXPECT_TRUE(grid->getEmptyCellForNewTile(KoGrid::Right).isNone()); // entry column x = 0
    grid->addNewTile(KoGrid::Right);
    // The start cell is drawn before the search finds the edge full, so each of the two searches
    // costs one draw. A change here would shift the random numbers of every seeded game that meets
    // a full edge.
    EXPECT_EQ(random.getDrawCount(), draws + 2); // the two start-cell draws only
    EXPECT_EQ(grid->getTiles().size(), 5u);
    EXPECT_EQ(grid->getNextTile(), next);
    EXPECT_TRUE(grid->getEmptyCellForNewTile(static_cast<Dir>(-1)).isNone());
}

TEST_F(BoardTest, EntryCellWrapsAlongTheEdgeFromTheDrawnStart) {
    place("0,0,0,0, 0,0,0,3, 0,0,0,6, 0,0,0,0");
    // The 3 and the 6 still stand in column 3, but their targets are in column 0. The entry search
    // goes by the targets, so with r = 1 the cell (3,1) counts as free.
    grid->calculateSlideFinishedPosition(KoGrid::Left);
    // Left: entry column x = 3, start row r mod 4, upwards with wrap-around.
    struct Case {
        uint32_t r;
        KoTilePosition cell;
    } cases[] = {{0, {3, 0}}, {1, {3, 1}}, {3, {3, 3}}, {6, {3, 2}}, {5, {3, 1}}};
    for (const Case& c : cases) {
        nbtest::ScriptedRandom scripted({c.r});
        nbtest::UseRandom use(&scripted);
        EXPECT_EQ(grid->getEmptyCellForNewTile(KoGrid::Left), c.cell) << c.r;
    }
}

TEST_F(BoardTest, MergePassRunsOneTenthAfterTheMoveAndReportsTheLargestValue) {
    grid->setIsAutoAddTile(false);
    place("1,2,0,0, 6,6,0,0, 0,0,0,0, 0,0,0,0");
    grid->slideScreenBegin(KoGrid::Left);
    grid->slideScreenComplete(KoGrid::Left);
    advance(0.05f);
    // The commit gives both tiles of a pair the same cell and leaves them separate. The board text
    // adds up the tiles in a cell, so it already reads 3 and 12 before the pass.
    EXPECT_EQ(grid->getTiles().size(), 4u); // two pairs share their cells until the pass
    EXPECT_EQ(boardText(), "3,0,0,0,12,0,0,0,0,0,0,0,0,0,0,0");
    sounds.clear();
    advance(0.05f);
    EXPECT_EQ(grid->getTiles().size(), 2u);
    // The pass makes one report with the largest value it produced, while the sound is played once
    // for each combined pair.
    EXPECT_EQ(delegate.count("mergeHappen 12"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "pop-at-open-and-combine.mp3"), 2);
    for (KoTile* t : grid->getTiles())
        EXPECT_EQ(t->getIsHighestValue(), t->getValue() == 12);
    // Levels count the doublings from 3: a 3 has level 1, a 6 level 2 and a 12 level 3.
    EXPECT_EQ(grid->getTiles()[0]->getLevel(), 1);
    EXPECT_EQ(grid->getTiles()[1]->getLevel(), 3);
}

TEST_F(BoardTest, NewSwipeSettlesThePendingMergePassFirst) {
    grid->setIsAutoAddTile(false);
    place("3,3,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0");
    grid->slideScreenBegin(KoGrid::Left);
    grid->slideScreenComplete(KoGrid::Left);
    // One frame is shorter than the 0.1 s delay, so the pass is still waiting when the next swipe
    // begins. That swipe must run it at once, or its targets would be worked out for two 3s
    // sharing a cell instead of for one 6.
    advance(1.0f / 60);
    grid->slideScreenBegin(KoGrid::Right);
    EXPECT_EQ(grid->getTiles().size(), 1u);
    EXPECT_EQ(delegate.count("mergeHappen 6"), 1);
    advance(0.2f); // the cancelled pass never runs again
    EXPECT_EQ(delegate.count("mergeHappen 6"), 1);
    grid->slideScreenMoving(KoGrid::Right, 80);
    grid->slideScreenComplete(KoGrid::Right);
    advance(0.1f);
    EXPECT_EQ(boardText(), "0,0,0,6,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(BoardTest, TutorialTileComesInFromOutsideTheEntryEdge) {
    grid->setIsAutoAddTile(false);
    // With a target given, the tile starts in the target's row or column, one cell beyond the
    // entry edge: for Left and (1,2) that is (4,2). Without a target it starts two cells out.
    struct Case {
        Dir direction;
        KoTilePosition target; // none: the board picks the entry cell
        KoTilePosition expectedFrom;
        KoTilePosition expectedTo;
    } cases[] = {
        {KoGrid::Left, {1, 2}, {4, 2}, {1, 2}},
        {KoGrid::Right, {2, 3}, {-1, 3}, {2, 3}},
        {KoGrid::Up, {0, 1}, {0, -1}, {0, 1}},
        {KoGrid::Down, {3, 0}, {3, 4}, {3, 0}},
        {KoGrid::Left, KoTilePosition::none(), {5, 0}, {3, 0}}, // r = 0: row 0, two cells out
        {KoGrid::Up, KoTilePosition::none(), {0, -2}, {0, 0}},
    };
    for (const Case& c : cases) {
        grid->resetToOriginalState();
        nbtest::ScriptedRandom scripted({0});
        nbtest::UseRandom use(&scripted);
        KoTile* tile = KoTile::createWithValue(3);
        // The wanted cell is handed over in the tile's next position, so it must be set before
        // tutorialAddTile is called.
        tile->setNextTilePosition(c.target);
        grid->tutorialAddTile(tile, c.direction);
        ASSERT_EQ(grid->getTiles().size(), 1u);
        EXPECT_EQ(tile->getTilePosition(), c.expectedFrom) << c.direction;
        EXPECT_EQ(tile->getNextTilePosition(), c.expectedTo) << c.direction;
        EXPECT_EQ(tile->getDisplayHighestColorValue(), 24);
    }
}

// With no free cell on the entry edge the tile would wait outside the board for ever.
TEST_F(BoardTest, TutorialTileWithAFullEntryEdgeIsNotAdded) {
    place("0,0,0,3, 0,0,0,6, 0,0,0,3, 0,0,0,6");
    // The four tiles already stand at the right edge, so their targets fill column 3, the entry
    // column for Left.
    grid->calculateSlideFinishedPosition(KoGrid::Right);
    nbtest::LogCapture log;
    KoTile* tile = KoTile::createWithValue(3);
    grid->tutorialAddTile(tile, KoGrid::Left);
    EXPECT_EQ(grid->getTiles().size(), 4u);
    EXPECT_EQ(nbtest::LogCapture::lines().size(), 1u);
    // A null tile is refused and leaves the board as it was.
    grid->tutorialAddTile(nullptr, KoGrid::Left);
    EXPECT_EQ(grid->getTiles().size(), 4u);
}

// The tutorial places its tiles from the committed move's event, as the script does.
class TutorialDelegate : public nbtest::RecordingDelegate {
public:
    void addTileHappen(int direction) override {
        RecordingDelegate::addTileHappen(direction);
        // The event is recorded before the hook runs. The guard is needed because calling an empty
        // std::function throws.
        if (onMove) onMove(direction);
    }
    std::function<void(int)> onMove;
};

// A tutorial tile aimed at a cell that is full, or taken by a tile it cannot combine with,
// would leave the merge pass adding unequal values (a 3 and a 1 make a 4).
TEST_F(BoardTest, TutorialTileAimedAtATakenCellCombinesOnlyByTheMergeRule) {
    // Whether a cell is taken is judged by where the tiles arrive: in 3,0,0,6 to the left, the 6
    // ends at x = 1, so that cell refuses a 3. A cell where two tiles already meet takes no third,
    // even an equal one; three 3s would add up to 9.
    struct Case {
        const char* name;
        const char* row; // the bottom row; the rows above are empty
        Dir direction;
        int value;
        KoTilePosition target;
        const char* rowAfter;
        bool added;
    } cases[] = {
        {"a 1 onto a 3 that stays", "3,0,0,6", KoGrid::Left, 1, {0, 0}, "3,6,0,0", false},
        {"a 3 onto a 6 that arrives", "3,0,0,6", KoGrid::Left, 3, {1, 0}, "3,6,0,0", false},
        {"a 3 onto a cell two 3s combine in", "3,3,0,0", KoGrid::Left, 3, {0, 0}, "6,0,0,0", false},
        {"a 3 onto an equal 3", "3,0,0,6", KoGrid::Left, 3, {0, 0}, "6,6,0,0", true},
        {"a 1 onto a 2 that arrives", "3,0,0,2", KoGrid::Left, 1, {1, 0}, "3,3,0,0", true},
        {"a 1 onto a free cell", "3,0,0,6", KoGrid::Left, 1, {2, 0}, "3,6,1,0", true},
    };
    const std::string kEmptyRows = ",0,0,0,0,0,0,0,0,0,0,0,0";
    TutorialDelegate tutorial;
    grid->setDelegate(&tutorial);
    grid->setIsAutoAddTile(false);
    for (const Case& c : cases) {
        grid->resetToOriginalState();
        place(c.row + kEmptyRows);
        KoTile* tile = KoTile::createWithValue(c.value);
        // The test holds its own reference so that the pointer stays valid whether the board adds
        // the tile, combines it or refuses it. The release at the end of the round balances it.
        tile->retain();
        bool entered = false;
        // The hook captures locals of this round by reference, so it must not be called after the
        // round ends; the next round replaces it before its swipe.
        tutorial.onMove = [&](int direction) {
            tile->setNextTilePosition(c.target);
            grid->tutorialAddTile(tile, direction);
            // This is noted during the event because the merge pass may later remove the tile, as
            // when a 3 joins an equal 3.
            entered =
                std::find(grid->getTiles().begin(), grid->getTiles().end(), tile) != grid->getTiles().end();
        };
        nbtest::LogCapture log;
        swipe(c.direction);
        EXPECT_EQ(boardText(), c.rowAfter + kEmptyRows) << c.name;
        EXPECT_EQ(nbtest::LogCapture::lines().size(), c.added ? 0u : 1u) << c.name;
        EXPECT_EQ(entered, c.added) << c.name;
        for (KoTile* t : grid->getTiles()) {
            EXPECT_EQ(grid->getTilesWithTilePosition(t->getTilePosition()).size(), 1u) << c.name;
            EXPECT_EQ(t->getLevel(), KoTileValue::levelForValue(t->getValue())) << c.name;
        }
        tile->release();
    }
    // The tutorial delegate is a local object, so the board must get the fixture's delegate back
    // before this one is destroyed.
    grid->setDelegate(&delegate);
}

// Committed tiles move to their cells, and refused ones back, in 0.1 s.
TEST_F(BoardTest, TilesMoveInATenthOfASecond) {
    grid->setIsAutoAddTile(false);
    place("3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0");
    grid->slideScreenBegin(KoGrid::Right);
    grid->slideScreenComplete(KoGrid::Right); // from x -98 to 97
    KoTile* tile = grid->getTiles()[0];
    advance(0.05f);
    // Halfway through, the tile should be near the middle, (-98 + 97) / 2 = -0.5. The tolerance
    // leaves room for how the time is cut into frames, while the end position must match.
    EXPECT_NEAR(tile->getPosition().x, -0.5f, 1.0f);
    advance(0.05f);
    EXPECT_FLOAT_EQ(tile->getPosition().x, 97);

    grid->slideScreenBegin(KoGrid::Left);
    // A full 80 points puts the tile on its target at once, so the failed swipe has to bring it
    // back across the whole width in the same 0.1 s.
    grid->slideScreenMoving(KoGrid::Left, 80);
    EXPECT_FLOAT_EQ(tile->getPosition().x, -98);
    grid->slideScreenFail();
    advance(0.05f);
    EXPECT_NEAR(tile->getPosition().x, -0.5f, 1.0f);
    advance(0.05f);
    EXPECT_FLOAT_EQ(tile->getPosition().x, 97);
}
