// SZoSwitchSceneInfo: a request to the scene navigator: replace the scene, push one, or
// open an overlay layer, with optional transitions and the creators of the new screen.
// Depends on: messaging/ZwTrackLayerInterface.h.
#pragma once

#include "messaging/ZwTrackLayerInterface.h"

#include <functional>
#include <utility>

struct SZoSwitchSceneInfo {
    enum EType : int { kReplace = 0, kPush = 1, kOverlay = 2 };

    // Wraps a scene in a transition of the given duration.
    using Transition = std::function<eng::Scene*(float duration, eng::Scene* scene)>;
    // Makes a scene and its main track layer (the scene with a deferred release).
    using CreateScene = std::function<void(std::pair<eng::Scene*, ZwTrackLayerInterface*>& out)>;
    using CreateLayer = std::function<ZwTrackLayerInterface*()>;

    int type = kReplace;
    Transition transitionIn;   // for the new scene, when this request is carried out
    Transition transitionBack; // for the scene returned to when the user goes back from this one
    CreateScene createScene;   // types 0 and 1, and the first request
    CreateLayer createLayer;   // type 2
};
