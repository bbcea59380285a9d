// The sound-effects switch: an entity whose pause count is the switch (paused = off,
// effects volume 0). The user's choice is stored under "LuSoundControlKey".
// Depends on: LuEntity, engine AudioEngine, SettingsStore.
#pragma once

#include "ui/LuEntity.h"

#include <string>

class LuSoundControl : public LuEntity {
public:
    static constexpr const char* kKey = "LuSoundControlKey";

    static LuSoundControl* create();
    // Reads the stored switch (default on); off starts the control paused once.
    // NOTE: entering and leaving the stage do not touch the count (a control created off
    // stays off once the scene is on the stage); only turnOn/turnOff and pauses from the
    // owner (the application going to the background) change it.
    bool init() override;

    // Plays once at pitch 1, pan 0, gain 1, whatever the switch (off = volume 0).
    virtual void playEffectSound(const std::string& file);
    // Store the switch, write the store at once, then resume / pause.
    virtual void turnOn();
    virtual void turnOff();

    // Effects volume 0 / 1.
    void forcePause() override;
    void forceResume() override;

protected:
    LuSoundControl() = default;
    ~LuSoundControl() override = default;
};
