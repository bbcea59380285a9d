// LuSoundControl: the effects switch kept as the pause count, stored in the settings store.
// Depends on: engine AudioEngine, SettingsStore.
#include "ui/LuSoundControl.h"

#include "engine/sdl/AudioEngine.h"
#include "engine/core/SettingsStore.h"
#include "ui/LuCreate.h"

LuSoundControl* LuSoundControl::create() {
    auto* control = new LuSoundControl();
    return luCreated(control, control->init());
}

bool LuSoundControl::init() {
    if (!LuEntity::init()) return false;
    setStageKeepsPauseCount(true);
    if (!eng::SettingsStore::getInstance()->getBoolForKey(kKey, true)) pause();
    return true;
}

void LuSoundControl::playEffectSound(const std::string& file) {
    eng::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void LuSoundControl::turnOn() {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setBoolForKey(kKey, true);
    store->flush(); // a failed write is logged by the store; the switch still changes
    resume();
}

void LuSoundControl::turnOff() {
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setBoolForKey(kKey, false);
    store->flush();
    pause();
}

void LuSoundControl::forcePause() { eng::AudioEngine::getInstance()->setEffectsVolume(0.0f); }

void LuSoundControl::forceResume() { eng::AudioEngine::getInstance()->setEffectsVolume(1.0f); }
