// Runs the UI layer's demo screen: the scene singleton in an engine scene, the demo view
// pushed, background and foreground passed to the scene's counted pause.
// Depends on: engine Application, Director, Surface, FileUtils; LuScene; UiDemoView.
#pragma once

#include "engine/core/Application.h"

namespace nbdemo {

class UiDemoApplication : public eng::Application {
public:
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
};

} // namespace nbdemo
