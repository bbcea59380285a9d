// The background-music switch: an entity whose pause count is the switch (paused = off,
// music volume 0). The user's choice is stored under "LuMusicControlKey".
// Depends on: LuEntity, engine AudioEngine, SettingsStore.
#pragma once

#include "ui/LuEntity.h"

#include <string>

class LuMusicControl : public LuEntity {
public:
    static constexpr const char* kKey = "LuMusicControlKey";

    static LuMusicControl* create();
    // Reads the stored switch (default on); off starts the control paused once.
    // NOTE: entering and leaving the stage do not touch the count (see LuSoundControl).
    bool init() override;

    // Nothing when music already plays and restart is false; otherwise starts `file`
    // looping in place of any music. Off = it runs at volume 0.
    virtual void playBackgroundMusic(const std::string& file, bool restart);
    virtual void turnOn();
    virtual void turnOff();

    // Music volume 0 / 1.
    void forcePause() override;
    void forceResume() override;

protected:
    LuMusicControl() = default;
    ~LuMusicControl() override = default;
};
