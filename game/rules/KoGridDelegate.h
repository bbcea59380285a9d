// The board's listener: the game view implements it. The board never owns its delegate.
#pragma once

class KoTile;

class KoGridDelegate {
public:
    // The game has ended and the best score is stored.
    virtual void outOfMove() = 0;
    // A new next tile was chosen (game start, load, after a tile entered).
    virtual void nextTile(KoTile* tile) = 0;
    // The total grew during the result count.
    virtual void addScore() = 0;
    // A slide moved something; the new tile (if any) is placed, the moves not yet started.
    virtual void addTileHappen(int direction) = 0;
    // A merge pass combined at least one pair; `value` is the largest value it made.
    virtual void mergeHappen(int value) = 0;
    // The result count has passed the last tile.
    virtual void countFinish() = 0;

protected:
    ~KoGridDelegate() = default;
};
