// The rules of the board on plain data, without scene, tiles or actions: the slides with
// their merge pass, the next tile's entry, the deck with its bonus, the end of a game and
// its score. Draws from an injected random source in the same order as the real board
// (KoGrid), so a seed plays the same game on both, draw for draw. For the simulator and
// the players that look ahead. Depends on: KoRandomSource, KoTileDeck, KoTileValue.
//
// Cells are listed as in the simple grid: row by row from the bottom row, left to right
// (index y * 4 + x), 0 for an empty cell.
#pragma once

#include "game/rules/KoTileDeck.h"
#include "game/rules/KoTileValue.h"

#include <cstdint>
#include <string>
#include <vector>

class KoRandomSource;

// What a slide in one direction does before the next tile enters.
struct SKoRulesSlide {
    int cells[16] = {};   // the board after the merge pass, without the entering tile
    bool moved = false;   // some tile moves (an empty board counts as moved)
    int points = 0;       // the points of the tiles its merges make
};

class KoRulesBoard {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 4;
    static constexpr int kCells = kColumns * kRows;

    // `random` (not owned) makes every random choice of the games played on this board.
    explicit KoRulesBoard(KoRandomSource& random) : _random(&random) {}

    // Empties the board and places the opening tiles and the next tile, as a new game.
    void startGame();
    // One committed move: the slide, the next tile's entry (and a new next tile drawn),
    // the merge pass and the test for the end. Returns whether anything moved; a move that
    // moves nothing (or a finished game) changes nothing and draws nothing.
    bool move(int direction);
    // The slide alone, on `cells` (another board, for players that look ahead); draws nothing.
    static void slide(const int* cells, int direction, SKoRulesSlide& out);
    // Whether a slide in `direction` moves a tile of `cells`.
    static bool moves(const int* cells, int direction);
    // Where the next tile enters after a slide that left `slid`, for each of the four
    // values of the entry draw's remainder: the cell index, or -1 when the edge is full.
    static void entryCells(const int* slid, int direction, int cellForDraw[4]);
    // Full, and no two neighbours combine.
    static bool isStuck(const int* cells);
    static int levelOf(int value) { return value <= 2 ? 0 : 32 - __builtin_clz(static_cast<unsigned>(value / 3)); }
    static bool combines(int a, int b) {
        return (a + b == 3 && (a == 1 || a == 2)) || (a == b && a > 2 && a <= KoTileValue::kMaxValue / 2);
    }

    // A position to play from (a replay's start, tests): cells (kCells tile values or 0),
    // the undrawn deck entries (1 to 4) and the next tile. A position the game could not
    // hold is refused with a reason; the board is then left as it was.
    bool setPosition(const std::vector<int>& cells, const std::vector<int>& deck, int nextTile,
                     std::string* problem = nullptr);

    bool isFinished() const { return _finished; }
    const int* getCells() const { return _cells; }
    int getCell(int x, int y) const { return _cells[y * kColumns + x]; }
    int getNextTile() const { return _nextTile; }
    std::vector<int> getDeck() const { return std::vector<int>(_deck, _deck + _deckCount); }
    int getDeckCount() const { return _deckCount; }
    const int* getDeckEntries() const { return _deck; }
    int getMaxValue() const;
    int getMaxLevel() const { return levelOf(getMaxValue()); }
    // Sum of the tiles' points (saturating), as the result count adds them.
    int getFinalScore() const;
    // The cell the last committed move's tile entered, or -1 when none entered.
    int getLastEntryCell() const { return _lastEntry; }

private:
    int drawTile(int maxLevel);

    KoRandomSource* _random;
    int _cells[kCells] = {};
    int _deck[KoTileDeck::kMaxEntries] = {};
    int _deckCount = 0;
    int _nextTile = 0;
    int _lastEntry = -1;
    bool _finished = false;
};
