// ZwTrackLayer: overlays as children, and the loader and loading scene it holds.
// Depends on: the engine's Layer, Scene and log; messaging/ZoPhaseLoad.h.
#include "widgets/ZwTrackLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "messaging/ZoPhaseLoad.h"

ZwTrackLayer* ZwTrackLayer::create() {
    ZwTrackLayer* layer = new ZwTrackLayer();
    return eng::finishCreate(layer, layer->init());
}

ZwTrackLayer::~ZwTrackLayer() {
    if (m_pPhaseLoad) m_pPhaseLoad->release();
    if (m_pLoadingScene) m_pLoadingScene->release();
}

void ZwTrackLayer::addOverlayLayer(ZwTrackLayerInterface* layer) {
    eng::Node* node = dynamic_cast<eng::Node*>(layer);
    if (!node) {
        ENG_WARN("ZwTrackLayer", "addOverlayLayer: the overlay is not a node; it is not shown");
        return;
    }
    node->retain(); // its old parent may hold the only reference
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    addChild(node, kOverlayZOrder);
    node->release();
}

void ZwTrackLayer::closeOverlay() { removeFromParent(); }

void ZwTrackLayer::setPhaseLoad(ZoPhaseLoad* loader) { eng::safeAssign(m_pPhaseLoad, loader); }

void ZwTrackLayer::setLoadingScene(eng::Scene* scene) { eng::safeAssign(m_pLoadingScene, scene); }
