// The engine demo: eased sprites, a TrueType and a bitmap-font label, colour layers and
// a sprite that follows a drag. Every asset is optional; a missing one is logged and left out.
#pragma once

#include "engine/core/Application.h"

namespace eng {
class Scene;
}

namespace nbdemo {

class DemoApplication : public eng::Application {
public:
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    // The scene the demo runs; tests and the benchmark build it without a launch.
    static eng::Scene* createScene();
};

} // namespace nbdemo
