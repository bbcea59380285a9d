// The board: tiles on a grid of cells with its geometry and cell queries, the next-tile
// deck, the life of a game (start, end, result count), the three-phase slide with its merge
// pass, and the saved game. Reports to a KoGridDelegate (the game view).
// Depends on: ui LuEntity, engine Node/Sprite/actions/SettingsStore, KoTile, KoTileDeck,
// KoSimpleGrid, KoSavedGame, KoRandomSource, KoEffectSound.
//
// Timers run on the board node (engine scheduler): "margeAllTiles" 0.1 s after a committed
// move, "outOfMove" 0.2 s after the pass that found the board stuck, "countTile" every
// 0.3 s (0.05 s hurried) during the result count.
#pragma once

#include "game/rules/KoTilePosition.h"

#include "ui/LuEntity.h"

#include "engine/core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

class KoTile;
class KoGridDelegate;

namespace eng {
class SettingsStore;
}

class KoGrid : public LuEntity {
public:
    // Fixed int base: any int converts safely, and values other than 0..3 mean no direction.
    enum EScreenSlideDirection : int { Right = 0, Up = 1, Left = 2, Down = 3 };

    static constexpr int kCellStep = 65;
    static constexpr const char* kBackgroundFile = "box_whole.png";
    static constexpr const char* kCellFile = "box_number.png";
    static constexpr const char* kInvalidMoveSound = "swipe-invalid-move.mp3";
    static constexpr const char* kSwipeSound = "swipe-all.mp3";
    static constexpr const char* kBestScoreKey = "GameBestScore";

    static KoGrid* createWithColumnAndRowNum(int column, int row);
    ~KoGrid() override;

    // --- accessors ------------------------------------------------------------------------
    virtual int getRowNum() const { return _rowNum; }
    virtual int getColumnNum() const { return _columnNum; }
    virtual KoGridDelegate* getDelegate() const { return _delegate; }
    virtual void setDelegate(KoGridDelegate* delegate) { _delegate = delegate; }
    virtual int getCountResultState() const { return _countResultState; }
    virtual int getTotalScore() const { return _totalScore; }
    virtual bool getIsAutoAddTile() const { return _isAutoAddTile; }
    virtual void setIsAutoAddTile(bool autoAdd) { _isAutoAddTile = autoAdd; }
    virtual KoTile* getNextTile() const { return _nextTile; }
    // Holds a reference to the new next tile and drops the old one; the same tile is a no-op.
    virtual void setNextTile(KoTile* tile);
    virtual bool initWithColumnAndRowNum(int column, int row);

    // The store for "GameBestScore" and the saved game; the engine's shared store unless
    // set (tests, tools). Not owned.
    void setSettingsStore(eng::SettingsStore* store) { _store = store; }
    eng::SettingsStore* getSettingsStore() const;

    // --- board model ----------------------------------------------------------------------
    // Empties the board and clears the game state; isAutoAddTile and nextTile stay.
    // Pending merge pass, end of game and count timers are cancelled with the old game.
    void resetToOriginalState();
    eng::Vec2 calculatePosition(const KoTilePosition& cell) const;
    KoTilePosition getSubPositionByDirection(EScreenSlideDirection direction) const;
    bool isAvailableCell(const KoTilePosition& cell) const;
    std::vector<KoTile*> getTilesWithColumnNum(int x) const;
    std::vector<KoTile*> getTilesWithRowNum(int y) const;
    std::vector<KoTile*> getTilesWithTilePosition(const KoTilePosition& cell) const;
    std::vector<KoTile*> getNextTilesWithTilePosition(const KoTilePosition& cell) const;
    std::vector<KoTile*> getRoundTilesWithTilePosition(const KoTilePosition& cell) const;
    // A uniformly drawn empty cell; (-10, -10) without drawing when the board is full.
    KoTilePosition getRandomAvailableCell();
    void addTile(KoTile* tile);
    void removeTile(KoTile* tile);
    const std::vector<KoTile*>& getTiles() const { return _tiles; }
    int getMaxValue() const;
    int getMaxLevel() const;
    std::vector<int> getSimpleGrid() const;
    void moveUp(std::vector<int>& grid) const;
    void moveDown(std::vector<int>& grid) const;
    void moveLeft(std::vector<int>& grid) const;
    void moveRigh(std::vector<int>& grid) const;
    bool checkIsCanNotFinishTutorial() const;

    // --- next-tile deck -------------------------------------------------------------------
    static std::vector<int> createPseudorandom(std::vector<int> counts);
    KoTile* calculateNextTile();
    const std::vector<int>& getTileQueue() const { return _tileQueue; }
    void setTileQueue(const std::vector<int>& queue) { _tileQueue = queue; }

    // --- game life ------------------------------------------------------------------------
    void startGame();
    void restartGame();
    void stopGame();
    bool isFinishGame() const { return _finishGame; }
    bool checkIsFinishGame() const;
    void outOfMove(float dt);
    // NOTE: after the count has finished, countResult and rushResult do nothing, so a tap
    // on a counted board never reports countFinish a second time.
    void countResult();
    void rushResult();
    void countTile(float dt);
    bool isCountFinished() const { return _countFinished; }
    std::vector<KoTile*> getSortedTilesByValue() const;
    // Sum of the tiles' points (saturating).
    int getFinalScore() const;

    // --- slide protocol -------------------------------------------------------------------
    void slideScreenBegin(EScreenSlideDirection direction);
    void slideScreenMoving(EScreenSlideDirection direction, float distance);
    void slideScreenComplete(EScreenSlideDirection direction);
    void slideScreenFail();
    std::vector<KoTile*> getSortedTilesByDirection(EScreenSlideDirection direction);
    bool calculateSlideFinishedPosition(EScreenSlideDirection direction);
    KoTilePosition getEmptyCellForNewTile(EScreenSlideDirection direction);
    void addNewTile(EScreenSlideDirection direction);
    // A tile whose chosen cell is full, or taken by a tile it cannot combine with, is not
    // added (one log line), nor one that finds no free cell on the entry edge.
    void tutorialAddTile(KoTile* tile, int direction);
    void margeAllTiles(float dt);

    // --- saved game -----------------------------------------------------------------------
    void save();
    // Rebuilds the board from the store. A saved game that save() could not have written
    // is discarded with one log line and a new game starts; the store is left as it is.
    // Returns whether the saved game was used.
    bool load();

protected:
    KoGrid() = default;

private:
    // Tiles whose next position is `cell` (the first one in *first); no list is built.
    int countNextTilesAt(const KoTilePosition& cell, KoTile** first) const;
    KoTile* firstTileAt(const KoTilePosition& cell) const;
    bool anyTileMoves() const;
    bool isOnBoard(const KoTile* tile) const;
    // The next tile drawn part way in from its entry cell's edge while the finger moves.
    void showEntryPreview(float fraction);
    void dropEntryPreview();

    int _rowNum = 0;
    int _columnNum = 0;
    KoGridDelegate* _delegate = nullptr;
    int _countResultState = 0;
    int _totalScore = 0;
    bool _isAutoAddTile = true;
    std::vector<KoTile*> _tiles; // one reference each
    int _countIndex = 0;
    bool _finishGame = false;
    std::vector<int> _tileQueue;
    KoTile* _nextTile = nullptr; // one reference
    bool _countFinished = false;
    eng::SettingsStore* _store = nullptr;
    std::vector<int> _targetCount; // scratch of calculateSlideFinishedPosition
    std::vector<uintptr_t> _targetXor;
    std::vector<KoTile*> _firstAt, _lastAt; // scratch of margeAllTiles
    std::vector<int> _groupStart, _tileGroup; // scratch of getSortedTilesByDirection
    // The entry cell of the gesture under way, drawn at its first movement so the next tile
    // can be seen coming in; the commit brings the tile in there.
    bool _gestureOpen = false;
    bool _entryChosen = false;
    EScreenSlideDirection _gestureDirection = Right;
    KoTilePosition _entryCell = KoTilePosition::none();
};
