// ZoManagerSound: the framework's sound and music switchboard. It keeps the sound and
// music switches of the game settings, forwards volumes to the engine's audio, and can
// start and stop the current music on chosen messages, following a table of rules. Its
// play and stop operations do nothing in this program (the game's own controls play the
// sounds), and it reacts to messages only where a module registers it with the dispatch.
// Depends on: messaging/ZoMessageDispatchListener.h, messaging/SZoSwitchSound.h,
// core/ZoGameSettingT.h, core/ZoString.h, the engine's audio engine.
#pragma once

#include "core/ZoString.h"
#include "messaging/SZoSwitchSound.h"
#include "messaging/ZoMessageDispatchListener.h"

#include <vector>

class ZoManagerSound : public ZoMessageDispatchListener {
public:
    static ZoManagerSound* shareSound();

    ZoManagerSound() = default;

    // The switches of the game settings. A change posts 20 (sound) or 21 (music); setting
    // the value it already has posts nothing. Saving is the settings' owner's business.
    bool getSoundEnable() const;
    void setSuondEnable(bool enable);
    bool getMusicEnable() const;
    void setMusicEnable(bool enable);

    // The engine audio's volumes.
    void setMusicVolume(float volume);
    float getMusicVolume() const;
    void setSoundVolume(float volume);
    float getSoundVolume() const;

    // No effect in this program.
    void playCurrentMusic() {}
    void stopCurrentMusic() {}
    void stopAllSound() {}
    void pauseBackgroundMusic() {}
    void resumeBackgroundMusic() {}
    void playSound(int id) { (void)id; }
    void playSound(const ZoString& file, bool loop) { (void)file, (void)loop; }
    void pauseSound(int id) { (void)id; }
    void resumeSound(int id) { (void)id; }
    void pauseAllSound() {}
    void resumeAllSound() {}
    void preloadSoundData() {}

    // The rules are walked in the order they were added.
    void addSwitchSound(const SZoSwitchSound& rule) { m_rules.push_back(rule); }
    void clearSwitchSound() { m_rules.clear(); }
    const std::vector<SZoSwitchSound>& getSwitchSound() const { return m_rules; }
    // Index of the rule whose music is current; -1 before any.
    int getCurrentMusicRule() const { return m_nCurrentMusicRule; }

    // With rules present: 20 stops all sound while sound is off, 21 plays or stops the
    // current music, and each rule's play and stop messages act on the current music.
    int onZoMessageProcess(SZoMessageInfo& info) override;

protected:
    // What the rule handling asks for; the no-effect operations above by default.
    virtual void onPlayCurrentMusic() { playCurrentMusic(); }
    virtual void onStopCurrentMusic() { stopCurrentMusic(); }
    virtual void onStopAllSound() { stopAllSound(); }
    virtual bool isBackgroundMusicPlaying() const;

private:
    int m_nCurrentMusicRule = -1;
    std::vector<SZoSwitchSound> m_rules;
};
