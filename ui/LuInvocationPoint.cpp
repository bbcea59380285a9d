// LuInvocationPoint: a handler call with a point. Depends on: engine Node.
#include "ui/LuInvocationPoint.h"

#include "engine/core/Log.h"
#include "ui/LuCreate.h"

LuInvocationPoint* LuInvocationPoint::createWithTargetedAction(eng::Ref* target, LuPointHandler handler) {
    auto* invocation = new LuInvocationPoint();
    return luCreated(invocation, invocation->initWithTargetedAction(target, std::move(handler)));
}

bool LuInvocationPoint::initWithTargetedAction(eng::Ref* target, LuPointHandler handler) {
    if (!eng::Node::init()) return false;
    if (!target || handler.empty()) {
        ENG_WARN("LuInvocationPoint", "no target or no handler");
        return false;
    }
    _target.reset(target);
    _handler = std::move(handler);
    return true;
}

void LuInvocationPoint::invoke(const eng::Vec2& point) {
    eng::Ref* target = _target.get();
    if (!target) return;
    target->retain();
    _handler(target, point);
    // Released at the end of the frame: a handler that replaces the screen holding this
    // button must not destroy the button while its touch handling is still running.
    target->autorelease();
}

void LuInvocationPoint::onEnter() {
    eng::Node::onEnter();
    _target.settle(this);
}
