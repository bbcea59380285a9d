// The title screen: the title picture, the best score, the play and tutorial buttons, the
// music and sound switches and the more-apps button. With a game that can be resumed it
// never shows itself and hands over to the game screen at once.
// Depends on: LuView, LuButton, LuButtonToggle, LuLabel, LuHelper, LuScene; KoGameView;
// engine settings store; platform/ZoOSInterface.h (ads, news prompt, more apps, exit prompt).
#pragma once

#include "ui/LuView.h"

class LuButton;
class LuButtonToggle;
class LuLabel;

class KoHomeView : public LuView {
public:
    // Null when a game can be resumed (the game screen has replaced the current view then).
    static KoHomeView* create();

    bool init() override;
    void viewInit();
    void onEnter() override;
    void onExit() override;
    // The back key asks the host's exit prompt.
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;
    // Through the puzzle's sound path, as on the game screen.
    void playEffectSound(const std::string& file) override;

    // --- read by tests and tools -----------------------------------------------------------
    eng::Node* getTitle() const { return title; }
    eng::Node* getBestScoreBox() const { return bestScoreBox; }
    LuLabel* getBestScoreLabel() const { return bestScoreLabel; }
    LuButton* getPlayButton() const { return playButton; }
    LuButton* getTutorialButton() const { return tutorialButton; }
    LuButtonToggle* getMusicSwitch() const { return musicSwitch; }
    LuButtonToggle* getSoundSwitch() const { return soundSwitch; }
    LuButton* getMoreButton() const { return moreButton; }

protected:
    KoHomeView() = default;
    ~KoHomeView() override = default;

private:
    void onPlay(eng::Ref* sender);
    void onTutorial(eng::Ref* sender);
    void onMusic(eng::Ref* sender);
    void onSound(eng::Ref* sender);
    void onMore(eng::Ref* sender);

    // Children owned by the scene graph; kept for the tests' and tools' reading.
    eng::Node* title = nullptr;
    eng::Node* bestScoreBox = nullptr;
    LuLabel* bestScoreLabel = nullptr;
    LuButton* playButton = nullptr;
    LuButton* tutorialButton = nullptr;
    LuButtonToggle* musicSwitch = nullptr;
    LuButtonToggle* soundSwitch = nullptr;
    LuButton* moreButton = nullptr;
};
