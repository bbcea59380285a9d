// ZwTrackLayerInterface: what the scene navigator asks of a screen's main layer and of an
// overlay layer: to take an overlay, to close itself as an overlay, and the phased loading
// it needs before it is shown.
// Depends on: nothing (the engine's Scene and the phase loader only by name).
#pragma once

namespace eng {
class Scene;
}
class ZoPhaseLoad;

class ZwTrackLayerInterface {
public:
    virtual ~ZwTrackLayerInterface() = default;

    // This layer shows an overlay opened over it.
    virtual void addOverlayLayer(ZwTrackLayerInterface* layer) = 0;
    // This overlay closes itself (the user went back from it).
    virtual void closeOverlay() = 0;
    // The loader to run before the layer is shown, or null when it needs none.
    virtual ZoPhaseLoad* getPhaseLoad() = 0;
    // A scene to show while the phases run, or null.
    virtual eng::Scene* getLoadingScene() = 0;
};
