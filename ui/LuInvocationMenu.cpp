// LuInvocationMenu: the handler call of a button. Depends on: engine Node.
#include "ui/LuInvocationMenu.h"

#include "engine/core/Log.h"
#include "ui/LuCreate.h"

LuInvocationMenu* LuInvocationMenu::createWithTargetedAction(eng::Ref* target, LuMenuHandler handler) {
    auto* invocation = new LuInvocationMenu();
    return luCreated(invocation, invocation->initWithTargetedAction(target, std::move(handler)));
}

bool LuInvocationMenu::initWithTargetedAction(eng::Ref* target, LuMenuHandler handler) {
    if (!eng::Node::init()) return false;
    if (!target || handler.empty()) {
        ENG_WARN("LuInvocationMenu", "no target or no handler");
        return false;
    }
    _target.reset(target);
    _handler = std::move(handler);
    return true;
}

void LuInvocationMenu::invoke() {
    eng::Ref* target = _target.get();
    if (!target) return;
    target->retain();
    _handler(target, getParent());
    // Released at the end of the frame: a handler that replaces the screen holding this
    // button must not destroy the button while its touch handling is still running.
    target->autorelease();
}

void LuInvocationMenu::onEnter() {
    eng::Node::onEnter();
    _target.settle(this);
}
