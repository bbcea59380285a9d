// LuTouchDragOrClick: drag or click by the distance travelled. Depends on: LuTouchListener.
#include "ui/LuTouchDragOrClick.h"

#include "engine/events/Touch.h"
#include "ui/LuCreate.h"
#include "ui/LuInterfaceInvocationPoint.h"
#include "ui/LuTouchListener.h"

// Sorts each touch into a drag or a click and reports its position to the matching invocation.
// onTouchBegan records the start point and clears the drag flag, onTouchMoved may set the flag,
// and finish reads it for ended and cancelled touches alike. Points are in this layer's own space.
LuTouchDragOrClick* LuTouchDragOrClick::createWithDragAndClickVocation(LuInterfaceInvocationPoint* drag,
                                                                       LuInterfaceInvocationPoint* click) {
    auto* behaviour = new LuTouchDragOrClick();
    return luCreated(behaviour, behaviour->initWithDragAndClickVocation(drag, click));
}

bool LuTouchDragOrClick::initWithDragAndClickVocation(LuInterfaceInvocationPoint* drag,
                                                      LuInterfaceInvocationPoint* click) {
    if (!eng::Layer::init()) return false;
    _dragInvocation = drag;
    _clickInvocation = click;
    // Not swallowing lets nodes beneath receive the same touch.
    luListenToTouches(this, false);
    setContentSize(eng::Size(0, 0));
    return true;
}

bool LuTouchDragOrClick::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (_isForcePaused) return false;
    _isDragging = false;
    _startPoint = convertTouchToNodeSpace(touch);
    return true;
}

void LuTouchDragOrClick::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 point = convertTouchToNodeSpace(touch);
    // The test is strict and the flag sticks: from (0, 0), a move to (12, 16) is exactly 20 away
    // and still a click, (15, 20) is 25 away and a drag, and going back to (0, 0) leaves it a
    // drag.
    if (point.distance(_startPoint) > kDragDistance) _isDragging = true;
    // The move that crosses the limit is itself reported.
    if (_isDragging && _dragInvocation) _dragInvocation->invoke(point);
}

void LuTouchDragOrClick::finish(eng::Touch* touch) {
    const eng::Vec2 point = convertTouchToNodeSpace(touch);
    if (_isDragging) {
        // A drag without an invocation ends silently; it does not fall back to a click.
        if (_dragInvocation) _dragInvocation->invoke(point);
    } else if (_clickInvocation) {
        _clickInvocation->invoke(point);
    }
}

void LuTouchDragOrClick::onTouchEnded(eng::Touch* touch, eng::Event*) { finish(touch); }

void LuTouchDragOrClick::onTouchCancelled(eng::Touch* touch, eng::Event*) { finish(touch); }
