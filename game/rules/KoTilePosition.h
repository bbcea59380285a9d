// A board cell: column x from the left and row y from the bottom. (-10, -10) is the marker
// for "no cell". Plain data; depends on nothing.
#pragma once

#include <cstdint>

struct KoTilePosition {
    int32_t x = -10;
    int32_t y = -10;

    KoTilePosition() = default;
    KoTilePosition(int32_t column, int32_t row) : x(column), y(row) {}

    static KoTilePosition none() { return {-10, -10}; }
    bool isNone() const { return x == -10 && y == -10; }

    bool operator==(const KoTilePosition& other) const { return x == other.x && y == other.y; }
    bool operator!=(const KoTilePosition& other) const { return !(*this == other); }
    KoTilePosition operator+(const KoTilePosition& step) const { return {x + step.x, y + step.y}; }
    KoTilePosition operator-(const KoTilePosition& step) const { return {x - step.x, y - step.y}; }
};
