// Takes every touch that reaches it and does nothing with it, so nothing drawn beneath it
// can be touched (under a popup); nodes drawn above it still get touches first.
// Depends on: engine Layer, LuInterfaceTouch.
#pragma once

#include "engine/core/Layer.h"
#include "ui/LuInterfaceTouch.h"

namespace eng {
class Event;
class Touch;
} // namespace eng

class LuTouchDisabler : public eng::Layer, public LuInterfaceTouch {
public:
    static LuTouchDisabler* create();
    bool init() override;

    void forcePause() override { _isForcePaused = true; }
    void forceResume() override { _isForcePaused = false; }
    bool isForcePaused() const { return _isForcePaused; }

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

protected:
    LuTouchDisabler() = default;
    ~LuTouchDisabler() override = default;

private:
    bool _isForcePaused = false;
};
