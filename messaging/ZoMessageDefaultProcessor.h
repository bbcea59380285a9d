// ZoMessageDefaultProcessor: the last stop of every message that no listener stopped. It
// holds the framework's standard reactions: pausing and resuming the engine and its audio
// with the application's background and foreground, saving the game settings, the version
// log, the phase loader, the rating counter and review page, and the button codes.
// Depends on: messaging/SZoMessageInfo.h; core/ZoGameSettingT.h, core/ZoSystem.h; the
// engine's Director, audio engine and surface; platform/ZoOSInterface.h.
//
// NOTE: the reactions that reach the scene navigator, the phase loader, the game centre and
// the sound manager go through hooks that those classes register (hooks()); a reaction whose
// hook is missing writes one log line and does nothing else.
#pragma once

#include "messaging/SZoMessageInfo.h"

class ZoMessageDefaultProcessor {
public:
    struct SHooks {
        void (*switchScene)(unsigned code, void* switchSceneRecord) = nullptr; // button codes 2 to 12
        void (*back)(int count) = nullptr;                                     // button code 21
        void (*reportLeadboardScore)(bool open) = nullptr;                     // button code 22
        void (*reportAchievementScore)(bool open) = nullptr;                   // button code 23
        void (*playCurrentMusic)() = nullptr;                                  // message 18
        void (*nextPhase)(void* phaseLoad) = nullptr;                          // message 50
    };
    // Process-wide: the processor lives inside the one dispatch. Set once at start-up.
    static SHooks& hooks();

    void processMessage(SZoMessageInfo& info);
    void processButtonMessage(unsigned code, SZoMessageInfo& info);

    // Messages that reached the default processing, and the id of the latest one.
    unsigned getProcessedCount() const { return m_nProcessed; }
    int getLastMessageId() const { return m_nLastMessageId; }

private:
    unsigned m_nProcessed = 0;
    int m_nLastMessageId = 0;
};
