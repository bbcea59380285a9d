// ZwTrackLayer: the widget kit's least track layer: a window-sized layer that the scene
// navigator can show, that takes overlay layers as children and closes itself as one, and
// that may carry a phase loader and a loading scene for the navigator to run first.
// Depends on: the engine's Layer and Scene, messaging/ZwTrackLayerInterface.h,
// messaging/ZoPhaseLoad.h.
#pragma once

#include "engine/core/Layer.h"
#include "messaging/ZwTrackLayerInterface.h"

class ZwTrackLayer : public eng::Layer, public ZwTrackLayerInterface {
public:
    static ZwTrackLayer* create();

    // An overlay that is an engine node becomes this layer's child, above the others; any
    // other kind is refused with a log line.
    void addOverlayLayer(ZwTrackLayerInterface* layer) override;
    // Leaves its parent (with clean-up).
    void closeOverlay() override;
    ZoPhaseLoad* getPhaseLoad() override { return m_pPhaseLoad; }
    eng::Scene* getLoadingScene() override { return m_pLoadingScene; }

    // Each holds one reference while it is set; null clears it.
    void setPhaseLoad(ZoPhaseLoad* loader);
    void setLoadingScene(eng::Scene* scene);

    // Overlays are added above this z order.
    static constexpr int kOverlayZOrder = 1000;

protected:
    ZwTrackLayer() = default;
    ~ZwTrackLayer() override;

private:
    ZoPhaseLoad* m_pPhaseLoad = nullptr;
    eng::Scene* m_pLoadingScene = nullptr;
};
