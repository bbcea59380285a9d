// What the Director needs from the platform backend (window, input, clock). The SDL backend
// implements it; headless tests may attach none. Depends on: Types, Renderer.
#pragma once

#include "engine/core/Types.h"

namespace eng {

class Renderer;

class Platform {
public:
    virtual ~Platform() = default;
    // Turns pending window events into Director/EventDispatcher calls (touches, keys,
    // lifecycle). Called first in every frame.
    virtual void pollInput() = 0;
    // nullptr when nothing is drawn (headless without pixels).
    virtual Renderer* getRenderer() = 0;
    // Frame bracket around drawing: clear, then show.
    virtual void beginFrame() = 0;
    virtual void present() = 0;
    virtual Size getFrameSizeInPixels() const = 0;
    virtual Size getWindowSizeInPoints() const = 0;
    // Monotonic seconds, and a wait until such a time (frame pacing).
    virtual double getTime() const = 0;
    virtual void waitUntil(double time) = 0;
};

} // namespace eng
