// ZoSceneNavigator: the framework start, the three kinds of switch, going back, and the
// phased loading around them.
// Depends on: core/ZoSystem.h, core/ZoGlobalFun.h, core/ZoGameSettingT.h,
// messaging/ZoPhaseLoad.h, messaging/ZoMessageDispatch.h; the engine's Director and Scene.
#include "messaging/ZoSceneNavigator.h"

#include "core/ZoGameSettingT.h"
#include "core/ZoGlobalFun.h"
#include "core/ZoSystem.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "messaging/ZoMessageDispatch.h"
#include "messaging/ZoPhaseLoad.h"

#include <deque>
#include <utility>
#include <vector>

// Keeps the history of shown screens and overlays, newest at the front, and turns switch requests
// into calls on the engine's Director. The pointer is null until the first request, which loads
// the settings, creates the list and shows the first screen; later requests replace, push or
// overlay. Each of them makes its layer first and hands the showing to a callback that runs at
// once, or after the layer's loading phases, and only that callback adds the entry. Going back
// shortens the list first, then pops a scene, closes an overlay or makes an earlier screen again.
std::list<ZoSceneNavigator::SNavigateSceneInfo>* ZoSceneNavigator::_pNavigatorStack = nullptr;

namespace {
const char* kTag = "ZoSceneNavigator";
constexpr int kGameSettingsLoaded = 17;

eng::Director* director() { return eng::Director::getInstance(); }

// A screen's phases are running; requests made meanwhile wait in the held list.
bool g_loading = false;
std::deque<std::function<void()>>& heldRequests() {
    static std::deque<std::function<void()>> held;
    return held;
}

void runOrReplace(eng::Scene* scene) {
    if (director()->getRunningScene())
        director()->replaceScene(scene);
    else
        director()->runWithScene(scene);
}

// Makes the scene and its layer; false (with a log line) when the creator made no scene.
bool createScreen(const SZoSwitchSceneInfo::CreateScene& create, std::pair<eng::Scene*, ZwTrackLayerInterface*>& out) {
    // Cleared first, so that a creator that writes nothing is seen as a failure. A scene without a
    // layer fails as well.
    out = {nullptr, nullptr};
    create(out);
    if (out.first && out.second) return true;
    ENG_WARN(kTag, "createScene made no scene or no track layer; the switch is dropped");
    return false;
}
} // namespace

// Copies the creators and transitions, because back may need them long after the request is gone.
// The scene and layer fields are left to the caller, which fills them once they exist.
ZoSceneNavigator::SNavigateSceneInfo ZoSceneNavigator::makeEntry(const SZoSwitchSceneInfo& request) {
    SNavigateSceneInfo entry;
    entry.type = request.type;
    entry.transitionIn = request.transitionIn;
    entry.transitionBack = request.transitionBack;
    entry.createScene = request.createScene;
    entry.createLayer = request.createLayer;
    return entry;
}

// Must agree with loadThen, which shows a loading scene only for a layer that has a loader; the
// callers choose between push, replace and pop by this answer.
eng::Scene* ZoSceneNavigator::phaseLoadingScene(ZwTrackLayerInterface* layer) {
    return layer->getPhaseLoad() ? layer->getLoadingScene() : nullptr;
}

void ZoSceneNavigator::loadThen(ZwTrackLayerInterface* layer, ELoadingShow how, const std::function<void()>& show) {
    ZoPhaseLoad* loader = layer->getPhaseLoad();
    if (!loader) {
        show();
        return;
    }
    if (eng::Scene* loading = layer->getLoadingScene()) {
        switch (how) {
        case ELoadingShow::kRunOrReplace: runOrReplace(loading); break;
        case ELoadingShow::kReplace: director()->replaceScene(loading); break;
        case ELoadingShow::kPush: director()->pushScene(loading); break;
        }
    }
    startLoading(loader, show);
}

// NOTE: requests made while a screen's phases run are held and carried out, in order, when
// they end: a push or a pop meanwhile would land on the loading scene, which the end then
// takes away by its place on the engine's stack.
bool ZoSceneNavigator::isLoading() { return g_loading; }

void ZoSceneNavigator::holdRequest(std::function<void()> request) { heldRequests().push_back(std::move(request)); }

void ZoSceneNavigator::startLoading(ZoPhaseLoad* loader, const std::function<void()>& show) {
    g_loading = true;
    auto done = [show] {
        g_loading = false;
        show();
        runHeldRequests();
        return 0;
    };
    // A loader that is still running refuses (with a line): the screen is shown without its
    // phases rather than waiting behind its loading scene.
    if (!loader->execute(done)) done();
}

void ZoSceneNavigator::runHeldRequests() {
    std::deque<std::function<void()>>& held = heldRequests();
    while (!g_loading && !held.empty()) {
        std::function<void()> next = std::move(held.front());
        held.pop_front();
        next();
    }
}

void ZoSceneNavigator::switchScene(SZoSwitchSceneInfo* info) {
    if (!info) {
        ENG_WARN(kTag, "switchScene without a request");
        return;
    }
    const bool overlay = _pNavigatorStack && info->type == SZoSwitchSceneInfo::kOverlay;
    if (overlay ? !info->createLayer : !info->createScene) {
        ENG_WARN(kTag, "switchScene: a request of type %d without its %s is refused", info->type,
                 overlay ? "createLayer" : "createScene");
        return;
    }
    if (!_pNavigatorStack) {
        startFramework(*info);
        return;
    }
    if (isLoading()) {
        const SZoSwitchSceneInfo request = *info;
        holdRequest([request] {
            SZoSwitchSceneInfo copy = request;
            switchScene(&copy);
        });
        return;
    }
    switch (info->type) {
    case SZoSwitchSceneInfo::kReplace:
    case SZoSwitchSceneInfo::kPush: switchSceneOrPush(*info); return;
    case SZoSwitchSceneInfo::kOverlay: openOverlay(*info); return;
    default: ENG_WARN(kTag, "switchScene: unknown type %d", info->type); return;
    }
}

void ZoSceneNavigator::startFramework(const SZoSwitchSceneInfo& request) {
    ZoSystem::getPreviousAppVersion();
    ZoGameSetting::shareSetting()->load(false);
    ZoMessageDispatch::shareDispatch()->sendMessage(kGameSettingsLoaded, nullptr, nullptr);
    ZoSystem::adapterScreenResolution(true);
    _pNavigatorStack = new std::list<SNavigateSceneInfo>();

    std::pair<eng::Scene*, ZwTrackLayerInterface*> screen;
    if (!createScreen(request.createScene, screen)) return;
    eng::Scene* scene = screen.first;
    ZwTrackLayerInterface* layer = screen.second;

    eng::Scene* loading = layer->getLoadingScene();
    if (loading) runOrReplace(loading);
    SNavigateSceneInfo entry = makeEntry(request);
    entry.type = SZoSwitchSceneInfo::kReplace;
    entry.scene = scene;
    entry.trackLayer = layer;
    entry.currentTrackLayer = layer;

    scene->retain();
    auto show = [scene, layer, entry] {
        runOrReplace(scene);
        _pNavigatorStack->push_front(entry);
        ZoGlobalFun::setCurrentTrackLayer(layer);
        scene->release();
    };
    if (ZoPhaseLoad* loader = layer->getPhaseLoad())
        startLoading(loader, show);
    else
        show();
}

void ZoSceneNavigator::switchSceneOrPush(const SZoSwitchSceneInfo& request) {
    std::pair<eng::Scene*, ZwTrackLayerInterface*> screen;
    if (!createScreen(request.createScene, screen)) return;
    eng::Scene* scene = screen.first;
    ZwTrackLayerInterface* layer = screen.second;
    scene->retain();

    // The entry joins the list for a replace as well as for a push. After A is replaced by B the
    // list is B, A: the scene of A has left the director, but its entry keeps the createScene with
    // which back makes it again.
    SNavigateSceneInfo entry = makeEntry(request);
    entry.scene = scene;
    entry.trackLayer = layer;
    entry.currentTrackLayer = layer;
    const bool push = request.type == SZoSwitchSceneInfo::kPush;
    // NOTE: a pushed screen's loading scene is pushed too and then replaced by the screen,
    // so going back finds the scene that was covered, not the loading scene.
    const bool loadingShown = phaseLoadingScene(layer) != nullptr;

    loadThen(layer, push ? ELoadingShow::kPush : ELoadingShow::kReplace, [scene, layer, entry, push, loadingShown] {
        // The captured entry is const inside the lambda, so the transition's scene goes into a
        // copy. The stored scene is then the one the director was given.
        SNavigateSceneInfo shown = entry;
        if (shown.transitionIn) shown.scene = shown.transitionIn(kTransitionDuration, scene);
        if (push && !loadingShown)
            director()->pushScene(shown.scene);
        else
            director()->replaceScene(shown.scene);
        ZoGlobalFun::setCurrentTrackLayer(layer);
        _pNavigatorStack->push_front(shown);
        scene->release();
    });
}

void ZoSceneNavigator::openOverlay(const SZoSwitchSceneInfo& request) {
    if (_pNavigatorStack->empty()) {
        ENG_WARN(kTag, "switchScene: no screen is shown yet to open an overlay over");
        return;
    }
    ZwTrackLayerInterface* overlay = request.createLayer();
    if (!overlay) {
        ENG_WARN(kTag, "createLayer made no layer; the overlay is dropped");
        return;
    }
    SNavigateSceneInfo entry = makeEntry(request);
    entry.currentTrackLayer = overlay;
    // The layer interface is cast to Ref at run time; a layer that is no Ref gives null here.
    entry.overlayHold = SRefHold(dynamic_cast<eng::Ref*>(overlay));
    // NOTE: an overlay's loading scene is pushed over the current screen and popped when
    // the phases are done, so the layer that takes the overlay stays alive.
    const bool loadingShown = phaseLoadingScene(overlay) != nullptr;
    loadThen(overlay, ELoadingShow::kPush, [overlay, entry, loadingShown] {
        if (loadingShown) director()->popScene();
        if (_pNavigatorStack->empty()) return;
        // The front is read now, not at the request, so the overlay goes onto the layer that is on
        // top after the loading, which may itself be an overlay. The new entry is added
        // afterwards; otherwise the front would be the overlay itself.
        _pNavigatorStack->front().currentTrackLayer->addOverlayLayer(overlay);
        ZoGlobalFun::setCurrentTrackLayer(overlay);
        _pNavigatorStack->push_front(entry);
    });
}

void ZoSceneNavigator::back(int count) {
    if (isLoading()) {
        holdRequest([count] { back(count); });
        return;
    }
    if (count <= 0 || !_pNavigatorStack || _pNavigatorStack->size() < static_cast<std::size_t>(count) + 1) return;
    std::vector<SNavigateSceneInfo> removed; // newest first; holds the overlays while they close
    for (int i = 0; i < count; ++i) {
        removed.push_back(std::move(_pNavigatorStack->front()));
        _pNavigatorStack->pop_front();
    }

    // Every removed entry is undone, not only the last: a pushed scene left on the engine's
    // stack would stay on screen with no history to leave it by. Each push pops its level;
    // a replace below every removed push changed the remaining entry's own level.
    bool levelReplaced = false;
    for (SNavigateSceneInfo& entry : removed) {
        switch (entry.type) {
        case SZoSwitchSceneInfo::kPush:
            director()->popScene();
            levelReplaced = false;
            break;
        case SZoSwitchSceneInfo::kOverlay: entry.currentTrackLayer->closeOverlay(); break;
        case SZoSwitchSceneInfo::kReplace: levelReplaced = true; break;
        default: break;
        }
    }
    if (!levelReplaced) {
        ZoGlobalFun::setCurrentTrackLayer(_pNavigatorStack->front().currentTrackLayer);
        return;
    }

    // The scene under the overlays was replaced, so the overlays went with it: drop them
    // and make the screen below them again.
    while (_pNavigatorStack->size() > 1 && _pNavigatorStack->front().type == SZoSwitchSceneInfo::kOverlay)
        _pNavigatorStack->pop_front();
    SNavigateSceneInfo& top = _pNavigatorStack->front();
    std::pair<eng::Scene*, ZwTrackLayerInterface*> screen;
    if (!createScreen(top.createScene, screen)) return;
    eng::Scene* scene = screen.first;
    ZwTrackLayerInterface* layer = screen.second;
    top.scene = scene;
    top.trackLayer = layer;
    top.currentTrackLayer = layer;
    scene->retain();
    const SZoSwitchSceneInfo::Transition transitionBack = removed.back().transitionBack;
    loadThen(layer, ELoadingShow::kReplace, [scene, layer, transitionBack] {
        director()->replaceScene(transitionBack ? transitionBack(kTransitionDuration, scene) : scene);
        ZoGlobalFun::setCurrentTrackLayer(layer);
        scene->release();
    });
}

// Returns the top entry's layer, which is the overlay's when one is open.
ZwTrackLayerInterface* ZoSceneNavigator::getCurrentScene() {
    if (!_pNavigatorStack || _pNavigatorStack->empty()) return nullptr;
    return _pNavigatorStack->front().currentTrackLayer;
}

// Forgets the history without touching the director: the one entry left makes back do nothing.
void ZoSceneNavigator::resetStack() {
    if (!_pNavigatorStack || _pNavigatorStack->empty()) return;
    // Copied out first, because clear destroys the front entry.
    SNavigateSceneInfo newest = _pNavigatorStack->front();
    _pNavigatorStack->clear();
    _pNavigatorStack->push_front(std::move(newest));
}
