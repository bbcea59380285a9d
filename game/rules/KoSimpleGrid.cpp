// Simple-grid slides. Depends on nothing.
#include "game/rules/KoSimpleGrid.h"

#include <climits>
#include <cstddef>

// Slides a flat list of numbers one way by carrying one cell's value at a time: it steps through
// zeros until it meets the edge or another number, where it either adds itself or stays. The four
// moves differ in their step and in their visiting order, which starts at the edge they slide
// towards, so the cells ahead have already settled. Up means growing y.
void KoSimpleGrid::carry(std::vector<int>& grid, int columns, int rows, int x, int y, int dx, int dy) {
    auto at = [&](int cx, int cy) -> int& { return grid[static_cast<size_t>(cy * columns + cx)]; };
    int v = at(x, y);
    if (v <= 0) return;
    while (true) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || nx >= columns || ny < 0 || ny >= rows) return;
        int t = at(nx, ny);
        if (t == 0) {
            at(nx, ny) = v;
            at(x, y) = 0;
            x = nx;
            y = ny;
            continue;
        }
        // A sum an int cannot hold blocks like an unequal tile.
        if ((v == t || (v == 1 && t == 2) || (v == 2 && t == 1)) && t > 0 && v <= INT_MAX - t) {
            // The sum stays open to the next value carried: 1, 2, 3 slid left becomes 3, 0, 3 and
            // then 6, 0, 0.
            at(nx, ny) = v + t;
            at(x, y) = 0;
        }
        return;
    }
}

// A grid of the wrong size is left alone rather than read out of bounds.
#define KO_SIMPLE_GRID_GUARD()                                                                               \
    if (columns <= 0 || rows <= 0 || grid.size() != static_cast<size_t>(columns * rows)) return

// Going from the top row down matters: a column 3, 6, 0 (bottom first) becomes 0, 3, 6. Starting
// at the bottom, the 3 would be blocked by the 6 and a gap would remain.
void KoSimpleGrid::moveUp(std::vector<int>& grid, int columns, int rows) {
    KO_SIMPLE_GRID_GUARD();
    for (int x = 0; x < columns; ++x)
        for (int y = rows - 1; y >= 0; --y)
            carry(grid, columns, rows, x, y, 0, 1);
}

void KoSimpleGrid::moveDown(std::vector<int>& grid, int columns, int rows) {
    KO_SIMPLE_GRID_GUARD();
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            carry(grid, columns, rows, x, y, 0, -1);
}

void KoSimpleGrid::moveLeft(std::vector<int>& grid, int columns, int rows) {
    KO_SIMPLE_GRID_GUARD();
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            carry(grid, columns, rows, x, y, -1, 0);
}

// The order also decides which values combine: 1, 2, 3 gives 0, 3, 3 here, because the 3 was
// visited before 1 joined 2.
void KoSimpleGrid::moveRigh(std::vector<int>& grid, int columns, int rows) {
    KO_SIMPLE_GRID_GUARD();
    for (int y = 0; y < rows; ++y)
        for (int x = columns - 1; x >= 0; --x)
            carry(grid, columns, rows, x, y, 1, 0);
}
