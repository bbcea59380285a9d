// Board geometry, cell queries, the next tile's reference and the tutorial check.
#include "board_test_support.h"

using nbtest::BoardTest;
using nbtest::squeeze;

// Checks how the board maps cells to points, finds tiles by cell, picks free cells, holds the next
// tile and judges a tutorial board. A cell is a column and a row counted from the bottom left, and
// queries return tiles in the order they were added, which is cell order for placed boards. Each
// tile has a current cell and a next cell: calculating a slide fills the next cells, and separate
// queries read the two. Picking a random cell depends on the current random source, so scripted
// numbers are used where the order of draws matters.
TEST_F(BoardTest, CellPointsUseA65PointStepAroundTheCentre) {
    struct Case {
        int x, y;
        float px, py;
    } cases[] = {{0, 0, -98, -98}, {3, 3, 97, 97}, {1, 2, -33, 32}, {2, 1, 32, -33}, {-1, 4, -163, 162}};
    // The first cell lies at -98 and each step adds 65, so column 3 is at -98 + 195 = 97. Cells
    // off the board follow the same formula and are not clamped.
    for (const Case& c : cases) {
        const eng::Vec2 p = grid->calculatePosition({c.x, c.y});
        EXPECT_EQ(p.x, c.px) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.py) << c.x << "," << c.y;
    }
    // Odd sizes: the origin's halving truncates toward zero (-97.5 -> -97).
    KoGrid* odd = KoGrid::createWithColumnAndRowNum(3, 5);
    ASSERT_NE(odd, nullptr);
    // The numbers fit half the truncated width plus 32: three columns give -97 + 32 = -65, five
    // rows give -162 + 32 = -130.
    EXPECT_EQ(odd->calculatePosition({0, 0}).x, -65);
    EXPECT_EQ(odd->calculatePosition({0, 0}).y, -130);
}

TEST_F(BoardTest, AvailableCellsAreThoseOnTheBoard) {
    // Both coordinates run from 0 to 3; each is tested one step outside at either end while the
    // other is valid.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{0, 0, true},  {3, 3, true},  {3, 0, true},   {-1, 0, false},
                 {4, 0, false}, {0, 4, false}, {0, -1, false}, {-10, -10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(grid->isAvailableCell({c.x, c.y}), c.inside) << c.x << "," << c.y;
}

TEST_F(BoardTest, BoardWithoutCellsIsRefused) {
    nbtest::LogCapture log;
    EXPECT_EQ(KoGrid::createWithColumnAndRowNum(0, 4), nullptr);
    EXPECT_EQ(KoGrid::createWithColumnAndRowNum(4, -1), nullptr);
    // One line for each refused board.
    EXPECT_EQ(nbtest::LogCapture::lines().size(), 2u);
}

TEST_F(BoardTest, NeighboursAreTheFourSideCellsInListOrder) {
    place("0,2,3,0, 1,6,0,0, 0,0,0,0, 0,0,0,0");
    std::vector<int> values;
    for (KoTile* t : grid->getRoundTilesWithTilePosition({0, 0}))
        values.push_back(t->getValue());
    EXPECT_EQ(values, (std::vector<int>{2, 1})); // not the 6 on the diagonal, not the 3 two away
    values.clear();
    for (KoTile* t : grid->getRoundTilesWithTilePosition({1, 1}))
        values.push_back(t->getValue());
    // The 6 standing on the queried cell is not its own neighbour. The 2 comes first because the
    // bottom row was placed first.
    EXPECT_EQ(values, (std::vector<int>{2, 1}));
}

TEST_F(BoardTest, SimpleGridListsCellsFromTheBottomRow) {
    place("0,3,0,0, 0,0,0,6, 0,0,0,0, 12,0,0,0");
    EXPECT_EQ(boardText(), "0,3,0,0,0,0,0,6,0,0,0,0,12,0,0,0");
    EXPECT_EQ(grid->getMaxValue(), 12);
    // The level counts doublings from 3: 3 is level 1, 6 is level 2, 12 is level 3.
    EXPECT_EQ(grid->getMaxLevel(), 3);
}

TEST_F(BoardTest, SettingTheSameNextTileKeepsItsReference) {
    KoTile* tile = KoTile::createWithValue(2);
    grid->setNextTile(tile);
    // The count is compared with this value and not with a fixed number, because other owners may
    // hold references as well.
    const unsigned held = tile->getReferenceCount();
    grid->setNextTile(tile);
    EXPECT_EQ(grid->getNextTile(), tile);
    EXPECT_EQ(tile->getReferenceCount(), held);
    KoTile* other = KoTile::createWithValue(1);
    grid->setNextTile(other);
    // Replacing the tile gives up exactly the one reference the board held.
    EXPECT_EQ(tile->getReferenceCount(), held - 1);
    grid->setNextTile(nullptr);
    EXPECT_EQ(grid->getNextTile(), nullptr);
}

TEST_F(BoardTest, TutorialCheckComparesTwoAndFourteenSlides) {
    EXPECT_FALSE(grid->checkIsCanNotFinishTutorial()); // empty board
    place("3,6,0,0, 0,3,0,0, 0,0,0,0, 0,0,0,0");
    // Up and left leave two 6s stacked in column 0; the later slides combine them.
    EXPECT_TRUE(grid->checkIsCanNotFinishTutorial());
    grid->resetToOriginalState();
    // Up and then left bring the 1 and the 2 together along the top row, so after two slides just
    // one tile is left and the later ones find nothing to combine.
    place("1,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,2");
    EXPECT_FALSE(grid->checkIsCanNotFinishTutorial());
    // Settles only in the third round of four slides: a shorter check answers true.
    grid->resetToOriginalState();
    place("3,0,0,0, 3,6,2,3, 12,2,0,2, 12,1,0,1");
    EXPECT_FALSE(grid->checkIsCanNotFinishTutorial());
}

TEST_F(BoardTest, RandomEmptyCellAvoidsTilesAndGivesUpOnAFullBoard) {
    place("1,2,3,6, 1,2,3,6, 1,2,3,6, 1,2,3,0");
    // Only the cell at (3, 3) is free, so the answer is the same however many draws it takes to
    // hit it.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(grid->getRandomAvailableCell(), KoTilePosition(3, 3));
    grid->resetToOriginalState();
    place("1,2,3,6, 1,2,3,6, 1,2,3,6, 1,2,3,6");
    const uint64_t draws = random.getDrawCount();
    EXPECT_TRUE(grid->getRandomAvailableCell().isNone());
    // The full board is noticed before any number is drawn. Drawing until a free cell turns up
    // would never end here.
    EXPECT_EQ(random.getDrawCount(), draws);
}

TEST_F(BoardTest, DirectionsStepOneCellAndOthersNone) {
    struct Case {
        int direction;
        // Directions 0 to 3 are right, up, left and down. Numbers outside that range give a zero
        // step, so they move nothing.
        KoTilePosition step;
    } cases[] = {{0, {1, 0}}, {1, {0, 1}}, {2, {-1, 0}}, {3, {0, -1}}, {4, {0, 0}}, {-1, {0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(grid->getSubPositionByDirection(static_cast<KoGrid::EScreenSlideDirection>(c.direction)),
                  c.step)
            << c.direction;
}

// Column first, then row, both drawn again while the cell is taken.
TEST_F(BoardTest, RandomEmptyCellDrawsColumnThenRowUntilFree) {
    place("0,0,0,0, 0,0,0,0, 0,6,0,0, 0,0,0,0"); // a 6 at (1, 2)
    // Draws are taken modulo 4: 6 and 7 give (2, 3). In the last case 5 and 6 give the taken (1,
    // 2), so both are drawn again and four numbers are used.
    struct Case {
        std::vector<uint32_t> draws;
        KoTilePosition cell;
        int used;
    } cases[] = {
        {{1, 3}, {1, 3}, 2}, {{6, 7}, {2, 3}, 2}, {{1, 2, 3, 0}, {3, 0}, 4}, {{5, 6, 1, 1}, {1, 1}, 4}};
    for (const Case& c : cases) {
        nbtest::ScriptedRandom scripted(c.draws);
        nbtest::UseRandom use(&scripted);
        EXPECT_EQ(grid->getRandomAvailableCell(), c.cell);
        EXPECT_EQ(scripted.draws, c.used);
    }
}

TEST_F(BoardTest, CellQueriesListTilesInBoardOrder) {
    place("1,0,2,0, 0,3,0,6, 0,12,0,0, 0,0,0,0"); // list order: 1 2 3 6 12
    // Only the next cells change. The column, row and cell queries below still see the tiles where
    // they were placed.
    grid->calculateSlideFinishedPosition(KoGrid::Up);
    auto values = [](const std::vector<KoTile*>& tiles) {
        std::vector<int> v;
        for (KoTile* t : tiles)
            v.push_back(t->getValue());
        return v;
    };
    EXPECT_EQ(values(grid->getTilesWithColumnNum(1)), (std::vector<int>{3, 12}));
    EXPECT_EQ(values(grid->getTilesWithColumnNum(3)), (std::vector<int>{6}));
    EXPECT_EQ(values(grid->getTilesWithRowNum(0)), (std::vector<int>{1, 2}));
    // The top row is still empty by current cell, although the slide is due to fill it.
    EXPECT_EQ(values(grid->getTilesWithRowNum(3)), (std::vector<int>{}));
    EXPECT_EQ(values(grid->getTilesWithTilePosition({1, 2})), (std::vector<int>{12}));
    EXPECT_EQ(values(grid->getTilesWithTilePosition({0, 1})), (std::vector<int>{}));
    // Up: every tile travels to the top row; the 3 stops under the 12.
    EXPECT_EQ(values(grid->getNextTilesWithTilePosition({1, 3})), (std::vector<int>{12}));
    EXPECT_EQ(values(grid->getNextTilesWithTilePosition({1, 2})), (std::vector<int>{3}));
    EXPECT_EQ(values(grid->getNextTilesWithTilePosition({0, 3})), (std::vector<int>{1}));
    EXPECT_EQ(values(grid->getNextTilesWithTilePosition({1, 0})), (std::vector<int>{}));
}

// Without any resource the board and its tiles still play; the log names what is missing.
TEST_F(BoardTest, MissingResourcesAreNamedAndTheGamePlaysOn) {
    nbtest::TempDir empty;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // The search paths belong to the shared file access, so they are kept here and put back for
    // the code that runs afterwards.
    const std::vector<std::string> paths = files->getSearchPaths();
    files->setSearchPaths({empty.path()});
    nbtest::LogCapture log;
    // Created after the paths are switched, so that its own images are looked up in the empty
    // directory.
    KoGrid* bare = KoGrid::createWithColumnAndRowNum(4, 4);
    ASSERT_NE(bare, nullptr);
    // The board must be in the running scene for the clock to drive its merge timer.
    scene->addChild(bare);
    // Without this a new tile would join after the move, and the board would not be a single 6.
    bare->setIsAutoAddTile(false);
    for (int x : {0, 1}) {
        KoTile* tile = KoTile::createWithValue(3);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getBox(), nullptr); // left out, not fatal
        EXPECT_EQ(tile->getNumberText(), "3");
        tile->setTilePosition({x, 0});
        bare->addTile(tile);
    }
    bare->slideScreenBegin(KoGrid::Left);
    bare->slideScreenComplete(KoGrid::Left);
    // Gives the merge pass time to run: the two 3s have slid into one cell and become a 6.
    advance(0.1f);
    files->setSearchPaths(paths);
    EXPECT_EQ(nbtest::text(bare->getSimpleGrid()), "6,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    for (const char* file : {"box_whole.png", "box_number.png", "Comfortaa-Bold.ttf", "number.fnt"}) {
        bool named = false;
        for (const std::string& line : nbtest::LogCapture::lines())
            named = named || line.find(file) != std::string::npos;
        EXPECT_TRUE(named) << file;
    }
}
