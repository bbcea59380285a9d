// Connects the framework's services to the two places below them that reach them by hooks:
// the default message processing (scene switches, going back, the game centre's reports,
// the current music, the phase loader) and the framework start-up (the ads and sound
// managers are made with it). Runs when the library loads.
// Depends on: ZoMessageDefaultProcessor, core/ZoSystem.h, the navigator, the phase loader
// and the managers.
#include "core/ZoSystem.h"
#include "engine/core/Log.h"
#include "messaging/ZoGameCenter.h"
#include "messaging/ZoManagerAds.h"
#include "messaging/ZoManagerSound.h"
#include "messaging/ZoMessageDefaultProcessor.h"
#include "messaging/ZoPhaseLoad.h"
#include "messaging/ZoSceneNavigator.h"

namespace {
void switchScene(unsigned, void* record) { ZoSceneNavigator::switchScene(static_cast<SZoSwitchSceneInfo*>(record)); }
void back(int count) { ZoSceneNavigator::back(count); }
void reportLeaderboards(bool open) { ZoGameCenter::shareGameCenter()->reportLeadboardScore(open); }
void reportAchievements(bool open) { ZoGameCenter::shareGameCenter()->reportAchievementScore(open); }
void playCurrentMusic() { ZoManagerSound::shareSound()->playCurrentMusic(); }

void nextPhase(void* loader) {
    if (!loader) {
        ENG_WARN("ZoPhaseLoad", "load phase finished without its loader");
        return;
    }
    static_cast<ZoPhaseLoad*>(loader)->nextPhase();
}

void createManagers() {
    ZoManagerAds::shareAds();
    ZoManagerSound::shareSound();
}

bool install() {
    ZoMessageDefaultProcessor::SHooks& hooks = ZoMessageDefaultProcessor::hooks();
    hooks.switchScene = &switchScene;
    hooks.back = &back;
    hooks.reportLeadboardScore = &reportLeaderboards;
    hooks.reportAchievementScore = &reportAchievements;
    hooks.playCurrentMusic = &playCurrentMusic;
    hooks.nextPhase = &nextPhase;
    return ZoSystem::addStartupHook(ZoSystem::kStartupSingletons, &createManagers);
}

[[maybe_unused]] const bool gInstalled = install();
} // namespace
