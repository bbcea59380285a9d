// The title screen. Depends on: KoHomeView.h, KoGameView, KoScreenParts; KoEffectSound,
// KoGrid, KoSavedGame; LuButton, LuButtonToggle, LuLabel, LuHelper, LuScene; engine
// LayerColor, settings store; platform/ZoOSInterface.h.
#include "game/screens/KoHomeView.h"

#include "game/screens/KoGameView.h"
#include "game/screens/KoScreenParts.h"

#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoSavedGame.h"

#include "ui/LuButton.h"
#include "ui/LuButtonToggle.h"
#include "ui/LuHelper.h"
#include "ui/LuLabel.h"
#include "ui/LuScene.h"

#include "platform/ZoOSInterface.h"

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/SettingsStore.h"

#include <cstdio>

namespace {

// Builds the title screen, or skips it when the settings store holds a normal game to resume. init
// makes that choice and, when the screen is wanted, viewInit lays out the pictures, buttons and
// switches. onEnter and onExit then start and stop the host's banner and news prompt around the
// time on stage. The buttons hand over to a new game view, and the switches pass their state to
// LuScene, which viewInit reads to set them up.
constexpr const char* kClickSound = "button-all.mp3";
constexpr const char* kStartSound = "button-start-tryagain-tutorial.mp3";

// fx and fy are fractions of the screen, and dx and dy shift the result from there.
eng::Vec2 at(float fx, float fy, float dx = 0, float dy = 0) {
    return LuHelper::getInstance()->getScreenCoordPosition(fx, fy, dx, dy);
}

} // namespace

KoHomeView* KoHomeView::create() {
    KoHomeView* view = new KoHomeView();
    // init can return false without any error, when a game is resumed, so callers must accept null
    // as a normal result.
    return eng::finishCreate(view, view->init());
}

bool KoHomeView::init() {
    if (!LuView::init()) return false;
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    // The defaults make an empty store count as finished, so a first start shows this screen. Only
    // finished = false with tutorial = false resumes; an unfinished tutorial comes back here.
    const bool finished = store->getBoolForKey(KoSavedGame::kIsFinishedKey, true);
    const bool tutorial = store->getBoolForKey(KoSavedGame::kIsTutorialKey, false);
    if (finished || tutorial) {
        viewInit();
        return true;
    }
    // A normal game can be resumed: the game screen loads it, and no home screen is made.
    LuScene::getInstance()->replaceView(KoGameView::createWithIsTuTorial(false));
    // viewInit has not run on this path, so no element of the screen exists.
    return false;
}

void KoHomeView::viewInit() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The background fills the window and goes in first, ahead of everything that must show over
    // it.
    addChild(eng::LayerColor::create(eng::Color4B(216, 226, 231, 255), win.width, win.height));
    title = koAddAt(this, koCreatePicture("name_numbrook.png"), at(0.5f, 0.85f));
    bestScoreBox = koAddAt(this, koCreatePicture("box_best_score.png"), at(0.5f, 0.6f));
    playButton = koAddAt(this, LuButton::createWithFileName("btn-play-up.png", "btn-play-down.png", this,
                                                            &KoHomeView::onPlay),
                         at(0.5f, 0.22f));
    // This button and the two switches share one row at height 0.38, at offsets -60, 50 and 100
    // from the middle.
    tutorialButton = koAddAt(this, LuButton::createWithFileName("btn-tutorial-up.png", "btn-tutorial-down.png",
                                                                this, &KoHomeView::onTutorial),
                             at(0.5f, 0.38f, -60, 0));
    musicSwitch = LuButtonToggle::createWithFileName("btn-music-up.png", "btn-music-down.png",
                                                     "btn-music-up-grey.png", "btn-music-down-grey.png", this,
                                                     &KoHomeView::onMusic);
    // The switch is created without reference to the setting, so it is flipped once when music is
    // off. onMusic later trusts isOn, so the two must agree from the start.
    if (musicSwitch && !LuScene::getInstance()->isMusicOn()) musicSwitch->changeState();
    koAddAt(this, musicSwitch, at(0.5f, 0.38f, 50, 0));
    soundSwitch = LuButtonToggle::createWithFileName("btn-sound-up.png", "btn-sound-down.png",
                                                     "btn-sound-up-grey.png", "btn-sound-down-grey.png", this,
                                                     &KoHomeView::onSound);
    if (soundSwitch && !LuScene::getInstance()->isSoundOn()) soundSwitch->changeState();
    koAddAt(this, soundSwitch, at(0.5f, 0.38f, 100, 0));

    // Room enough for any 32-bit value: -2147483648 takes 11 characters and the terminator. With
    // no stored best score the text is 0.
    char text[32];
    std::snprintf(text, sizeof text, "%d",
                  eng::SettingsStore::getInstance()->getIntegerForKey(KoGrid::kBestScoreKey, 0));
    bestScoreLabel = LuLabel::createWithTTF(text, KoGameView::kFontFile, 60);
    // koAddAt would cope with null, but the two setters before it would not.
    if (bestScoreLabel) {
        bestScoreLabel->setColor(eng::Color4B(51, 204, 204, 255));
        bestScoreLabel->setMaxWidth(200);
        koAddAt(this, bestScoreLabel, at(0.5f, 0.6f, 0, -25));
    }
    // The fractions 1, 1 name a corner of the screen; the offsets bring the button 50 points in
    // from both edges.
    moreButton = koAddAt(this, LuButton::createWithFileName("btn-more-up.png", "btn-more-down.png", this,
                                                            &KoHomeView::onMore),
                         at(1, 1, -50, -50));
}

void KoHomeView::onEnter() {
    LuView::onEnter();
    zosShowAdsInterstitial(0, 0, false);
    zosShowAdsBanner(0, 5);
    zosShowNewsPrompt();
    playBackgroundMusic(KoGameView::kMusicFile, false);
    playEffectSound("home-screen.mp3");
}

// Undoes the news prompt and banner of onEnter before the base class leaves the stage; a lasting
// host call added there needs its counterpart here.
void KoHomeView::onExit() {
    zosStopNewsPrompt();
    zosHideAdsBanner(0);
    LuView::onExit();
}

void KoHomeView::onKeyReleased(eng::KeyCode code, eng::Event* event) {
    LuView::onKeyReleased(code, event);
    if (code == eng::KeyCode::Back) zosExitAppsMessage();
}

// Being virtual, this also takes the sounds that the base class plays through it, not just the
// calls in this file.
void KoHomeView::playEffectSound(const std::string& file) {
    KoEffectSound::play(file);
}

void KoHomeView::onPlay(eng::Ref*) {
    playEffectSound(kClickSound);
    playEffectSound(kStartSound);
    // Kept last, as this view is being replaced and nothing after the call should depend on it.
    LuScene::getInstance()->replaceView(KoGameView::createWithIsTuTorial(false));
}

void KoHomeView::onTutorial(eng::Ref*) {
    playEffectSound(kClickSound);
    playEffectSound(kStartSound);
    LuScene::getInstance()->replaceView(KoGameView::createWithIsTuTorial(true));
}

void KoHomeView::onMusic(eng::Ref* sender) {
    playEffectSound(kClickSound);
    auto* toggle = dynamic_cast<LuButtonToggle*>(sender);
    if (!toggle) return;
    // isOn is read as the state the player has just chosen, so the scene is brought into line with
    // the switch and not toggled by itself.
    if (toggle->isOn())
        LuScene::getInstance()->turnOnMusic();
    else
        LuScene::getInstance()->turnOffMusic();
}

void KoHomeView::onSound(eng::Ref* sender) {
    // The click goes out before the setting changes, so it is played under the old one: turning
    // sound off still sends its click while sound is on.
    playEffectSound(kClickSound);
    auto* toggle = dynamic_cast<LuButtonToggle*>(sender);
    if (!toggle) return;
    if (toggle->isOn())
        LuScene::getInstance()->turnOnSound();
    else
        LuScene::getInstance()->turnOffSound();
}

void KoHomeView::onMore(eng::Ref*) {
    // The host does the rest; this view stays on stage, unlike with the play and tutorial buttons.
    zosShowMoreApps();
}
