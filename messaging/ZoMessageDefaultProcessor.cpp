// ZoMessageDefaultProcessor: the reactions by message id and button code.
// Depends on: core/ZoGameSettingT.h, core/ZoSystem.h, messaging/ZoMessageDispatch.h; the
// engine's Director, AudioEngine and Surface; platform/ZoOSInterface.h.
#include "messaging/ZoMessageDefaultProcessor.h"

#include "core/ZoGameSettingT.h"
#include "core/ZoSystem.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/sdl/AudioEngine.h"
#include "engine/sdl/Surface.h"
#include "platform/ZoOSInterface.h"
#include "messaging/EZoMessageId.h"
#include "messaging/ZoMessageDispatch.h"

#include <cstdint>

namespace {
const char* kTag = "ZoMessageDefaultProcessor";
// The tag of the framework's rating prompt; its second button opens the review page.
constexpr intptr_t kRatingPromptTag = 0x10000000;

// Numbers are not padded: 2, 0 and 5 give "2.0.5".
ZoString versionText(const SZoVersion& v) { return ZoString(0, "%d.%d.%d", v.major, v.minor, v.patch); }

// Queued, not sent: a post made during a pump goes into the other queue and is delivered by a
// later pump, after the current reaction has returned.
void post(int id) { ZoMessageDispatch::shareDispatch()->postMessage(id, nullptr, nullptr); }

// NOTE: the engine's pause is its stopped animation (no timers, actions or drawing), so
// stopping the animation also pauses the engine, and starting it resumes the engine.
void enterBackground() {
    ZoGameSetting* settings = ZoGameSetting::shareSetting();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    eng::Director::getInstance()->stopAnimation();
    // Only what is switched on gets paused; enterForeground tests the same two switches before it
    // resumes anything.
    if (settings->getMusic()) audio->pauseBackgroundMusic();
    if (settings->getSound()) audio->pauseAllEffects();
    settings->save();
}

void enterForeground() {
    ZoGameSetting* settings = ZoGameSetting::shareSetting();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    eng::Director::getInstance()->startAnimation();
    if (settings->getSound()) audio->resumeAllEffects();
    if (settings->getMusic()) {
        audio->resumeBackgroundMusic();
        // The hook comes on top of the resume above, so without it the engine's background music
        // has still been resumed.
        if (auto play = ZoMessageDefaultProcessor::hooks().playCurrentMusic)
            play();
        else
            ENG_WARN(kTag, "foreground: no sound manager to play its current music");
    }
}

void logVersions() {
    // The casts are needed because %s takes a plain pointer from a variable argument list. The
    // temporary strings live until the end of the statement, so the pointers stay valid during the
    // call.
    ZoSystem::log("app name: %s", static_cast<const char*>(ZoSystem::getProductName()));
    ZoSystem::log("app version: %s", static_cast<const char*>(versionText(ZoSystem::getAppVersion())));
    ZoSystem::log("OS version: %s", static_cast<const char*>(versionText(ZoSystem::getOSVersion())));
}

void quitEngine() {
    if (eng::Surface* surface = eng::Director::getInstance()->getSurface())
        surface->requestQuit();
    else
        ENG_WARN(kTag, "quit: no drawing surface is running");
}
} // namespace

ZoMessageDefaultProcessor::SHooks& ZoMessageDefaultProcessor::hooks() {
    // Built on the first call with every hook null, so a class may register its hook at any point
    // of start-up.
    static SHooks s_hooks;
    return s_hooks;
}

// The dispatch calls this after its listeners, inside the same guarded delivery: an exception
// thrown by a reaction is logged there and the pump goes on.
void ZoMessageDefaultProcessor::processMessage(SZoMessageInfo& info) {
    // Counted before the switch, so ids without a reaction and button messages without a record
    // count too.
    ++m_nProcessed;
    m_nLastMessageId = info.messageId;
    switch (info.messageId) {
    case kZoMsgButtonAction:
        // A record must span at least two 32-bit words: one that starts with 5, 14 yields code 14
        // and toggles the sound.
        if (!info.param1) {
            ENG_WARN(kTag, "button message without its record");
            return;
        }
        // The code is the second 32-bit word of the record.
        processButtonMessage(static_cast<unsigned>(static_cast<const int32_t*>(info.param1)[1]), info);
        return;
    case kZoMsgGameSettingsLoaded: logVersions(); return;
    case kZoMsgEnterForeground: enterForeground(); return;
    case kZoMsgEnterBackground: enterBackground(); return;
    case kZoMsgMessageBoxAnswered:
        // Both parameters carry plain integers in pointer form here, so they must not be
        // dereferenced; index 1 is the second button.
        if (reinterpret_cast<intptr_t>(info.param2) == kRatingPromptTag && reinterpret_cast<intptr_t>(info.param1) == 1)
            zosNavigateUserReview();
        return;
    case kZoMsgRatingPromptCounted: {
        ZoGameSetting* settings = ZoGameSetting::shareSetting();
        settings->setRatingPromptCount(settings->getRatingPromptCount() + 1);
        return;
    }
    case kZoMsgLoadPhaseFinished:
        // For a posted message with a release function, the pump releases param1 once this
        // returns, so the hook must not keep the pointer.
        if (auto next = hooks().nextPhase)
            next(info.param1);
        else
            ENG_WARN(kTag, "load phase finished: no phase loader");
        return;
    case kZoMsgSaveRequest1046:
    case kZoMsgSaveRequest1050:
        // Although posted first, the follow-up waits in the queue, so its listeners run after the
        // save below; sending it directly would reverse that.
        post(kZoMsgSaveFollowUp);
        ZoGameSetting::shareSetting()->save();
        return;
    default: return;
    }
}

void ZoMessageDefaultProcessor::processButtonMessage(unsigned code, SZoMessageInfo& info) {
    ZoGameSetting* settings = ZoGameSetting::shareSetting();
    const SHooks& h = hooks();
    switch (code) {
    case 14:
        // The switch changes before the post, so listeners of the message read the new value.
        settings->setSound(!settings->getSound());
        post(kZoMsgSoundSettingChanged);
        return;
    case 15:
        settings->setMusic(!settings->getMusic());
        post(kZoMsgMusicSettingToggled);
        return;
    case 16: settings->setThirdSwitch(!settings->getThirdSwitch()); return;
    case 17:
        // The reset is saved at once, while codes 14 to 16 call no save here and rely on a later
        // one, such as on entering the background.
        settings->resetValues();
        settings->save();
        return;
    case 19: post(kZoMsgButtonCode19); return;
    case 21:
        if (h.back)
            h.back(1);
        else
            ENG_WARN(kTag, "button code 21: no scene navigator");
        return;
    case 22:
    case 23: {
        // Without a connection neither report hook is called, and no line is logged here.
        if (!zosIsInternetAvailable(true)) return;
        auto report = code == 22 ? h.reportLeadboardScore : h.reportAchievementScore;
        if (report)
            report(true);
        else
            ENG_WARN(kTag, "button code %u: no game centre", code);
        return;
    }
    case 1023: quitEngine(); return;
    default:
        // Both ends belong to the range. Codes such as 13, 18 and 20 match nothing and are dropped
        // silently.
        if (code >= 2 && code <= 12) {
            if (h.switchScene)
                h.switchScene(code, info.param2);
            else
                ENG_WARN(kTag, "button code %u: no scene navigator", code);
        }
        return;
    }
}
