// The base of the application delegate: launch and lifecycle hooks the run entry calls.
// Depends on: nothing.
#pragma once

namespace eng {

// Bits of the drawing surface: colour channels, depth, stencil.
struct SurfaceAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
public:
    // The most recently constructed application that is still alive (nullptr if none).
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Builds the first scene; false ends the run.
    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}
    virtual SurfaceAttributes getSurfaceAttributes() const { return {}; }

private:
    Application* _previous = nullptr;
};

} // namespace eng
