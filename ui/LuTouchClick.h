// The click behaviour of a button: a press that starts on the render shows its pressed
// look; lifting within the render's box enlarged 1.5 times clicks the render and runs the
// invocation. Swallows the touches it claims. Depends on: engine Layer, LuInterfaceTouch,
// LuInterfaceRender, LuInterfaceInvocation.
#pragma once

#include "engine/core/Layer.h"
#include "ui/LuInterfaceTouch.h"

namespace eng {
class Event;
class Touch;
} // namespace eng

class LuInterfaceInvocation;
class LuInterfaceRender;

class LuTouchClick : public eng::Layer, public LuInterfaceTouch {
public:
    // The render and the invocation are siblings in the same owner, which keeps them; no
    // reference is taken. Null when either is missing.
    static LuTouchClick* createWithRenderAndInVocation(LuInterfaceRender* render, LuInterfaceInvocation* invocation);
    virtual bool initWithRenderAndInVocation(LuInterfaceRender* render, LuInterfaceInvocation* invocation);

    // A paused behaviour claims no new touch; one already claimed runs to its end.
    void forcePause() override { _isForcePaused = true; }
    void forceResume() override { _isForcePaused = false; }
    bool isForcePaused() const { return _isForcePaused; }

    // `rect` enlarged about its centre by `k`.
    static eng::Rect getRectMult(const eng::Rect& rect, float k);
    // Whether the touch lies in the render's box (enlarged by k unless k is 1), edges included.
    bool isTouch(eng::Touch* touch, float k) const;

    static constexpr float kStrayFactor = 1.5f;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

protected:
    LuTouchClick() = default;
    ~LuTouchClick() override = default;

private:
    bool _isForcePaused = false;
    LuInterfaceRender* _render = nullptr;
    LuInterfaceInvocation* _invocation = nullptr;
};
