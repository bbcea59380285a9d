// ZoGameStatistics: counts scene visits and time and chosen messages, and reports level
// plays, level ends and the features used during a level as analytics events. Everything
// lives in memory only. It reacts to messages only where a module registers it with the
// message dispatch.
// Depends on: messaging/ZoMessageDispatchListener.h, messaging/ZoSceneIdInterface.h,
// messaging/ZoServiceHost.h (the analytics calls), core/ZoString.h.
//
// NOTE: messages 12 and 14 carry a ZoSceneIdInterface* as their first argument; a null
// one is ignored.
#pragma once

#include "core/ZoString.h"
#include "messaging/ZoMessageDispatchListener.h"

#include <map>

class ZoGameStatistics : public ZoMessageDispatchListener {
public:
    // Seconds of the system clock; replaceable so a test can drive the time.
    using Clock = long long (*)();

    static ZoGameStatistics* shareStat();

    ZoGameStatistics() = default;

    // Registers a message id for counting; id 0 and ids already registered are ignored.
    void staMessage(unsigned id);
    // 0 for id 0 and for ids not registered.
    unsigned getMessageCount(unsigned id);

    int getSceneCount(int sceneId) const;
    float getSceneTime(int sceneId) const;
    // Every scene's seconds, counting the current scene's stay up to now.
    int getAppTotalTime() const;

    void staGamePlayLevel(int first, int second);
    void staGamePlayType(const ZoString& gameType);
    // True, with both numbers, when both stored level numbers are above 0.
    bool getCurrentGamePlayLevel(int& first, int& second);
    // Counts one use of the feature while a level is in play.
    void staGamePlayFeature(const ZoString& name);

    int onZoMessageProcess(SZoMessageInfo& info) override;

    // Null restores the system clock.
    void setClock(Clock clock);

    // Level results of messages 1041, 1045 and 1049.
    enum ELevelResult : int { kLevelNone = 0, kLevelFailed = 1, kLevelCompleted = 2, kLevelPaused = 3 };

private:
    struct _tagSSceneStatInfo {
        int visits = 0;
        int totalSeconds = 0;
        long long entryTime = 0; // 0 while the scene is not entered
    };

    long long now() const { return m_clock(); }
    static long long systemSeconds();
    void enterScene(int sceneId);
    // Adds the stay since the entry time, when the scene is entered, and ends the stay.
    void closeStay(_tagSSceneStatInfo& scene);
    void endLevel();

    std::map<int, _tagSSceneStatInfo> m_scenes;
    int m_nCurrentScene = 0;
    std::map<unsigned, unsigned> m_messageCounts;
    std::map<ZoString, int> m_features;
    int m_nLevelResult = kLevelNone;
    bool m_bLevelInPlay = false;
    int m_nSecondLevel = -1;
    int m_nFirstLevel = -1;
    Clock m_clock = &systemSeconds;
};
