// The simple grid: the board as a flat list of numbers, one per cell, row by row from the
// bottom row, left to right (index y * columns + x), 0 for an empty cell. The four pure
// slides serve the tutorial's progress check. Depends on nothing.
//
// NOTE: these slides are not the game's rules: equal values always combine (1 + 1 gives 2)
// and a cell may combine twice in one slide. The tutorial check relies on exactly that.
#pragma once

#include <vector>

class KoSimpleGrid {
public:
    static void moveUp(std::vector<int>& grid, int columns, int rows);
    static void moveDown(std::vector<int>& grid, int columns, int rows);
    static void moveLeft(std::vector<int>& grid, int columns, int rows);
    static void moveRigh(std::vector<int>& grid, int columns, int rows);

private:
    // Carries the value at `from` cell by cell by (dx, dy) until it stops or combines.
    static void carry(std::vector<int>& grid, int columns, int rows, int x, int y, int dx, int dy);
};
