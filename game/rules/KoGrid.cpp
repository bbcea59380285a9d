// The board: geometry, cell queries, deck, game life, slide protocol, merge pass, saving.
// Depends on: engine Node/actions/SettingsStore/Log, KoTile, KoTileDeck, KoSimpleGrid,
// KoSavedGame, KoRandomSource, KoEffectSound, KoGridDelegate.
#include "game/rules/KoGrid.h"

#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGridDelegate.h"
#include "game/rules/KoRandomSource.h"
#include "game/rules/KoSavedGame.h"
#include "game/rules/KoSimpleGrid.h"
#include "game/rules/KoTile.h"
#include "game/rules/KoTileDeck.h"

#include "engine/core/Log.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/SettingsStore.h"
#include "engine/sdl/Sprite.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace {
// Runs the number board: it keeps the tiles, plans and commits slides, merges, deals the next
// tile, finds the end of the game, and saves and loads. Each tile has a current cell and a target
// cell. slideScreenBegin() sets the targets, slideScreenMoving() only shifts the pictures, and
// slideScreenComplete() makes the targets current and schedules the merge pass, so a slide has to
// begin before it is completed. Until that pass two tiles may share a cell. The pass also tests
// for a stuck board, which leads to outOfMove().
const char* const kTag = "KoGrid";
const char* const kMargeKey = "margeAllTiles";
const char* const kOutOfMoveKey = "outOfMove";
const char* const kCountKey = "countTile";
constexpr float kMoveDuration = 0.1f;
// As long as kMoveDuration, so tiles merge when their slide has ended; a shorter delay would merge
// them while they still travel.
constexpr float kMargeDelay = 0.1f;
constexpr float kOutOfMoveDelay = 0.2f;
constexpr float kCountInterval = 0.3f;
constexpr float kRushInterval = 0.05f;
constexpr float kPreviewDistance = 80.0f;
// Above the cells, which are added at depth 1. Sorting a slide gives its tiles this depth and
// upwards.
constexpr int kTileDepth = 2;

// Adds in 64 bits and stops at INT_MAX, so huge scores or values do not wrap to negative ones.
// Only the upper end is limited.
int saturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}
} // namespace

// --- creation -----------------------------------------------------------------------------

KoGrid* KoGrid::createWithColumnAndRowNum(int column, int row) {
    KoGrid* grid = new KoGrid();
    if (!grid->initWithColumnAndRowNum(column, row)) {
        grid->release();
        return nullptr;
    }
    // The caller gets an autoreleased board and has to retain it or add it to a parent to keep it.
    grid->autorelease();
    return grid;
}

bool KoGrid::initWithColumnAndRowNum(int column, int row) {
    if (!LuEntity::init()) return false;
    // Cell draws take a remainder by the size: a board without cells cannot play.
    if (column < 1 || row < 1) {
        ENG_WARN(kTag, "refused a board of %d x %d cells", column, row);
        return false;
    }
    // The size has to be set before the cells are placed, since calculatePosition() centres the
    // board by it.
    _rowNum = row;
    _columnNum = column;
    _isAutoAddTile = true;
    if (eng::Sprite* background = eng::Sprite::create(kBackgroundFile)) addChild(background);
    for (int x = 0; x < _columnNum; ++x) {
        for (int y = 0; y < _rowNum; ++y) {
            eng::Sprite* cell = eng::Sprite::create(kCellFile);
            // A picture that cannot be loaded leaves a gap in the drawing only; the board's rules
            // do not use these sprites.
            if (!cell) continue;
            cell->setColor(eng::Color3B(225, 225, 225));
            cell->setPosition(calculatePosition({x, y}));
            addChild(cell, 1);
        }
    }
    resetToOriginalState();
    return true;
}

KoGrid::~KoGrid() {
    // Gives back the reference that addTile() took for each tile; the next tile has one of its
    // own.
    for (KoTile* tile : _tiles)
        tile->release();
    _tiles.clear();
    if (_nextTile) _nextTile->release();
    _nextTile = nullptr;
}

void KoGrid::setNextTile(KoTile* tile) {
    if (tile == _nextTile) return;
    // Has to come before the assignment, because it looks at the old next tile. A tile that has
    // just entered is already in the tile list and therefore stays on the board.
    dropEntryPreview();
    eng::safeAssign(_nextTile, tile);
}

eng::SettingsStore* KoGrid::getSettingsStore() const {
    return _store ? _store : eng::SettingsStore::getInstance();
}

// --- board model --------------------------------------------------------------------------

void KoGrid::resetToOriginalState() {
    // Timers go first, so that no merge pass, end of game or count from the old game runs on the
    // new board. The next tile and _isAutoAddTile are not reset here.
    unschedule(kMargeKey);
    unschedule(kOutOfMoveKey);
    unschedule(kCountKey);
    for (KoTile* tile : _tiles) {
        removeChild(tile, true);
        tile->release();
    }
    _tiles.clear();
    dropEntryPreview();
    _gestureOpen = false;
    _entryChosen = false;
    _tileQueue.clear();
    _finishGame = false;
    _countResultState = 0;
    _totalScore = 0;
    _countIndex = 0;
    _countFinished = false;
}

// Centres the board on the node's origin. Cells outside the board work too: column -1 lies one
// kCellStep left of column 0, which is where entering tiles start.
eng::Vec2 KoGrid::calculatePosition(const KoTilePosition& cell) const {
    const int originX = (-kCellStep * _columnNum) / 2 + 32;
    const int originY = (-kCellStep * _rowNum) / 2 + 32;
    return eng::Vec2(static_cast<float>(originX + kCellStep * cell.x),
                     static_cast<float>(originY + kCellStep * cell.y));
}

// Row 0 is at the bottom, so Up adds to y. An unknown direction gives a zero step, which
// calculateSlideFinishedPosition() treats as no move.
KoTilePosition KoGrid::getSubPositionByDirection(EScreenSlideDirection direction) const {
    switch (direction) {
    case Right:
        return {1, 0};
    case Up:
        return {0, 1};
    case Left:
        return {-1, 0};
    case Down:
        return {0, -1};
    }
    return {0, 0};
}

// NOTE: the hot paths below (slides, merge pass, stuck test) scan the tile list in place
// instead of building the lists the public queries return; the order is the same.
int KoGrid::countNextTilesAt(const KoTilePosition& cell, KoTile** first) const {
    // Counts by target cell, not current cell. `first` is written only when a tile is found, so
    // the caller has to initialise it.
    int count = 0;
    for (KoTile* tile : _tiles) {
        if (tile->getNextTilePosition() != cell) continue;
        if (count++ == 0 && first) *first = tile;
    }
    return count;
}

KoTile* KoGrid::firstTileAt(const KoTilePosition& cell) const {
    for (KoTile* tile : _tiles)
        if (tile->getTilePosition() == cell) return tile;
    return nullptr;
}

bool KoGrid::isAvailableCell(const KoTilePosition& cell) const {
    return cell.x >= 0 && cell.x < _columnNum && cell.y >= 0 && cell.y < _rowNum;
}

std::vector<KoTile*> KoGrid::getTilesWithColumnNum(int x) const {
    std::vector<KoTile*> found;
    for (KoTile* tile : _tiles)
        if (tile->getTilePosition().x == x) found.push_back(tile);
    return found;
}

std::vector<KoTile*> KoGrid::getTilesWithRowNum(int y) const {
    std::vector<KoTile*> found;
    for (KoTile* tile : _tiles)
        if (tile->getTilePosition().y == y) found.push_back(tile);
    return found;
}

std::vector<KoTile*> KoGrid::getTilesWithTilePosition(const KoTilePosition& cell) const {
    std::vector<KoTile*> found;
    for (KoTile* tile : _tiles)
        if (tile->getTilePosition() == cell) found.push_back(tile);
    return found;
}

std::vector<KoTile*> KoGrid::getNextTilesWithTilePosition(const KoTilePosition& cell) const {
    std::vector<KoTile*> found;
    for (KoTile* tile : _tiles)
        if (tile->getNextTilePosition() == cell) found.push_back(tile);
    return found;
}

std::vector<KoTile*> KoGrid::getRoundTilesWithTilePosition(const KoTilePosition& p) const {
    std::vector<KoTile*> found;
    for (KoTile* tile : _tiles) {
        const KoTilePosition t = tile->getTilePosition();
        // Exactly one step along one axis: diagonal tiles and a tile on the cell itself are left
        // out.
        const int dx = t.x - p.x, dy = t.y - p.y;
        if ((dy == 0 && (dx == 1 || dx == -1)) || (dx == 0 && (dy == 1 || dy == -1))) found.push_back(tile);
    }
    return found;
}

KoTilePosition KoGrid::getRandomAvailableCell() {
    // NOTE: the draw loop below only ends on a free cell; a full board would spin for ever.
    bool anyFree = false;
    for (int x = 0; x < _columnNum && !anyFree; ++x)
        for (int y = 0; y < _rowNum && !anyFree; ++y)
            if (!firstTileAt({x, y})) anyFree = true;
    KoTilePosition cell = KoTilePosition::none();
    // Callers have to check for none(), which means a full board.
    if (!anyFree) return cell;
    do {
        // Column first, then row, and a fresh pair for each taken cell. The number and order of
        // these draws decide what a seeded game deals next, so changing them changes the games
        // that a seed gives.
        cell.x = static_cast<int>(KoRandomSource::draw() % static_cast<uint32_t>(_columnNum));
        cell.y = static_cast<int>(KoRandomSource::draw() % static_cast<uint32_t>(_rowNum));
    } while (firstTileAt(cell));
    return cell;
}

void KoGrid::addTile(KoTile* tile) {
    if (!tile) return;
    // A tile already on the board is ignored; adding it twice would retain it twice and count it
    // twice.
    if (std::find(_tiles.begin(), _tiles.end(), tile) != _tiles.end()) return;
    addChild(tile, kTileDepth);
    tile->setPosition(calculatePosition(tile->getTilePosition()));
    // The list's own reference, given back by removeTile(), resetToOriginalState() or the
    // destructor.
    tile->retain();
    _tiles.push_back(tile);
}

void KoGrid::removeTile(KoTile* tile) {
    if (!tile) return;
    auto it = std::find(_tiles.begin(), _tiles.end(), tile);
    if (it == _tiles.end()) return;
    removeChild(tile, true);
    _tiles.erase(it);
    // Released last, because this may be the tile's final reference.
    tile->release();
}

int KoGrid::getMaxValue() const {
    int best = 0;
    for (KoTile* tile : _tiles)
        best = std::max(best, tile->getValue());
    return best;
}

int KoGrid::getMaxLevel() const {
    int best = 0;
    for (KoTile* tile : _tiles)
        best = std::max(best, tile->getLevel());
    return best;
}

std::vector<int> KoGrid::getSimpleGrid() const {
    std::vector<int> grid(static_cast<size_t>(_columnNum * _rowNum), 0);
    for (KoTile* tile : _tiles) {
        const KoTilePosition p = tile->getTilePosition();
        // A tile still outside the board (on its way in) has no cell yet.
        if (!isAvailableCell(p)) continue;
        int& cell = grid[static_cast<size_t>(p.y * _columnNum + p.x)];
        // Between a commit and its merge pass two tiles can stand on one cell, and they are
        // written as their sum: 3 and 3 give 6. A board saved during that delay thus already holds
        // the merged value.
        cell = saturatingAdd(cell, tile->getValue());
    }
    return grid;
}

void KoGrid::moveUp(std::vector<int>& grid) const {
    KoSimpleGrid::moveUp(grid, _columnNum, _rowNum);
}
void KoGrid::moveDown(std::vector<int>& grid) const {
    KoSimpleGrid::moveDown(grid, _columnNum, _rowNum);
}
void KoGrid::moveLeft(std::vector<int>& grid) const {
    KoSimpleGrid::moveLeft(grid, _columnNum, _rowNum);
}
void KoGrid::moveRigh(std::vector<int>& grid) const {
    KoSimpleGrid::moveRigh(grid, _columnNum, _rowNum);
}

// Works on copies of the values, so no tile moves. Both copies slide up and left, then one goes
// through three more rounds of down, right, up, left. True means that these rounds left a
// different board.
bool KoGrid::checkIsCanNotFinishTutorial() const {
    std::vector<int> a = getSimpleGrid();
    moveUp(a);
    moveLeft(a);
    std::vector<int> b = getSimpleGrid();
    moveUp(b);
    moveLeft(b);
    for (int i = 0; i < 3; ++i) {
        moveDown(b);
        moveRigh(b);
        moveUp(b);
        moveLeft(b);
    }
    return a != b;
}

// --- next-tile deck -----------------------------------------------------------------------

std::vector<int> KoGrid::createPseudorandom(std::vector<int> counts) {
    return KoTileDeck::createPseudorandom(counts);
}

KoTile* KoGrid::calculateNextTile() {
    const SKoDeckDraw draw = KoTileDeck::draw(_tileQueue, getMaxLevel());
    // A level above 0 decides the tile; otherwise the drawn value does.
    return draw.level > 0 ? KoTile::createWithLevel(draw.level) : KoTile::createWithValue(draw.value);
}

// --- game life ----------------------------------------------------------------------------

void KoGrid::startGame() {
    if (_isAutoAddTile) {
        // The remainder is 0 to 2, so a game starts with 4 to 6 tiles; a draw of 7 gives 4 + 1 =
        // 5.
        const int count = 4 + static_cast<int>(KoRandomSource::draw() % 3u);
        for (int i = 0; i < count; ++i) {
            KoTile* tile = calculateNextTile();
            if (!tile) continue;
            const KoTilePosition cell = getRandomAvailableCell();
            // On a small board the cells can run out before the tiles do; the rest are then
            // dropped.
            if (cell.isNone()) break;
            tile->setTilePosition(cell);
            // Current and target cell have to agree, or the tile would count as moving and its
            // cell as free for another.
            tile->setNextTilePosition(cell);
            addTile(tile);
            tile->startGameAction(static_cast<float>(i) * 0.1f);
        }
    }
    setNextTile(calculateNextTile());
    if (_delegate) _delegate->nextTile(getNextTile());
}

void KoGrid::restartGame() {
    resetToOriginalState();
    startGame();
}

void KoGrid::stopGame() {
    // Slides no longer begin, and countTile() works only while this is set.
    _finishGame = true;
    _isAutoAddTile = false;
}

bool KoGrid::checkIsFinishGame() const {
    // Fewer tiles than cells always leave a cell empty.
    if (_tiles.size() < static_cast<size_t>(_columnNum * _rowNum)) return false;
    for (int x = 0; x < _columnNum; ++x) {
        for (int y = 0; y < _rowNum; ++y) {
            const KoTile* here = firstTileAt({x, y});
            // The tile count alone does not prove a full board, since two tiles can share a cell
            // before the merge pass.
            if (!here) return false;
            for (KoTile* round : _tiles) {
                const KoTilePosition t = round->getTilePosition();
                const int dx = t.x - x, dy = t.y - y;
                const bool beside = (dy == 0 && (dx == 1 || dx == -1)) || (dx == 0 && (dy == 1 || dy == -1));
                // One neighbour that can merge is enough to keep the game going.
                if (beside && here->isMarge(round)) return false;
            }
        }
    }
    return true;
}

int KoGrid::getFinalScore() const {
    int sum = 0;
    for (KoTile* tile : _tiles)
        sum = saturatingAdd(sum, tile->getScore());
    return sum;
}

void KoGrid::outOfMove(float) {
    eng::SettingsStore* store = getSettingsStore();
    const int sum = getFinalScore();
    const int best = store->getIntegerForKey(kBestScoreKey, 0);
    // The best score never goes down. It is stored and flushed before the delegate is told, so the
    // delegate already finds the new best.
    store->setIntegerForKey(kBestScoreKey, std::max(best, sum));
    store->flush();
    if (_delegate) _delegate->outOfMove();
}

void KoGrid::countResult() {
    if (_countFinished) return;
    // Sorted before counting, so the tiles are shown from the smallest value up. Only the order of
    // the pointers changes; the references stay the list's.
    _tiles = getSortedTilesByValue();
    schedule([this](float dt) { countTile(dt); }, kCountKey, kCountInterval);
    _countResultState = 1;
}

void KoGrid::rushResult() {
    if (_countFinished || _countResultState == 2) return;
    _countResultState = 2;
    unschedule(kCountKey);
    // Replaces the slow timer with a faster one. _countIndex is kept, so counting goes on from the
    // tile it had reached.
    schedule([this](float dt) { countTile(dt); }, kCountKey, kRushInterval);
}

void KoGrid::countTile(float) {
    if (!_finishGame) {
        unschedule(kCountKey);
        return;
    }
    const int maxLevel = getMaxLevel();
    // The end is reported on the tick after the last tile was shown, which leaves that tile its
    // own interval.
    if (_countIndex >= static_cast<int>(_tiles.size())) {
        _countFinished = true;
        unschedule(kCountKey);
        if (_delegate) _delegate->countFinish();
        return;
    }
    KoTile* tile = nullptr;
    while (_countIndex < static_cast<int>(_tiles.size())) {
        KoTile* candidate = _tiles[static_cast<size_t>(_countIndex++)];
        // Tiles of value 1 and 2 are passed over within the same tick, so they cause no pause.
        if (candidate->getValue() > 2) {
            tile = candidate;
            break;
        }
    }
    // Only skipped tiles were left; the index is now at the end and the next tick reports the
    // finish.
    if (!tile) return;
    tile->showScoreAction(0);
    _totalScore = saturatingAdd(_totalScore, tile->getScore());
    if (_delegate) _delegate->addScore();
    const int level = tile->getLevel();
    int tone = level;
    // Keeps the tone within 1 to 8, with the highest tile at 8. With a highest level of 12, level
    // 12 gives 12 - 12 + 8 = 8, level 5 gives 1, and anything lower also gives 1. Up to level 8
    // the tone is the level itself.
    if (maxLevel > 8) tone = level < maxLevel - 7 ? 1 : level - maxLevel + 8;
    char file[32];
    std::snprintf(file, sizeof file, "score%d.mp3", tone);
    KoEffectSound::play(file);
}

std::vector<KoTile*> KoGrid::getSortedTilesByValue() const {
    std::vector<KoTile*> sorted;
    for (KoTile* tile : _tiles) {
        // Inserts before the first value that is not smaller, so values ascend and equal ones end
        // up in reverse list order: 3a, 1, 3b becomes 1, 3b, 3a.
        auto at = std::find_if(sorted.begin(), sorted.end(),
                               [tile](KoTile* other) { return other->getValue() >= tile->getValue(); });
        sorted.insert(at, tile);
    }
    return sorted;
}

// --- slide protocol -----------------------------------------------------------------------

std::vector<KoTile*> KoGrid::getSortedTilesByDirection(EScreenSlideDirection direction) {
    std::vector<KoTile*> order;
    if (direction != Right && direction != Up && direction != Left && direction != Down) return order;
    // Groups of one column (or row) each, the one the tiles move towards first, and in each
    // group the tiles in the order of the tile list: a counting sort, one position read per tile.
    const bool byColumn = direction == Right || direction == Left;
    const bool fromTheEnd = direction == Right || direction == Up;
    const int groups = byColumn ? _columnNum : _rowNum;
    // Counts are stored one place ahead, so the running sum below turns them into the start of
    // each group. For Right on four columns, tiles in columns 3, 0, 3 fall in groups 0, 3, 0; the
    // counts 0, 2, 0, 0, 1 become the starts 0, 2, 2, 2, 3.
    _groupStart.assign(static_cast<size_t>(groups) + 1, 0);
    _tileGroup.resize(_tiles.size());
    for (size_t i = 0; i < _tiles.size(); ++i) {
        const KoTilePosition p = _tiles[i]->getTilePosition();
        const int line = byColumn ? p.x : p.y;
        int group = -1; // off the board: in no group
        if (line >= 0 && line < groups) group = fromTheEnd ? groups - 1 - line : line;
        _tileGroup[i] = group;
        if (group >= 0) ++_groupStart[static_cast<size_t>(group) + 1];
    }
    for (int g = 0; g < groups; ++g)
        _groupStart[static_cast<size_t>(g) + 1] += _groupStart[static_cast<size_t>(g)];
    // The last sum is the number of tiles on the board. Using a group's start also advances it, so
    // the next tile of that group takes the following place.
    order.resize(static_cast<size_t>(_groupStart[static_cast<size_t>(groups)]));
    for (size_t i = 0; i < _tiles.size(); ++i)
        if (_tileGroup[i] >= 0) order[static_cast<size_t>(_groupStart[static_cast<size_t>(_tileGroup[i])]++)] = _tiles[i];
    // Tiles further from the edge they move towards get a higher depth, so one sliding onto
    // another is drawn over it.
    for (size_t i = 0; i < order.size(); ++i)
        reorderChild(order[i], kTileDepth + static_cast<int>(i));
    return order;
}

// Sets every tile's target for a slide and returns whether any tile moves. The tiles nearest the
// edge go first, so each later one meets targets that are already final. Two mergeable tiles at x
// 0 and 1 sliding Right on four columns: the second goes to 3, the first passes 2 and joins it at
// 3.
bool KoGrid::calculateSlideFinishedPosition(EScreenSlideDirection direction) {
    const std::vector<KoTile*> order = getSortedTilesByDirection(direction);
    const KoTilePosition step = getSubPositionByDirection(direction);
    // Per cell: how many tiles target it, and the XOR of their addresses, which is the
    // tile itself when there is exactly one.
    const size_t cells = static_cast<size_t>(_columnNum * _rowNum);
    _targetCount.assign(cells, 0);
    _targetXor.assign(cells, 0);
    auto indexOf = [this](const KoTilePosition& p) { return static_cast<size_t>(p.y * _columnNum + p.x); };
    auto target = [&](KoTile* tile, const KoTilePosition& p, int delta) {
        if (!isAvailableCell(p)) return;
        _targetCount[indexOf(p)] += delta;
        // XOR undoes itself, so the same call adds a tile with delta 1 and takes it out with delta
        // -1.
        _targetXor[indexOf(p)] ^= reinterpret_cast<uintptr_t>(tile);
    };
    // Old targets are cleared first; an unknown direction thus leaves every tile at rest.
    for (KoTile* tile : _tiles) {
        tile->setNextTilePosition(tile->getTilePosition());
        target(tile, tile->getTilePosition(), 1);
    }
    bool moves = false;
    if (step == KoTilePosition(0, 0)) return false;
    for (KoTile* tile : order) {
        while (true) {
            const KoTilePosition from = tile->getNextTilePosition();
            const KoTilePosition cell = from + step;
            if (!isAvailableCell(cell)) break;
            // Read before the tile is moved in, so below it still tells an empty cell (0) from a
            // merge (1).
            const int targets = _targetCount[indexOf(cell)];
            // A cell that two tiles target is full.
            const bool enters =
                targets == 0 ||
                (targets == 1 && tile->isMarge(reinterpret_cast<KoTile*>(_targetXor[indexOf(cell)])));
            if (!enters) break;
            target(tile, from, -1);
            target(tile, cell, 1);
            tile->setNextTilePosition(cell);
            moves = true;
            // After joining another tile it stops. The cell then has two targets and takes no
            // third, which the merge pass relies on.
            if (targets == 1) break;
        }
    }
    return moves;
}

// Fixes the targets for the whole gesture; moving and completing only use them. On a finished game
// the old targets stay and no gesture opens.
void KoGrid::slideScreenBegin(EScreenSlideDirection direction) {
    dropEntryPreview();
    _gestureOpen = false;
    _entryChosen = false;
    if (_finishGame) return;
    // A new swipe starts from a settled board.
    unschedule(kMargeKey);
    // Runs a merge pass that may still be waiting, since targets worked out with two tiles on one
    // cell would be wrong.
    margeAllTiles(0);
    calculateSlideFinishedPosition(direction);
    _gestureOpen = true;
    _gestureDirection = direction;
}

void KoGrid::slideScreenMoving(EScreenSlideDirection, float distance) {
    // The full distance of 80 points puts each tile on its target; 40 points show it halfway.
    // Current cells do not change, so the slide can still be cancelled.
    float fraction = distance / kPreviewDistance;
    if (!(fraction > 0)) fraction = 0; // also NaN
    if (fraction > 1) fraction = 1;
    for (KoTile* tile : _tiles) {
        const eng::Vec2 a = calculatePosition(tile->getTilePosition());
        const eng::Vec2 b = calculatePosition(tile->getNextTilePosition());
        tile->setPosition(a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction);
    }
    if (fraction > 0) showEntryPreview(fraction);
}

bool KoGrid::anyTileMoves() const {
    if (_tiles.empty()) return true; // an empty board counts as moved
    for (KoTile* tile : _tiles)
        if (tile->getNextTilePosition() != tile->getTilePosition()) return true;
    return false;
}

bool KoGrid::isOnBoard(const KoTile* tile) const {
    return std::find(_tiles.begin(), _tiles.end(), tile) != _tiles.end();
}

void KoGrid::showEntryPreview(float fraction) {
    if (!_gestureOpen || !_isAutoAddTile || !_nextTile) return;
    if (!_entryChosen) {
        // A move that changes nothing brings no tile in: nothing to show, nothing drawn.
        if (!anyTileMoves()) return;
        // Drawn once per gesture, at the first real movement. Dragging back and forth keeps the
        // cell and uses up no more random numbers.
        _entryCell = getEmptyCellForNewTile(_gestureDirection);
        _entryChosen = true;
    }
    if (_entryCell.isNone()) return;
    if (_nextTile->getParent() != this) {
        if (_nextTile->getParent()) return; // shown elsewhere: not ours to move
        addChild(_nextTile, kTileDepth);
        _nextTile->updateScreen();
    } else {
        _nextTile->stopAllActions(); // a spring-back still under way
    }
    // Starts one step outside the entry edge and moves in at the same fraction as the other tiles.
    const eng::Vec2 a = calculatePosition(_entryCell - getSubPositionByDirection(_gestureDirection));
    const eng::Vec2 b = calculatePosition(_entryCell);
    _nextTile->setPosition(a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction);
}

void KoGrid::dropEntryPreview() {
    // Removes the next tile only while it is a mere preview; once in the tile list it belongs to
    // the board.
    if (_nextTile && _nextTile->getParent() == this && !isOnBoard(_nextTile)) removeChild(_nextTile, true);
}

void KoGrid::slideScreenComplete(EScreenSlideDirection direction) {
    if (!anyTileMoves()) {
        KoEffectSound::play(kInvalidMoveSound);
        slideScreenFail();
        return;
    }
    // Comes before the loop below, so the entering tile, whose target differs from its cell,
    // slides in with the others.
    if (_isAutoAddTile) addNewTile(direction);
    if (_delegate) _delegate->addTileHappen(direction);
    // NOTE: the delegate may add tiles here (the tutorial); they move with the others.
    const std::vector<KoTile*> tiles = _tiles;
    for (KoTile* tile : tiles) {
        tile->updateScreen();
        if (tile->getNextTilePosition() != tile->getTilePosition()) {
            // The board's model is at its new state at once, while the picture still travels; cell
            // queries during the animation therefore see the finished slide.
            tile->setTilePosition(tile->getNextTilePosition());
            tile->runAction(eng::MoveTo::create(kMoveDuration, calculatePosition(tile->getTilePosition())));
        }
    }
    scheduleOnce([this](float dt) { margeAllTiles(dt); }, kMargeDelay, kMargeKey);
    KoEffectSound::play(kSwipeSound);
}

void KoGrid::slideScreenFail() {
    for (KoTile* tile : _tiles)
        tile->runAction(eng::MoveTo::create(kMoveDuration, calculatePosition(tile->getTilePosition())));
    // The previewed next tile slides back out and leaves the board.
    if (_entryChosen && !_entryCell.isNone() && _nextTile && _nextTile->getParent() == this &&
        !isOnBoard(_nextTile)) {
        // The cell just outside the entry edge, where the preview came from. RemoveSelf then takes
        // the tile off the board, and it remains the next tile.
        const KoTilePosition outside = _entryCell - getSubPositionByDirection(_gestureDirection);
        _nextTile->stopAllActions();
        _nextTile->runAction(eng::Sequence::create(eng::MoveTo::create(kMoveDuration, calculatePosition(outside)),
                                                   eng::RemoveSelf::create()));
    }
}

// Picks a free cell on the edge opposite the movement. One draw chooses the start, then the edge
// is walked with wrapping: for Right on four rows a draw of 6 starts at row 2 and goes on to 3, 0
// and 1. Each call takes one draw however many cells are free.
KoTilePosition KoGrid::getEmptyCellForNewTile(EScreenSlideDirection direction) {
    KoTilePosition start;
    KoTilePosition step;
    switch (direction) {
    case Right:
        start = {0, static_cast<int>(KoRandomSource::draw() % static_cast<uint32_t>(_rowNum))};
        step = {0, 1};
        break;
    case Up:
        start = {static_cast<int>(KoRandomSource::draw() % static_cast<uint32_t>(_columnNum)), 0};
        step = {1, 0};
        break;
    case Left:
        start = {_columnNum - 1, static_cast<int>(KoRandomSource::draw() % static_cast<uint32_t>(_rowNum))};
        step = {0, 1};
        break;
    case Down:
        start = {static_cast<int>(KoRandomSource::draw() % static_cast<uint32_t>(_columnNum)), _rowNum - 1};
        step = {1, 0};
        break;
    default:
        return KoTilePosition::none();
    }
    KoTilePosition cell = start;
    do {
        // Looks at targets, so a cell that this slide empties is free and one that it fills is
        // not.
        if (countNextTilesAt(cell, nullptr) == 0) return cell;
        cell = cell + step;
        if (cell.x >= _columnNum) cell.x = 0;
        if (cell.y >= _rowNum) cell.y = 0;
    } while (cell != start);
    return KoTilePosition::none();
}

void KoGrid::addNewTile(EScreenSlideDirection direction) {
    // The cell the finger's preview showed, when it did; the draw is the same one either way.
    const bool previewed = _entryChosen && direction == _gestureDirection;
    const KoTilePosition cell = previewed ? _entryCell : getEmptyCellForNewTile(direction);
    _entryChosen = false;
    _gestureOpen = false;
    // Without a free cell no tile enters and the next tile stays in hand.
    if (cell.isNone() || !_nextTile) {
        dropEntryPreview();
        return;
    }
    KoTile* tile = _nextTile;
    // A tile already drawn part way in moves on from where it is.
    const bool shown = tile->getParent() == this;
    const eng::Vec2 at = tile->getPosition();
    // addTile() adds it as a child again, so it has to leave its parent first. The reference held
    // by _nextTile keeps it alive meanwhile.
    if (shown) removeChild(tile, true);
    tile->setTilePosition(cell - getSubPositionByDirection(direction));
    tile->setNextTilePosition(cell);
    addTile(tile);
    // addTile() has placed it outside the edge; this puts it back where the finger had brought it.
    if (shown) tile->setPosition(at);
    // Only after addTile(): the list now holds its own reference, and the highest level used for
    // the draw includes the tile that entered. The entry cell is thus drawn before the deck.
    setNextTile(calculateNextTile());
    if (_delegate) _delegate->nextTile(getNextTile());
}

void KoGrid::tutorialAddTile(KoTile* tile, int direction) {
    if (!tile) return;
    const auto d = static_cast<EScreenSlideDirection>(direction);
    tile->setDisplayHighestColorValue(24);
    // Without a target the tile gets a free cell on the entry edge and starts two steps away from
    // it. With one, it starts just outside that edge in the target's own row or column.
    if (tile->getNextTilePosition().isNone()) {
        const KoTilePosition cell = getEmptyCellForNewTile(d);
        if (cell.isNone()) {
            // It would stand outside the board for ever.
            ENG_WARN(kTag, "tutorial tile of %d not added: no free cell on the entry edge", tile->getValue());
            return;
        }
        const KoTilePosition step = getSubPositionByDirection(d);
        tile->setNextTilePosition(cell);
        tile->setTilePosition(cell - step - step);
    } else {
        // The merge pass combines whatever shares a cell: a target that is full, or taken
        // by a tile this one cannot combine with, would add unequal values.
        KoTile* there = nullptr;
        const int aimed = countNextTilesAt(tile->getNextTilePosition(), &there);
        if (aimed > 1 || (aimed == 1 && !tile->isMarge(there))) {
            ENG_WARN(kTag, "tutorial tile of %d not added: its cell (%d, %d) is taken", tile->getValue(),
                     tile->getNextTilePosition().x, tile->getNextTilePosition().y);
            return;
        }
        // A tile aimed at (1, 2) for Left on four columns starts at (4, 2).
        KoTilePosition from = tile->getNextTilePosition();
        switch (d) {
        case Right:
            from.x = -1;
            break;
        case Up:
            from.y = -1;
            break;
        case Left:
            from.x = _columnNum;
            break;
        case Down:
            from.y = _rowNum;
            break;
        default:
            break;
        }
        tile->setTilePosition(from);
    }
    addTile(tile);
}

// Joins tiles that share a cell, marks the highest ones and tests for the end of the game. It runs
// after each committed slide, at the start of a gesture and after loading, so it has to cope with
// a board where nothing is to be merged.
void KoGrid::margeAllTiles(float) {
    bool merged = false;
    int best = 0;
    // Per cell the first and the last tile of the list standing there, in one pass.
    const size_t cells = static_cast<size_t>(_columnNum * _rowNum);
    _firstAt.assign(cells, nullptr);
    _lastAt.assign(cells, nullptr);
    for (KoTile* tile : _tiles) {
        const KoTilePosition p = tile->getTilePosition();
        if (!isAvailableCell(p)) continue;
        const size_t i = static_cast<size_t>(p.y * _columnNum + p.x);
        // The earlier tile in the list survives. One pair per cell is enough, because a slide lets
        // at most two tiles target a cell.
        if (!_firstAt[i])
            _firstAt[i] = tile;
        else
            _lastAt[i] = tile;
    }
    for (int x = 0; x < _columnNum; ++x) {
        for (int y = 0; y < _rowNum; ++y) {
            const size_t i = static_cast<size_t>(y * _columnNum + x);
            KoTile* survivor = _firstAt[i];
            KoTile* absorbed = _lastAt[i];
            if (!absorbed) continue;
            // Merge first, remove after: removal may release the last reference to the absorbed
            // tile. It changes the tile list, which this loop does not walk.
            survivor->marge(absorbed);
            removeTile(absorbed);
            merged = true;
            best = std::max(best, survivor->getValue());
        }
    }
    // Taken after all merges; every tile that equals the highest value is marked.
    const int max = getMaxValue();
    for (KoTile* tile : _tiles)
        tile->setIsHighestValue(tile->getValue() == max);
    if (merged && _delegate) _delegate->mergeHappen(best);
    // Setting the flag here makes the end of the game scheduled once, however often the pass runs
    // on a stuck board.
    if (checkIsFinishGame() && !_finishGame) {
        _finishGame = true;
        scheduleOnce([this](float dt) { outOfMove(dt); }, kOutOfMoveDelay, kOutOfMoveKey);
    }
}

// --- saved game ---------------------------------------------------------------------------

void KoGrid::save() {
    KoSavedGame game;
    game.simpleGrid = getSimpleGrid();
    game.isFinished = _finishGame;
    game.tileQueue = _tileQueue;
    game.nextTile = _nextTile ? _nextTile->getValue() : 0;
    // Tutorial boards are those that do not add tiles by themselves; load() turns the flag back
    // the same way.
    game.isTutorial = !_isAutoAddTile;
    game.write(*getSettingsStore());
}

bool KoGrid::load() {
    KoSavedGame game;
    std::string problem;
    // Done before reading, so both outcomes start from an empty board.
    resetToOriginalState();
    if (!game.read(*getSettingsStore(), _columnNum, _rowNum, &problem)) {
        ENG_WARN(kTag, "saved game discarded, starting a new game: %s", problem.c_str());
        startGame();
        // False still leaves a playable new game, so the caller need not start another.
        return false;
    }
    for (size_t i = 0; i < game.simpleGrid.size(); ++i) {
        const int value = game.simpleGrid[i];
        if (value <= 0) continue;
        KoTile* tile = KoTile::createWithValue(value);
        if (!tile) continue;
        // Reverses the index used by getSimpleGrid(): on four columns, 7 becomes column 3, row 1.
        const KoTilePosition cell(static_cast<int>(i) % _columnNum, static_cast<int>(i) / _columnNum);
        tile->setTilePosition(cell);
        tile->setNextTilePosition(cell);
        addTile(tile);
    }
    _finishGame = game.isFinished;
    _tileQueue = game.tileQueue;
    setNextTile(KoTile::createWithValue(game.nextTile));
    if (_delegate) _delegate->nextTile(getNextTile());
    _isAutoAddTile = !game.isTutorial;
    // Marks the highest tiles and schedules the end for a stuck board saved as unfinished.
    // _finishGame is restored earlier, so a game that had already ended is not reported again.
    margeAllTiles(0);
    return true;
}
