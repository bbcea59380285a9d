// The splash screen shown at launch: a layer holding "Default.png" stretched over the
// window; half a second after it is built it calls the function it was given.
// Depends on: engine Layer, Scene, Sprite; core ZoPoolT, ZwObjectFactory, ZoSystem.
#pragma once

#include "engine/core/Layer.h"

#include <functional>

namespace eng {
class Scene;
}

class GFViewSplash : public eng::Layer {
public:
    static constexpr const char* kPictureFile = "Default.png";
    static constexpr float kSeconds = 0.5f;

    // A missing picture leaves the layer empty (one log line); `done` still runs.
    using eng::Layer::init;
    virtual bool init(const std::function<void()>& done);

    // A scene holding a splash, both from the object pools, the splash initialised with
    // `done`; null only when the pools have no memory.
    static eng::Scene* createScene(const std::function<void()>& done);
    // Puts `splash`, already initialised with `done`, on `scene`. Without one (null: it could
    // not be made) the scene stays empty and calls `done` after kSeconds itself.
    static void fillScene(eng::Scene* scene, GFViewSplash* splash, const std::function<void()>& done);

    eng::Node* getPicture() const { return _picture; }

protected:
    GFViewSplash() = default;
    ~GFViewSplash() override = default;

private:
    eng::Node* _picture = nullptr; // a child: the node tree holds it
};
