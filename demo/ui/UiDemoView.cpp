// UiDemoView: the UI layer's demo screen. Depends on: ui/ (scene, view, buttons, label),
// engine LayerColor, Surface.
#include "demo/ui/UiDemoView.h"

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/sdl/Surface.h"
#include "ui/LuButton.h"
#include "ui/LuButtonToggle.h"
#include "ui/LuCreate.h"
#include "ui/LuLabel.h"
#include "ui/LuScene.h"

#include <string>

namespace nbdemo {
namespace {
// Lays out a title, a status line, a push button and two switches, and keeps the status line in
// step with them. init builds the children and ends with showStatus; the button handlers change a
// counter or a setting and then call showStatus again. The text is thus rebuilt from the current
// state and not patched. Handlers are bound to this view as member functions, and children that
// could not be created stay null.
const char* kFont = "Comfortaa-Bold.ttf";
} // namespace

UiDemoView* UiDemoView::create() {
    auto* view = new UiDemoView();
    return luCreated(view, view->init());
}

eng::Vec2 UiDemoView::playPosition() { return {180, 200}; }
// 180 is the middle of the 360-wide design, so 120 and 240 put the switches 60 to either side.
eng::Vec2 UiDemoView::musicPosition() { return {120, 330}; }
eng::Vec2 UiDemoView::soundPosition() { return {240, 330}; }

bool UiDemoView::init() {
    if (!LuView::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (eng::LayerColor* back = eng::LayerColor::create(eng::Color4B(216, 226, 231, 255), win.width, win.height))
        addChild(back, -1);

    if (LuLabel* title = LuLabel::createWithTTF("Numbrook UI", kFont, 34)) {
        title->setColor(eng::Color4B(51, 204, 204, 255));
        title->setPosition(180, 540);
        addChild(title);
    }
    // Created empty; showStatus fills it at the end of init, once the switches are in place.
    _status = LuLabel::createWithTTF("", kFont, 22);
    if (_status) {
        _status->setColor(eng::Color4B(136, 136, 136, 255));
        _status->setMaxWidth(300); // long texts shrink to fit the screen
        _status->setPosition(180, 450);
        addChild(_status);
    }

    // Each part is optional: a missing picture leaves it out (the layer has logged the file).
    _play = LuButton::createWithFileName("btn-play-up.png", "btn-play-down.png", this, &UiDemoView::onPlay);
    if (_play) {
        _play->setPosition(playPosition());
        addChild(_play);
    }
    _music = LuButtonToggle::createWithFileName("btn-music-up.png", "btn-music-down.png", "btn-music-up-grey.png",
                                                "btn-music-down-grey.png", this, &UiDemoView::onMusic);
    if (_music) {
        _music->setPosition(musicPosition());
        if (!isMusicOn()) _music->changeState(); // show the stored switch
        addChild(_music);
    }
    _sound = LuButtonToggle::createWithFileName("btn-sound-up.png", "btn-sound-down.png", "btn-sound-up-grey.png",
                                                "btn-sound-down-grey.png", this, &UiDemoView::onSound);
    if (_sound) {
        _sound->setPosition(soundPosition());
        if (!isSoundOn()) _sound->changeState();
        addChild(_sound);
    }
    showStatus();
    return true;
}

void UiDemoView::showStatus() {
    if (!_status) return;
    std::string text = std::string("music ") + (isMusicOn() ? "on" : "off") + ", sound " + (isSoundOn() ? "on" : "off");
    // The count is left out until the first tap: one tap with the sound off reads "music on, sound
    // off, 1 tap".
    if (_taps > 0) text += ", " + std::to_string(_taps) + (_taps == 1 ? " tap" : " taps");
    _status->setString(text);
}

void UiDemoView::onPlay(eng::Ref*) {
    playEffectSound("button-all.mp3");
    ++_taps;
    showStatus();
}

void UiDemoView::onMusic(eng::Ref* sender) {
    // The cast is unchecked, so this handler must be bound to a LuButtonToggle and nothing else.
    auto* toggle = static_cast<LuButtonToggle*>(sender);
    playEffectSound("button-all.mp3");
    if (toggle->isOn())
        turnOnMusic();
    else
        turnOffMusic();
    showStatus();
}

void UiDemoView::onSound(eng::Ref* sender) {
    auto* toggle = static_cast<LuButtonToggle*>(sender);
    if (toggle->isOn())
        turnOnSound();
    else
        turnOffSound();
    // Requested after the setting changes, so the click falls under the new state; onMusic can ask
    // for it first, as its switch concerns the music.
    playEffectSound("button-all.mp3");
    showStatus();
}

void UiDemoView::onKeyReleased(eng::KeyCode code, eng::Event*) {
    // Acts on the release of Back; without a surface the key does nothing.
    if (code != eng::KeyCode::Back) return;
    if (eng::Surface* surface = eng::Director::getInstance()->getSurface()) surface->requestQuit();
}

} // namespace nbdemo
