// The board's rules on plain data. Depends on: KoRandomSource, KoTileDeck, KoTileValue.
#include "game/rules/KoRulesBoard.h"

#include "game/rules/KoRandomSource.h"

#include <climits>
#include <cstdint>

namespace {

// kLine[d][line][i]: the cell at place i of a line in direction d, place 0 on the edge the
// tiles move toward. Lines are processed from there, as the board processes its tiles.
struct LineTable {
    int cell[4][4][4];
    constexpr LineTable() : cell() {
        for (int line = 0; line < 4; ++line) {
            for (int i = 0; i < 4; ++i) {
                cell[0][line][i] = line * 4 + 3 - i;   // right: row `line`, from x = 3
                cell[1][line][i] = (3 - i) * 4 + line; // up: column `line`, from y = 3
                cell[2][line][i] = line * 4 + i;       // left: row `line`, from x = 0
                cell[3][line][i] = i * 4 + line;       // down: column `line`, from y = 0
            }
        }
    }
};
constexpr LineTable kLine;

int scoreOfLevel(int level) {
    static const struct Table {
        int score[32];
        Table() : score() {
            for (int l = 0; l < 32; ++l)
                score[l] = KoTileValue::scoreForLevel(l);
        }
    } table;
    return table.score[level & 31];
}

bool isDirection(int d) { return d >= 0 && d <= 3; }

} // namespace

void KoRulesBoard::slide(const int* cells, int direction, SKoRulesSlide& out) {
    out.moved = false;
    out.points = 0;
    if (!isDirection(direction)) {
        for (int i = 0; i < kCells; ++i)
            out.cells[i] = cells[i];
        return;
    }
    bool empty = true;
    for (int line = 0; line < 4; ++line) {
        const int* at = kLine.cell[direction][line];
        int result[4] = {0, 0, 0, 0};
        bool full[4] = {false, false, false, false}; // two tiles target the place: no third
        for (int i = 0; i < 4; ++i) {
            const int v = cells[at[i]];
            if (v == 0) continue;
            empty = false;
            int p = i;
            while (p > 0 && result[p - 1] == 0)
                --p;
            if (p > 0 && !full[p - 1] && combines(v, result[p - 1])) {
                out.points += scoreOfLevel(levelOf(v) + 1);
                result[p - 1] += v;
                full[p - 1] = true;
                out.moved = true;
            } else {
                result[p] = v;
                if (p != i) out.moved = true;
            }
        }
        for (int i = 0; i < 4; ++i)
            out.cells[at[i]] = result[i];
    }
    if (empty) out.moved = true;
}

bool KoRulesBoard::moves(const int* cells, int direction) {
    if (!isDirection(direction)) return false;
    bool empty = true;
    // Until the first tile moves, every tile sees the board as it is: a slide moves
    // something exactly when some tile's neighbour ahead is empty or combines with it.
    for (int line = 0; line < 4; ++line) {
        const int* at = kLine.cell[direction][line];
        for (int i = 1; i < 4; ++i) {
            const int v = cells[at[i]];
            if (v == 0) continue;
            empty = false;
            const int ahead = cells[at[i - 1]];
            if (ahead == 0 || combines(v, ahead)) return true;
        }
        if (cells[at[0]] != 0) empty = false;
    }
    return empty;
}

void KoRulesBoard::entryCells(const int* slid, int direction, int cellForDraw[4]) {
    // The edge opposite the slide, walked from the drawn start with wrap-around.
    for (int r = 0; r < 4; ++r) {
        cellForDraw[r] = -1;
        if (!isDirection(direction)) continue;
        for (int k = 0; k < 4; ++k) {
            const int j = (r + k) & 3;
            int cell = 0;
            switch (direction) {
            case 0: cell = j * kColumns; break;                       // right: x = 0, row j
            case 1: cell = j; break;                                  // up: y = 0, column j
            case 2: cell = j * kColumns + kColumns - 1; break;        // left: x = 3, row j
            default: cell = (kRows - 1) * kColumns + j; break;        // down: y = 3, column j
            }
            if (slid[cell] == 0) {
                cellForDraw[r] = cell;
                break;
            }
        }
    }
}

bool KoRulesBoard::isStuck(const int* cells) {
    for (int i = 0; i < kCells; ++i)
        if (cells[i] == 0) return false;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            const int v = cells[y * kColumns + x];
            if (x + 1 < kColumns && combines(v, cells[y * kColumns + x + 1])) return false;
            if (y + 1 < kRows && combines(v, cells[(y + 1) * kColumns + x])) return false;
        }
    }
    return true;
}

int KoRulesBoard::getMaxValue() const {
    int best = 0;
    for (int v : _cells)
        if (v > best) best = v;
    return best;
}

int KoRulesBoard::getFinalScore() const {
    int64_t sum = 0;
    for (int v : _cells)
        sum += scoreOfLevel(levelOf(v));
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

int KoRulesBoard::drawTile(int maxLevel) {
    const SKoDeckDraw draw = KoTileDeck::draw(_deck, _deckCount, maxLevel, *_random);
    return draw.level > 0 ? KoTileValue::valueForLevel(draw.level) : draw.value;
}

void KoRulesBoard::startGame() {
    for (int& v : _cells)
        v = 0;
    _deckCount = 0;
    _finished = false;
    _lastEntry = -1;
    const int count = 4 + static_cast<int>(_random->next() % 3u);
    for (int i = 0; i < count; ++i) {
        // The tile first, then its cell, as the real board draws them.
        const int value = drawTile(getMaxLevel());
        int cell = 0;
        do {
            const int x = static_cast<int>(_random->next() % static_cast<uint32_t>(kColumns));
            const int y = static_cast<int>(_random->next() % static_cast<uint32_t>(kRows));
            cell = y * kColumns + x;
        } while (_cells[cell] != 0);
        _cells[cell] = value;
    }
    _nextTile = drawTile(getMaxLevel());
}

bool KoRulesBoard::move(int direction) {
    _lastEntry = -1;
    if (_finished || !isDirection(direction)) return false;
    SKoRulesSlide result;
    slide(_cells, direction, result);
    if (!result.moved) return false;
    // The largest level is read while the pairs still stand apart and the entering tile is
    // already there: the deck is drawn before the merge pass.
    int maxLevel = getMaxLevel();
    int cellForDraw[4];
    entryCells(result.cells, direction, cellForDraw);
    const int entry = cellForDraw[_random->next() & 3u];
    if (entry >= 0) {
        result.cells[entry] = _nextTile;
        _lastEntry = entry;
        if (levelOf(_nextTile) > maxLevel) maxLevel = levelOf(_nextTile);
        _nextTile = drawTile(maxLevel);
    }
    for (int i = 0; i < kCells; ++i)
        _cells[i] = result.cells[i];
    _finished = isStuck(_cells);
    return true;
}

bool KoRulesBoard::setPosition(const std::vector<int>& cells, const std::vector<int>& deck, int nextTile,
                               std::string* problem) {
    auto fail = [problem](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    if (cells.size() != static_cast<size_t>(kCells))
        return fail("the board holds " + std::to_string(cells.size()) + " cells, not 16");
    for (int v : cells)
        if (v != 0 && !KoTileValue::isBoardValue(v)) return fail("cell value " + std::to_string(v) + " is no tile");
    if (deck.size() > static_cast<size_t>(KoTileDeck::kMaxEntries))
        return fail("the deck holds " + std::to_string(deck.size()) + " entries, more than 13");
    for (int e : deck)
        if (e < 1 || e > 4) return fail("deck entry " + std::to_string(e) + " is not 1 to 4");
    if (!KoTileValue::isBoardValue(nextTile)) return fail("next tile " + std::to_string(nextTile) + " is no tile");
    for (int i = 0; i < kCells; ++i)
        _cells[i] = cells[static_cast<size_t>(i)];
    _deckCount = static_cast<int>(deck.size());
    for (int i = 0; i < _deckCount; ++i)
        _deck[i] = deck[static_cast<size_t>(i)];
    _nextTile = nextTile;
    _lastEntry = -1;
    _finished = isStuck(_cells);
    return true;
}
