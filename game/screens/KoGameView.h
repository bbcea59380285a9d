// The game screen: the board in the middle, the home and restart buttons and the next-tile
// preview above it, the end-of-game controls that slide in from below. Turns the finger
// (or an arrow key) into the board's three-phase slide, shows the end of the game and the
// result count, saves the board when paused, records each game it plays, runs the tutorial
// script when built for it, and shows a recorded game when built for a replay.
// Depends on: LuView, LuButton, LuLabel, LuHelper, LuScene; KoGrid, KoGridDelegate, KoTile;
// KoGameRecorder, KoGameReplay; KoHomeView; engine sprites, actions, settings store;
// platform/ZoOSInterface.h (ads).
#pragma once

#include "game/rules/KoGameRecorder.h"
#include "game/rules/KoGridDelegate.h"
#include "game/screens/KoGameReplay.h"
#include "ui/LuView.h"

#include "engine/core/Types.h"

#include <memory>
#include <string>

class KoGrid;
class KoTile;
class LuButton;
class LuLabel;

class KoGameView : public LuView, public KoGridDelegate {
public:
    static KoGameView* createWithIsTuTorial(bool isTutorial);
    // Shows a recorded game at its own pace; the player's store is left alone.
    static KoGameView* createForReplay(const KoGameRecord& record);

    // Stored keys written by the end of a count.
    static constexpr const char* kPlayTimesKey = "PlayTimesKey";
    static constexpr const char* kMaxTileKey = "maxTile";
    static constexpr const char* kMusicFile = "bg_timeschange.mp3";
    static constexpr const char* kFontFile = "Comfortaa-Bold.ttf";

    virtual void viewInit();
    virtual bool initWithIsTuTorial(bool isTutorial);
    void outOfMove() override;
    void nextTile(KoTile* tile) override;
    virtual void countResult();
    virtual void rushResult();
    void addScore() override;
    void mergeHappen(int value) override;
    void addTileHappen(int direction) override;
    void countFinish() override;

    // Saves the board (the first pause: background, or leaving the stage).
    void forcePause() override;
    // A replay's moves come due.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    // Arrow keys: one quick swipe through the same three phases.
    void onKeyPressed(eng::KeyCode code, eng::Event* event) override;
    // The back key leaves for the home screen (not during the tutorial).
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;
    // Every effect of the screen goes through the puzzle's sound path (so it can be heard
    // by listeners) to the scene.
    void playEffectSound(const std::string& file) override;

    // --- tutorial script -------------------------------------------------------------------
    void addTutorialStep();
    LuLabel* createNormalTutorialLabel(const std::string& text);
    LuLabel* createNormalTutorialLabel(const std::string& text, const eng::Color4B& color);

    // --- read by tests and tools -----------------------------------------------------------
    KoGrid* getGrid() const { return grid; }
    bool getIsTutorial() const { return isTutorial; }
    int getTutorialStep() const { return tutorialStep; }
    LuButton* getHomeButton() const { return homeButton; }
    LuButton* getRestartButton() const { return restartButton; }
    LuButton* getReplayButton() const { return replayButton; }
    LuButton* getRateButton() const { return rateButton; }
    eng::Node* getNextBox() const { return nextBox; }
    eng::Node* getNextColor() const { return nextColor; }
    eng::Node* getScoreBox() const { return scoreBox; }
    LuLabel* getPlusLabel() const { return plusLabel; }
    LuLabel* getOutOfMovesLabel() const { return outOfMovesLabel; }
    LuLabel* getScoreLabel() const { return scoreLabel; }
    eng::Node* getTutorialNode() const { return tutorialNode; }
    // The texts of the current tutorial step, in the order they were added.
    std::vector<std::string> getTutorialTexts() const;
    // Whether this tutorial leaves the stored game alone (an unfinished normal game was
    // stored when it was built).
    bool getKeepsStoredGame() const { return keepsStoredGame; }
    bool isReplaying() const { return replay && replay->isPlaying(); }

    // The layout anchors (the window of exactly 320 x 568 points has its own).
    static eng::Vec2 topAnchor();
    static eng::Vec2 bottomAnchor();
    static bool isWindow320x568();

protected:
    KoGameView() = default;
    ~KoGameView() override = default;

private:
    void onHome(eng::Ref* sender);
    void onRestart(eng::Ref* sender);
    void onReplay(eng::Ref* sender);
    void onRate(eng::Ref* sender);
    float distanceAlong(int direction) const;
    // The board's slide calls, with the draws they make going into the game's record.
    void beginSlide(int direction);
    void moveSlide(int direction, float distance);
    void commitSlide(int direction);
    void sendOutOfMovesLabelAway();
    void tutorialTileEnters(int value, int direction);
    void tutorialTileEntersAt(int value, int x, int y, int direction);
    void clearTutorialTexts();
    void showTutorialStep(int step);
    void addTutorialText(const std::string& text);
    void addTutorialText(const std::string& text, const eng::Color4B& color);

    eng::Vec2 touchStart;
    eng::Vec2 touchCurrent;
    bool isTutorial = false;
    int tutorialStep = 0;
    KoGrid* grid = nullptr;
    LuButton* homeButton = nullptr;
    LuButton* restartButton = nullptr;
    LuButton* replayButton = nullptr;
    LuButton* rateButton = nullptr;
    eng::Node* nextBox = nullptr;
    eng::Node* nextColor = nullptr;
    eng::Node* scoreBox = nullptr;
    LuLabel* plusLabel = nullptr;
    LuLabel* outOfMovesLabel = nullptr;
    LuLabel* scoreLabel = nullptr;
    eng::Node* tutorialNode = nullptr;
    int slideDirection = 0;
    bool isSliding = false;
    // A finger is on the screen: isSliding outlives the finger (it stays until the next touch
    // begins), so the arrow keys ask this instead.
    bool isTouching = false;
    eng::Vec2 replayShownPosition, rateShownPosition, replayHiddenPosition, rateHiddenPosition;
    eng::Vec2 nextBoxShownPosition, nextBoxHiddenPosition;
    bool keepsStoredGame = false;
    KoGameRecorder recorder; // normal games only
    std::unique_ptr<KoGameReplay> replay;
};
