// Simple-grid slides (the tutorial's check), on board texts.
#include "game/rules/KoSimpleGrid.h"

#include "rules_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using nbtest::board;
using nbtest::text;

namespace {

using Move = void (*)(std::vector<int>&, int, int);

struct SlideCase {
    const char* name;
    // The function changes the grid in place; its two numbers are columns, then rows.
    Move move;
    int columns, rows;
    const char* before;
    const char* after;
};

} // namespace

TEST(SimpleGrid, SlidesOnBoardTexts) {
    // A tile made in this slide can combine again: in 6,3,3,6 left, the two 3s make a 6, which
    // takes the last 6, giving 6,12,0,0. It does not join a tile already settled nearer the edge,
    // so 3,3,6,0 up ends as 0,0,6,6 and not with a 12.
    const SlideCase cases[] = {
        // One line as a 1 x 4 column (bottom to top) or a 4 x 1 row (left to right).
        {"column 3,3,6,0 up", KoSimpleGrid::moveUp, 1, 4, "3,3,6,0", "0,0,6,6"},
        {"row 2,1,0,0 left", KoSimpleGrid::moveLeft, 4, 1, "2,1,0,0", "3,0,0,0"},
        {"row 1,1,0,0 right", KoSimpleGrid::moveRigh, 4, 1, "1,1,0,0", "0,0,0,2"},
        {"row 6,3,3,6 left", KoSimpleGrid::moveLeft, 4, 1, "6,3,3,6", "6,12,0,0"},
        {"column 0,0,0,2 down", KoSimpleGrid::moveDown, 1, 4, "0,0,0,2", "2,0,0,0"},
        {"row 3,6,0,0 right", KoSimpleGrid::moveRigh, 4, 1, "3,6,0,0", "0,0,3,6"},
        // 4 x 4, bottom row first: columns and rows move independently.
        {"4x4 up", KoSimpleGrid::moveUp, 4, 4, "1,0,3,0, 2,0,3,0, 0,6,0,0, 0,0,0,1",
         "0,0,0,0, 0,0,0,0, 0,0,0,0, 3,6,6,1"},
        {"4x4 down", KoSimpleGrid::moveDown, 4, 4, "0,0,0,0, 0,0,0,0, 0,0,0,0, 3,6,6,1",
         "3,6,6,1, 0,0,0,0, 0,0,0,0, 0,0,0,0"},
        {"4x4 left", KoSimpleGrid::moveLeft, 4, 4, "0,0,1,2, 3,0,0,3, 0,0,0,0, 12,6,0,0",
         "3,0,0,0, 6,0,0,0, 0,0,0,0, 12,6,0,0"},
    };
    for (const SlideCase& c : cases) {
        std::string before = c.before, after = c.after;
        // The blanks only set the rows apart for the eye. splitNumbers() refuses them and
        // joinNumbers() writes none, so both texts lose them first.
        before.erase(std::remove(before.begin(), before.end(), ' '), before.end());
        after.erase(std::remove(after.begin(), after.end(), ' '), after.end());
        std::vector<int> grid = board(before);
        c.move(grid, c.columns, c.rows);
        EXPECT_EQ(text(grid), after) << c.name;
    }
}

TEST(SimpleGrid, WrongSizeIsLeftAlone) {
    // Three numbers cannot fill 4 x 4 = 16 cells, so the move must return without touching the
    // vector.
    std::vector<int> grid = board("1,2,3");
    KoSimpleGrid::moveLeft(grid, 4, 4);
    EXPECT_EQ(text(grid), "1,2,3");
}
