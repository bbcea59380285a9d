// Tells a drag from a click by the finger's travel: beyond 20 points from where it went
// down it is a drag, reported on every move and on lifting; otherwise lifting is a click.
// Claims every touch but does not swallow it. Depends on: engine Layer, LuInterfaceTouch,
// LuInterfaceInvocationPoint.
#pragma once

#include "engine/core/Layer.h"
#include "ui/LuInterfaceTouch.h"

namespace eng {
class Event;
class Touch;
} // namespace eng

class LuInterfaceInvocationPoint;

class LuTouchDragOrClick : public eng::Layer, public LuInterfaceTouch {
public:
    static constexpr float kDragDistance = 20.0f;

    // Either invocation may be null: that call is skipped. No reference is taken.
    static LuTouchDragOrClick* createWithDragAndClickVocation(LuInterfaceInvocationPoint* drag,
                                                              LuInterfaceInvocationPoint* click);
    virtual bool initWithDragAndClickVocation(LuInterfaceInvocationPoint* drag, LuInterfaceInvocationPoint* click);

    void forcePause() override { _isForcePaused = true; }
    void forceResume() override { _isForcePaused = false; }
    bool isForcePaused() const { return _isForcePaused; }
    bool isDragging() const { return _isDragging; }

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);

protected:
    LuTouchDragOrClick() = default;
    ~LuTouchDragOrClick() override = default;

private:
    void finish(eng::Touch* touch);

    bool _isForcePaused = false;
    LuInterfaceInvocationPoint* _clickInvocation = nullptr;
    LuInterfaceInvocationPoint* _dragInvocation = nullptr;
    eng::Vec2 _startPoint;
    bool _isDragging = false;
};
