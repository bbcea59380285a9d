// The rules board on its own: slides and their merge pass, the entry cell, the deck's draws,
// the end of a game, positions it refuses.
#include "game/rules/KoRulesBoard.h"
#include "game/rules/KoSeededRandomSource.h"

#include "rules_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using nbtest::ScriptedRandom;
using nbtest::text;

namespace {

// A board text with spaces between its rows.
std::vector<int> board(std::string text) {
    // The blanks between rows only help the reader and are removed before the text is parsed.
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return nbtest::board(text);
}

// Copies the cells out, so the result stays as it was when the board later moves.
std::vector<int> cellsOf(const KoRulesBoard& b) {
    return std::vector<int>(b.getCells(), b.getCells() + KoRulesBoard::kCells);
}

// Slides a bare array with no board object, hence no deck, entry tile or random draw. Directions
// are 0 right, 1 up, 2 left and 3 down; points and moved are filled only when the caller passes
// them.
std::string slid(const std::string& start, int direction, int* points = nullptr, bool* moved = nullptr) {
    const std::vector<int> cells = board(start);
    SKoRulesSlide out;
    KoRulesBoard::slide(cells.data(), direction, out);
    if (points) *points = out.points;
    if (moved) *moved = out.moved;
    return text(std::vector<int>(out.cells, out.cells + 16));
}

} // namespace

TEST(RulesBoard, SlidesCombineEachCellOnceFromTheEdgeTheyMoveToward) {
    // Cells pair up starting at the edge the tiles move toward. In 3,3,3,0 slid right, the two
    // rightmost 3s make a 6 and the last 3 follows, giving 0,0,3,6. A tile just made does not
    // combine again: 6,3,3,6 slid left stops at 6,6,6. Points are the score of the tile made, so 3
    // gives 3, 6 gives 9 and 48 gives 243.
    struct Case {
        const char* start;
        int direction;
        const char* after;
        int points;
    } cases[] = {
        // Bottom row, left to right.
        {"1,2,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0", 2, "3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 3},
        {"3,3,3,0, 0,0,0,0, 0,0,0,0, 0,0,0,0", 0, "0,0,3,6,0,0,0,0,0,0,0,0,0,0,0,0", 9},
        {"6,3,3,6, 0,0,0,0, 0,0,0,0, 0,0,0,0", 2, "6,6,6,0,0,0,0,0,0,0,0,0,0,0,0,0", 9},
        {"1,1,2,2, 0,0,0,0, 0,0,0,0, 0,0,0,0", 2, "1,3,2,0,0,0,0,0,0,0,0,0,0,0,0,0", 3},
        // A column, bottom to top, slid up and down.
        {"3,0,0,0, 3,0,0,0, 6,0,0,0, 0,0,0,0", 1, "0,0,0,0,0,0,0,0,6,0,0,0,6,0,0,0", 9},
        {"3,0,0,0, 3,0,0,0, 6,0,0,0, 0,0,0,0", 3, "6,0,0,0,6,0,0,0,0,0,0,0,0,0,0,0", 9},
        {"0,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,24,24", 0, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,48", 243},
    };
    for (const Case& c : cases) {
        int points = -1;
        // This call also fills points, so it has to come before the check on them.
        EXPECT_EQ(slid(c.start, c.direction, &points), c.after) << c.start << " direction " << c.direction;
        EXPECT_EQ(points, c.points) << c.start << " direction " << c.direction;
    }
}

TEST(RulesBoard, MovesExactlyWhenTheSlideChangesSomething) {
    const std::string stuckRow = "3,6,3,6,0,0,0,0,0,0,0,0,0,0,0,0";
    // The moved flag, the comparison of texts and moves() must agree in all four directions. The
    // row is full, has no pair that combines and lies at the bottom, so only up changes it.
    for (int d = 0; d < 4; ++d) {
        bool moved = false;
        const std::string after = slid(stuckRow, d, nullptr, &moved);
        EXPECT_EQ(moved, after != stuckRow) << d;
        EXPECT_EQ(KoRulesBoard::moves(board(stuckRow).data(), d), moved) << d;
    }
    EXPECT_FALSE(KoRulesBoard::moves(board(stuckRow).data(), 2));
    EXPECT_FALSE(KoRulesBoard::moves(board(stuckRow).data(), 3));
    EXPECT_TRUE(KoRulesBoard::moves(board(stuckRow).data(), 1));
    // An empty board counts as moved; no direction outside 0..3 moves.
    const std::vector<int> empty(16, 0);
    EXPECT_TRUE(KoRulesBoard::moves(empty.data(), 0));
    EXPECT_FALSE(KoRulesBoard::moves(empty.data(), 4));
}

TEST(RulesBoard, NextTileEntersAtTheDrawnFreeCellOfTheEdgeOppositeTheSlide) {
    // Left slide: the column x = 3 is the entry edge; rows 0 and 1 are taken there.
    const std::vector<int> cells = board("0,0,0,3, 0,0,0,6, 0,0,0,0, 0,0,0,0");
    // The index is the drawn remainder, the row where the search starts; the value is a cell
    // index, y * 4 + x. Remainder 1 finds row 1 taken and goes on to row 2, cell 11.
    int entry[4];
    KoRulesBoard::entryCells(cells.data(), 2, entry);
    EXPECT_EQ(entry[0], 2 * 4 + 3); // row 0 taken, then row 1, then row 2 is free
    EXPECT_EQ(entry[1], 2 * 4 + 3);
    EXPECT_EQ(entry[2], 2 * 4 + 3);
    EXPECT_EQ(entry[3], 3 * 4 + 3);
    // A full edge takes no tile.
    const std::vector<int> full = board("1,0,0,0, 1,0,0,0, 1,0,0,0, 1,0,0,0");
    // A right slide brings the tile in at x = 0, where all four rows are taken, so no remainder
    // finds a cell.
    KoRulesBoard::entryCells(full.data(), 0, entry);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(entry[r], -1) << r;
}

TEST(RulesBoard, CommittedMoveDrawsTheEntryThenTheTileAndAStuckMoveDrawsNothing) {
    // Draws: entry remainder 2 (row 2 of x = 3), then the deck index 0 of [2, 3].
    ScriptedRandom random({2, 0});
    KoRulesBoard b(random);
    ASSERT_TRUE(b.setPosition(board("1,2,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0"), {2, 3}, 6));
    ASSERT_TRUE(b.move(2));
    // The slide makes 1 and 2 a 3 in cell 0. The waiting 6 then enters at row 2 of x = 3, cell 11,
    // and only after that does the deck give up its 2 as the new next tile.
    EXPECT_EQ(text(cellsOf(b)), "3,0,0,0,0,0,0,0,0,0,0,6,0,0,0,0");
    EXPECT_EQ(b.getNextTile(), 2);
    EXPECT_EQ(b.getDeck(), std::vector<int>{3});
    EXPECT_EQ(random.draws, 2);
    // Nothing moves: no draw, nothing changes.
    ASSERT_TRUE(b.setPosition(board("3,6,3,6, 0,0,0,0, 0,0,0,0, 0,0,0,0"), {1}, 2));
    EXPECT_FALSE(b.move(3));
    // Still 2, which shows that neither setPosition() nor the refused move drew a number.
    EXPECT_EQ(random.draws, 2);
}

TEST(RulesBoard, DeckRefillsWithTwelveAndABonusOnlyOnceA24IsOnTheBoard) {
    KoSeededRandomSource random(5);
    KoRulesBoard b(random);
    // Twelve draws from an empty deck with small tiles: four of each, then a new deck.
    int entries[KoTileDeck::kMaxEntries];
    // draw() keeps the deck in the caller's array and count. Zero means empty, so the first draw
    // refills it and each draw takes one entry away.
    int count = 0;
    int counts[4] = {};
    for (int i = 0; i < 12; ++i) {
        const SKoDeckDraw draw = KoTileDeck::draw(entries, count, 3, random);
        EXPECT_EQ(draw.refilled, i == 0);
        // These checks are fatal because the value indexes counts, which has four slots with slot
        // 0 unused.
        ASSERT_GE(draw.value, 1);
        ASSERT_LE(draw.value, 3);
        ++counts[draw.value];
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(counts[3], 4);
    EXPECT_TRUE(KoTileDeck::draw(entries, count, 3, random).refilled);
    // With a 24 about half the refills hold the bonus entry, which yields a 6 or a 12.
    int thirteen = 0, bonus = 0;
    // The deck is emptied every round, so each move has to refill it. The generator is not
    // reseeded between rounds, so they differ, yet the fixed seed makes the whole run repeatable.
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(b.setPosition(board("24,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0"), {}, 1));
        // Up carries the 24 from the bottom row to the top, so the move counts and draws a next
        // tile.
        ASSERT_TRUE(b.move(1));
        // A plain refill of 12 leaves 11 after the draw; 12 left means that the refill held 13
        // entries, the bonus among them.
        thirteen += b.getDeckCount() == 12;
        if (b.getNextTile() > 3) {
            ++bonus;
            EXPECT_TRUE(b.getNextTile() == 6 || b.getNextTile() == 12) << b.getNextTile();
        }
    }
    EXPECT_GT(thirteen, 60);
    EXPECT_LT(thirteen, 140);
    // The bonus is one entry in 13 and is there in about half the refills, so only some 8 of the
    // 200 rounds would draw it; a tighter bound would be fragile.
    EXPECT_GT(bonus, 0);
}

TEST(RulesBoard, GameEndsWhenFullAndNoNeighboursCombine) {
    EXPECT_TRUE(KoRulesBoard::isStuck(board("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3").data()));
    // The 1 and 2 at the end of the top row can still combine, and the next board has a free cell;
    // either is enough to keep the game going.
    EXPECT_FALSE(KoRulesBoard::isStuck(board("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,1,2").data()));
    EXPECT_FALSE(KoRulesBoard::isStuck(board("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,0").data()));
    ScriptedRandom random;
    KoRulesBoard b(random);
    ASSERT_TRUE(b.setPosition(board("3,6,3,6, 6,3,6,3, 3,6,3,6, 6,3,6,3"), {1}, 2));
    // Finished straight after setPosition(), so the end is recognised without a move being tried
    // first.
    EXPECT_TRUE(b.isFinished());
    // Eight 3s at 3 points and eight 6s at 9 points make 96.
    EXPECT_EQ(b.getFinalScore(), 8 * 3 + 8 * 9);
    EXPECT_FALSE(b.move(0));
    EXPECT_EQ(random.draws, 0);
}

TEST(RulesBoard, StartsWithFourToSixTilesAndANextTile) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        KoSeededRandomSource random(seed);
        KoRulesBoard b(random);
        b.startGame();
        int tiles = 0;
        for (int v : cellsOf(b)) {
            EXPECT_TRUE(v == 0 || (v >= 1 && v <= 3)) << v;
            tiles += v != 0;
        }
        EXPECT_GE(tiles, 4);
        EXPECT_LE(tiles, 6);
        // The starting tiles and the next tile come out of one deck of 12: 4 tiles leave 7
        // entries, 6 tiles leave 5.
        EXPECT_EQ(b.getDeckCount(), 12 - tiles - 1);
        EXPECT_GE(b.getNextTile(), 1);
        EXPECT_LE(b.getNextTile(), 3);
    }
}

TEST(RulesBoard, RefusesPositionsTheGameCannotHold) {
    ScriptedRandom random;
    KoRulesBoard b(random);
    // A valid position to fall back on. Its deck holds a 4, the highest entry accepted, as the
    // refused 5 below shows.
    ASSERT_TRUE(b.setPosition(board("3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0"), {1, 4}, 2));
    // Each case spoils one thing: the number of cells, a cell's value, a deck entry, the deck's
    // length (14, where a refill with the bonus has 13) or the next tile.
    struct Case {
        std::vector<int> cells, deck;
        int next;
    } cases[] = {
        {std::vector<int>(15, 0), {}, 1},
        {std::vector<int>(17, 0), {}, 1},
        {board("5,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0"), {}, 1},
        {board("-3,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0"), {}, 1},
        {std::vector<int>(16, 0), {0}, 1},
        {std::vector<int>(16, 0), {5}, 1},
        {std::vector<int>(16, 0), std::vector<int>(14, 1), 1},
        {std::vector<int>(16, 0), {}, 0},
        {std::vector<int>(16, 0), {}, 7},
    };
    for (const Case& c : cases) {
        // Declared afresh for each case, so a message left by an earlier refusal cannot satisfy
        // the check.
        std::string problem;
        EXPECT_FALSE(b.setPosition(c.cells, c.deck, c.next, &problem)) << text(c.cells) << " next " << c.next;
        EXPECT_FALSE(problem.empty());
        // A refusal must change nothing. The same board serves all the cases, so a partly stored
        // position would show up here.
        EXPECT_EQ(text(cellsOf(b)), "3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
        EXPECT_EQ(b.getDeck(), (std::vector<int>{1, 4}));
        EXPECT_EQ(b.getNextTile(), 2);
    }
}
