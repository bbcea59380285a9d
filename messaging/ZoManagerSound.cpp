// ZoManagerSound: the switches, the volumes and the rule handling.
// Depends on: core/ZoGameSettingT.h, messaging/ZoMessageDispatch.h, the engine's audio engine.
#include "messaging/ZoManagerSound.h"

#include "core/ZoGameSettingT.h"
#include "engine/sdl/AudioEngine.h"
#include "messaging/ZoMessageDispatch.h"

namespace {
// Two jobs share this object: setters that store the sound and music switches in the game settings
// and announce changes, and a handler that turns messages into play and stop requests. The two
// meet through messages 20 and 21, which the setters post and the handler answers by reading the
// switches back. Volumes bypass all this and go straight to the engine's audio.
constexpr int kSoundChanged = 20;
constexpr int kMusicChanged = 21;

bool allows(const SZoSwitchSound& rule, SZoMessageInfo& info, bool play) {
    return !rule.filter || rule.filter(info, play);
}
} // namespace

ZoManagerSound* ZoManagerSound::shareSound() {
    static ZoManagerSound* const instance = new ZoManagerSound();
    return instance;
}

bool ZoManagerSound::getSoundEnable() const { return ZoGameSetting::shareSetting()->getSound(); }

void ZoManagerSound::setSuondEnable(bool enable) {
    ZoGameSetting* settings = ZoGameSetting::shareSetting();
    if (settings->getSound() == enable) return;
    // Stored before the post, so whoever handles message 20 reads the new state.
    settings->setSound(enable);
    ZoMessageDispatch::shareDispatch()->postMessage(kSoundChanged, nullptr, nullptr);
}

bool ZoManagerSound::getMusicEnable() const { return ZoGameSetting::shareSetting()->getMusic(); }

void ZoManagerSound::setMusicEnable(bool enable) {
    ZoGameSetting* settings = ZoGameSetting::shareSetting();
    if (settings->getMusic() == enable) return;
    settings->setMusic(enable);
    ZoMessageDispatch::shareDispatch()->postMessage(kMusicChanged, nullptr, nullptr);
}

void ZoManagerSound::setMusicVolume(float volume) { eng::AudioEngine::getInstance()->setBackgroundMusicVolume(volume); }

float ZoManagerSound::getMusicVolume() const { return eng::AudioEngine::getInstance()->getBackgroundMusicVolume(); }

void ZoManagerSound::setSoundVolume(float volume) { eng::AudioEngine::getInstance()->setEffectsVolume(volume); }

float ZoManagerSound::getSoundVolume() const { return eng::AudioEngine::getInstance()->getEffectsVolume(); }

bool ZoManagerSound::isBackgroundMusicPlaying() const {
    return eng::AudioEngine::getInstance()->isBackgroundMusicPlaying();
}

int ZoManagerSound::onZoMessageProcess(SZoMessageInfo& info) {
    // An empty table switches off the whole handler, including its answers to 20 and 21.
    if (m_rules.empty()) return 0;
    if (info.messageId == kSoundChanged && !getSoundEnable()) onStopAllSound();
    if (info.messageId == kMusicChanged) {
        if (getMusicEnable())
            onPlayCurrentMusic();
        else
            onStopCurrentMusic();
    }
    // NOTE: a filter may change the table; walk by index over a copy of each rule.
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const SZoSwitchSound rule = m_rules[i];
        const int index = static_cast<int>(i);
        for (int id : rule.stopMessages) {
            // Only the rule that is current may stop the music, so a stop message of another rule
            // leaves it running.
            if (id != info.messageId || !rule.enabled || !getMusicEnable() || m_nCurrentMusicRule != index) continue;
            if (allows(rule, info, false)) onStopCurrentMusic();
        }
        for (int id : rule.playMessages) {
            if (id != info.messageId || !rule.enabled) continue;
            const bool wasCurrent = m_nCurrentMusicRule == index;
            // The rule becomes current even while music is off or its filter refuses, so a later
            // message 21 with music on asks for play with this rule as the current one. If rule 0
            // is current and playing, a play message of rule 1 asks for a start at once, while
            // repeating it during playback asks for nothing.
            m_nCurrentMusicRule = index;
            if (getMusicEnable() && (!wasCurrent || !isBackgroundMusicPlaying()) && allows(rule, info, true))
                onPlayCurrentMusic();
        }
    }
    return 0;
}
