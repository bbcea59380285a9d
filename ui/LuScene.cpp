// LuScene: the singleton root, its view stack, the fade cover, the sound forwarding and the
// rating prompt. Depends on: LuView, LuSoundControl, LuMusicControl, engine Director,
// LayerColor, actions, SettingsStore; the host interface.
#include "ui/LuScene.h"

#include "core/ZoString.h"
#include "engine/core/SettingsStore.h"

#include "engine/core/Director.h"
#include "engine/actions/FadeOut.h"
#include "engine/core/LayerColor.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "ui/LuMusicControl.h"
#include "ui/LuSoundControl.h"
#include "ui/LuView.h"

#include <algorithm>

LuScene* LuScene::_pInstance = nullptr;

LuScene* LuScene::getInstance() {
    if (!_pInstance) {
        // Stored before init runs, so anything init reaches sees the singleton. Never handed
        // to the deferred release: the creation reference keeps it for the process.
        _pInstance = new LuScene();
        _pInstance->init();
    }
    return _pInstance;
}

LuScene::~LuScene() {
    for (LuView* view : _viewStack) view->release();
    _viewStack.clear();
    if (_pInstance == this) _pInstance = nullptr;
}

bool LuScene::init() {
    if (!LuEntity::init()) return false;
    // NOTE: the scene's own pause count is the application's background pause only; the
    // single entry onto the stage must not resume the controls (a switched-off control
    // would come back on).
    setStageKeepsPauseCount(true);
    _soundControl = LuSoundControl::create();
    if (_soundControl) addChild(_soundControl);
    _musicControl = LuMusicControl::create();
    if (_musicControl) addChild(_musicControl);
    return true;
}

void LuScene::playBackgroundMusic(const std::string& file, bool restart) {
    if (_musicControl) _musicControl->playBackgroundMusic(file, restart);
}

void LuScene::playEffectSound(const std::string& file) {
    if (_soundControl) _soundControl->playEffectSound(file);
}

bool LuScene::isMusicOn() { return _musicControl && !_musicControl->isPaused(); }

bool LuScene::isSoundOn() { return _soundControl && !_soundControl->isPaused(); }

void LuScene::turnOffMusic() {
    if (_musicControl) _musicControl->turnOff();
}

void LuScene::turnOnMusic() {
    if (_musicControl) _musicControl->turnOn();
}

void LuScene::turnOffSound() {
    if (_soundControl) _soundControl->turnOff();
}

void LuScene::turnOnSound() {
    if (_soundControl) _soundControl->turnOn();
}

void LuScene::pushView(LuView* view) {
    if (!view) return;
    if (std::find(_viewStack.begin(), _viewStack.end(), view) != _viewStack.end()) return;
    addChild(view);
    _viewStack.push_back(view);
    view->retain();
}

void LuScene::popView() {
    if (_viewStack.empty()) return;
    LuView* view = _viewStack.back();
    removeChild(view, true);
    // The view's exit may have changed the stack (a view that pops or pushes on leaving):
    // drop exactly the entry of this view.
    auto it = std::find(_viewStack.begin(), _viewStack.end(), view);
    if (it != _viewStack.end()) {
        _viewStack.erase(it);
        view->release();
    }
}

void LuScene::replaceView(LuView* view) {
    if (!view) return;
    popView();
    pushView(view);
}

void LuScene::replaceViewWithFadeInOut(LuView* view) {
    replaceView(view);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::LayerColor* cover = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), win.width, win.height);
    if (!cover) return;
    addChild(cover);
    cover->runAction(eng::Sequence::create({eng::FadeOut::create(kFadeSeconds), eng::RemoveSelf::create()}));
}

bool LuScene::showRatingBox(std::string appName) {
    if (eng::SettingsStore::getInstance()->getBoolForKey(kRatedKey, false)) return false;
    zosSetMessageBoxDelegate(this);
    const ZoString title(0, "Love %s?", appName.c_str());
    zosShowMessage(title, "Please help give us a good rating", "Cancel", "Sure", nullptr, kRatingTag);
    return true;
}

void LuScene::messageBoxSelected(int button, int tag) {
    if (button == 1 && tag == kRatingTag) rating();
}

void LuScene::rating() {
    zosNavigateUserReview();
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setBoolForKey(kRatedKey, true);
    store->flush();
}
