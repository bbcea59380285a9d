// ZoSceneNavigator: moves between full screens (scenes) and overlay layers, keeps the
// history for going back, applies the requests' transitions and runs a screen's phased
// loading behind its loading scene. The first switch is also the framework's application
// start: it loads the game settings and sends message 17.
// Depends on: messaging/SZoSwitchSceneInfo.h, messaging/ZwTrackLayerInterface.h,
// messaging/ZoPhaseLoad.h, messaging/ZoMessageDispatch.h; core/ZoSystem.h,
// core/ZoGlobalFun.h, core/ZoGameSettingT.h; the engine's Director and Scene.
//
// NOTE: a request is read during the call only; the history keeps copies of its fields.
// NOTE: while a screen's phases run, the history does not know it yet: its entry is
// pushed when the phases are done. Requests and backs made meanwhile are held until then.
#pragma once

#include "engine/core/Ref.h"
#include "messaging/SZoSwitchSceneInfo.h"

class ZoPhaseLoad;

#include <cstddef>
#include <functional>
#include <list>

class ZoSceneNavigator {
public:
    // A reference held for as long as the holder lives, copies included.
    class SRefHold {
    public:
        SRefHold() = default;
        explicit SRefHold(eng::Ref* ref) : m_ref(ref) { if (m_ref) m_ref->retain(); }
        SRefHold(const SRefHold& other) : SRefHold(other.m_ref) {}
        SRefHold& operator=(const SRefHold& other) {
            eng::safeAssign(m_ref, other.m_ref);
            return *this;
        }
        ~SRefHold() { if (m_ref) m_ref->release(); }

    private:
        eng::Ref* m_ref = nullptr;
    };

    // One history entry. The scene and layer pointers are not owned: the engine's scene
    // stack holds the scenes, and a scene that was replaced is made again when it is
    // returned to. An overlay entry holds a reference on its layer, when the layer is an
    // engine object, so going back several entries at once never closes a freed overlay.
    struct SNavigateSceneInfo {
        eng::Scene* scene = nullptr;
        ZwTrackLayerInterface* trackLayer = nullptr;
        int type = SZoSwitchSceneInfo::kReplace;
        SZoSwitchSceneInfo::Transition transitionIn;
        SZoSwitchSceneInfo::Transition transitionBack;
        SZoSwitchSceneInfo::CreateScene createScene;
        SZoSwitchSceneInfo::CreateLayer createLayer;
        ZwTrackLayerInterface* currentTrackLayer = nullptr; // current while this entry is on top
        SRefHold overlayHold;
    };

    static constexpr float kTransitionDuration = 0.3f;

    // Type 0 replaces the running scene, 1 pushes a scene, 2 opens an overlay over the
    // current layer. A request without the creator its type needs, or whose creator makes
    // nothing, is refused with a log line.
    static void switchScene(SZoSwitchSceneInfo* info);
    // Goes back `count` entries, undoing each (a push pops its scene, an overlay closes, a
    // replace makes the screen below again), so the screen shown is the one the history
    // names; a count the history cannot satisfy is ignored.
    static void back(int count);
    // The current track layer of the newest entry; null before the first screen is shown.
    static ZwTrackLayerInterface* getCurrentScene();
    // Keeps only the newest entry.
    static void resetStack();

    // Entries of the history (0 before the first switch).
    static std::size_t getHistorySize() { return _pNavigatorStack ? _pNavigatorStack->size() : 0; }
    // The history, newest first; null before the first switch.
    static const std::list<SNavigateSceneInfo>* getHistory() { return _pNavigatorStack; }

private:
    // How a loading scene is put on screen while the phases run.
    enum class ELoadingShow { kRunOrReplace, kReplace, kPush };

    static void startFramework(const SZoSwitchSceneInfo& request);
    static void switchSceneOrPush(const SZoSwitchSceneInfo& request);
    static void openOverlay(const SZoSwitchSceneInfo& request);
    // The loading scene to show while the layer's phases run; null without phases.
    static eng::Scene* phaseLoadingScene(ZwTrackLayerInterface* layer);
    // Runs `show` at once, or when the layer's phases are done, with the loading scene on
    // screen meanwhile.
    static void loadThen(ZwTrackLayerInterface* layer, ELoadingShow how, const std::function<void()>& show);
    static SNavigateSceneInfo makeEntry(const SZoSwitchSceneInfo& request);
    // While a screen's phases run, later requests are held and then carried out in order.
    static bool isLoading();
    static void holdRequest(std::function<void()> request);
    static void startLoading(ZoPhaseLoad* loader, const std::function<void()>& show);
    static void runHeldRequests();

    static std::list<SNavigateSceneInfo>* _pNavigatorStack;
};
