// LuMusicControl: the music switch kept as the pause count, stored in the settings store.
// Depends on: engine AudioEngine, SettingsStore.
#include "ui/LuMusicControl.h"

#include "engine/sdl/AudioEngine.h"
#include "engine/core/SettingsStore.h"
#include "ui/LuCreate.h"

LuMusicControl* LuMusicControl::create() {
    auto* control = new LuMusicControl();
    return luCreated(control, control->init());
}

bool LuMusicControl::init() {
    if (!LuEntity::init()) return false;
    setStageKeepsPauseCount(true);
    if (!eng::SettingsStore::getInstance()->getBoolForKey(kKey, true)) pause();
    return true;
}

void LuMusicControl::playBackgroundMusic(const std::string& file, bool restart) {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying() && !restart) return;
    audio->playBackgroundMusic(file, true);
}

void LuMusicControl::turnOn() {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setBoolForKey(kKey, true);
    store->flush(); // a failed write is logged by the store; the switch still changes
    resume();
}

void LuMusicControl::turnOff() {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setBoolForKey(kKey, false);
    store->flush();
    pause();
}

void LuMusicControl::forcePause() { eng::AudioEngine::getInstance()->setBackgroundMusicVolume(0.0f); }

void LuMusicControl::forceResume() { eng::AudioEngine::getInstance()->setBackgroundMusicVolume(1.0f); }
