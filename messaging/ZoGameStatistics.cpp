// ZoGameStatistics: scene stays, message counts and the level events.
// Depends on: messaging/ZoServiceHost.h.
#include "messaging/ZoGameStatistics.h"

#include "messaging/ZoSceneIdInterface.h"
#include "messaging/ZoServiceHost.h"

#include <ctime>

// Turns the message stream into usage figures. Scene enter and leave messages, together with
// background and foreground, open and close timed stays kept per scene id. Level results work in
// two steps: a result message only stores its value, and message 1039 later sends it to the host's
// analytics with the features used. That happens only after staGamePlayLevel or staGamePlayType
// has put a level in play, so one of them has to run first. The message handler returns 0 on every
// path.
ZoGameStatistics* ZoGameStatistics::shareStat() {
    static ZoGameStatistics* const instance = new ZoGameStatistics();
    return instance;
}

long long ZoGameStatistics::systemSeconds() { return static_cast<long long>(std::time(nullptr)); }

void ZoGameStatistics::setClock(Clock clock) { m_clock = clock ? clock : &systemSeconds; }

void ZoGameStatistics::staMessage(unsigned id) {
    if (id == 0) return;
    m_messageCounts.emplace(id, 0u); // keeps the count of a known id
}

// Uses find rather than operator[], because an id's presence in the map is what registers it for
// counting; a plain query must not start that.
unsigned ZoGameStatistics::getMessageCount(unsigned id) {
    const auto it = m_messageCounts.find(id);
    return it == m_messageCounts.end() ? 0u : it->second;
}

int ZoGameStatistics::getSceneCount(int sceneId) const {
    const auto it = m_scenes.find(sceneId);
    return it == m_scenes.end() ? 0 : it->second.visits;
}

float ZoGameStatistics::getSceneTime(int sceneId) const {
    const auto it = m_scenes.find(sceneId);
    return it == m_scenes.end() ? 0.0f : static_cast<float>(it->second.totalSeconds);
}

int ZoGameStatistics::getAppTotalTime() const {
    long long total = 0;
    for (const auto& entry : m_scenes)
        total += entry.second.totalSeconds;
    // NOTE: the running stay is counted from the current scene's own entry time, which a
    // background ends and a foreground starts again, so no stretch is counted twice.
    const auto current = m_scenes.find(m_nCurrentScene);
    // Closed stays of 30 and 12 seconds plus a current scene entered at 1000 with the clock at
    // 1005 give 47. An entry time of 0 adds nothing, which covers a current scene already left or
    // in the background.
    if (m_nCurrentScene > 0 && current != m_scenes.end() && current->second.entryTime > 0)
        total += now() - current->second.entryTime;
    return static_cast<int>(total);
}

// The host call takes the two numbers in the opposite order to this method. Playing by type leaves
// the stored level numbers as they are.
void ZoGameStatistics::staGamePlayLevel(int first, int second) {
    m_nFirstLevel = first;
    m_nSecondLevel = second;
    ZoServiceHost::calls().logEventLevelPlayByLevel(second, first);
    m_bLevelInPlay = true;
}

void ZoGameStatistics::staGamePlayType(const ZoString& gameType) {
    ZoServiceHost::calls().logEventLevelPlayByGameType(gameType);
    m_bLevelInPlay = true;
}

// On false both output arguments stay untouched. Ending a level resets the pair to -1, so this
// answers false until the next staGamePlayLevel with positive numbers.
bool ZoGameStatistics::getCurrentGamePlayLevel(int& first, int& second) {
    if (m_nFirstLevel <= 0 || m_nSecondLevel <= 0) return false;
    first = m_nFirstLevel;
    second = m_nSecondLevel;
    return true;
}

void ZoGameStatistics::staGamePlayFeature(const ZoString& name) {
    if (m_bLevelInPlay) ++m_features[name];
}

void ZoGameStatistics::enterScene(int sceneId) {
    m_nCurrentScene = sceneId;
    // operator[] creates a zeroed record on the first visit, so no separate registration of scenes
    // is needed.
    _tagSSceneStatInfo& scene = m_scenes[sceneId];
    ++scene.visits;
    scene.entryTime = now();
}

void ZoGameStatistics::closeStay(_tagSSceneStatInfo& scene) {
    // A scene that is not entered (left twice, or left while in the background) has no
    // stay to add; adding "now - 0" would count the whole epoch.
    if (scene.entryTime > 0) scene.totalSeconds += static_cast<int>(now() - scene.entryTime);
    // Clearing the entry time makes a repeated close harmless: entered at 100 and closed at 130
    // adds 30, and a second close at 150 adds nothing.
    scene.entryTime = 0;
}

void ZoGameStatistics::endLevel() {
    // Without a stored result the level stays in play and its features are kept, so a later 1039
    // that follows a result can still report them.
    if (!m_bLevelInPlay || m_nLevelResult <= kLevelNone) return;
    const SZoServiceHostCalls& host = ZoServiceHost::calls();
    for (const auto& feature : m_features)
        host.logEventProductUsed(feature.first, feature.second);
    // Emptied once sent, so the next level's feature counts start from zero.
    m_features.clear();
    host.logEventLevelEnd(m_nLevelResult);
    m_bLevelInPlay = false;
    m_nLevelResult = kLevelNone;
    m_nFirstLevel = -1;
    m_nSecondLevel = -1;
}

int ZoGameStatistics::onZoMessageProcess(SZoMessageInfo& info) {
    if (!m_messageCounts.empty()) {
        const auto counted = m_messageCounts.find(static_cast<unsigned>(info.messageId));
        if (counted != m_messageCounts.end()) ++counted->second;
    }
    const auto* scene = static_cast<const ZoSceneIdInterface*>(info.param1);
    switch (info.messageId) {
    case 12:
        if (scene) enterScene(scene->getSceneId());
        break;
    case 14:
        if (scene) closeStay(m_scenes[scene->getSceneId()]);
        break;
    case 18:
        // Restarts the timing without touching the visit count: returning to the foreground is not
        // a new visit.
        if (m_nCurrentScene > 0) m_scenes[m_nCurrentScene].entryTime = now();
        break;
    case 19:
        if (m_nCurrentScene > 0) closeStay(m_scenes[m_nCurrentScene]);
        break;
    case 1025:
        m_features.clear();
        break;
    case 1038:
        m_nLevelResult = kLevelNone;
        break;
    case 1041:
        m_nLevelResult = kLevelPaused;
        break;
    case 1045:
        m_nLevelResult = kLevelFailed;
        break;
    case 1049:
        m_nLevelResult = kLevelCompleted;
        break;
    case 1039:
        endLevel();
        break;
    default:
        break;
    }
    return 0;
}
