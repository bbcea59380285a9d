// Headless player of the board. Depends on: KoGrid, KoTile, engine Director.
#include "game/rules/KoAutoPlayer.h"

#include "game/rules/KoTile.h"
#include "game/rules/KoTileValue.h"

#include "engine/core/Director.h"

#include <utility>
#include <vector>

KoAutoPlayer::KoAutoPlayer(KoGrid* grid, Policy policy, uint64_t seed)
    : _grid(grid), _policy(policy), _random(KoPlayPolicies::playerSeed(seed)) {}

bool KoAutoPlayer::parsePolicy(const char* name, Policy& policy) {
    Policy parsed;
    if (!KoPlayPolicies::parse(name, parsed) || parsed == Policy::Expectimax) return false;
    policy = parsed;
    return true;
}

void KoAutoPlayer::advance(float seconds) {
    eng::Director* director = eng::Director::getInstance();
    for (float t = 0; t < seconds - 1e-4f; t += _frameStep)
        director->stepFrame(_frameStep);
}

int KoAutoPlayer::evaluate(KoGrid::EScreenSlideDirection direction) {
    const bool empty = _grid->getTiles().empty();
    if (!_grid->calculateSlideFinishedPosition(direction) && !empty) return -1;
    // A cell that two tiles target makes one merge, worth the points of the tile it makes.
    const int columns = _grid->getColumnNum();
    std::vector<int> targeted(static_cast<size_t>(columns * _grid->getRowNum()), 0);
    std::vector<int> level(targeted.size(), 0);
    for (KoTile* tile : _grid->getTiles()) {
        const KoTilePosition p = tile->getNextTilePosition();
        if (!_grid->isAvailableCell(p)) continue;
        const size_t cell = static_cast<size_t>(p.y * columns + p.x);
        ++targeted[cell];
        level[cell] = tile->getLevel();
    }
    int points = 0;
    for (size_t cell = 0; cell < targeted.size(); ++cell)
        if (targeted[cell] == 2) points += KoTileValue::scoreForLevel(level[cell] + 1);
    return points;
}

bool KoAutoPlayer::mapSettledBoard() {
    const int columns = _grid->getColumnNum();
    _cells.assign(static_cast<size_t>(columns * _grid->getRowNum()), nullptr);
    for (KoTile* tile : _grid->getTiles()) {
        const KoTilePosition p = tile->getTilePosition();
        if (!_grid->isAvailableCell(p)) return false;
        KoTile*& cell = _cells[static_cast<size_t>(p.y * columns + p.x)];
        if (cell) return false;
        cell = tile;
    }
    return true;
}

// NOTE: on a settled board the board's own slide moves something exactly when some tile's
// neighbour in the slide direction is an empty cell or a tile it combines with: until the
// first tile moves, every tile sees the board as it was.
bool KoAutoPlayer::movesOnSettledBoard(KoGrid::EScreenSlideDirection direction) const {
    if (_grid->getTiles().empty()) return true; // as evaluate: an empty board counts as moving
    const int columns = _grid->getColumnNum();
    const KoTilePosition step = _grid->getSubPositionByDirection(direction);
    for (KoTile* tile : _grid->getTiles()) {
        const KoTilePosition next = tile->getTilePosition() + step;
        if (!_grid->isAvailableCell(next)) continue;
        const KoTile* there = _cells[static_cast<size_t>(next.y * columns + next.x)];
        if (!there || tile->isMarge(there)) return true;
    }
    return false;
}

int KoAutoPlayer::chooseDirection() {
    if (_policy == Policy::Random) {
        // The first direction that moves, in a random order: uniform over those that move,
        // and usually one look at the board instead of four.
        int order[4];
        KoPlayPolicies::shuffleDirections(_random, order);
        // Only whether a direction moves matters here: on a settled board that needs no
        // slide worked out on the board.
        const bool settled = mapSettledBoard();
        for (int d : order) {
            const auto direction = static_cast<KoGrid::EScreenSlideDirection>(d);
            if (settled ? movesOnSettledBoard(direction) : evaluate(direction) >= 0) return d;
        }
        return -1;
    }
    int best = -1, bestPoints = -1;
    for (int d = 0; d < 4; ++d) {
        const int points = evaluate(static_cast<KoGrid::EScreenSlideDirection>(d));
        if (points > bestPoints) {
            bestPoints = points;
            best = d;
        }
    }
    return best;
}

bool KoAutoPlayer::playMove(int direction) {
    const auto d = static_cast<KoGrid::EScreenSlideDirection>(direction);
    _grid->slideScreenBegin(d);
    if (_grid->isFinishGame()) return false;
    bool moved = _grid->getTiles().empty();
    for (KoTile* tile : _grid->getTiles())
        if (tile->getNextTilePosition() != tile->getTilePosition()) moved = true;
    _grid->slideScreenMoving(d, 80);
    _grid->slideScreenComplete(d);
    advance(0.1f);
    return moved;
}

long KoAutoPlayer::playGame(long maxMoves, const std::function<void()>& afterMove) {
    long moves = 0;
    while (!_grid->isFinishGame() && moves < maxMoves) {
        const int direction = chooseDirection();
        if (direction < 0) break;
        if (!playMove(direction)) break;
        ++moves;
        if (afterMove) afterMove();
    }
    advance(0.2f); // the end of the game runs 0.2 s after the stuck pass
    return moves;
}
