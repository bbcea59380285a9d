// LuTouchClick: press, stray and click on a render. Depends on: LuTouchListener.
#include "ui/LuTouchClick.h"

#include "engine/events/Touch.h"
#include "ui/LuCreate.h"
#include "ui/LuInterfaceInvocation.h"
#include "ui/LuInterfaceRender.h"
#include "ui/LuTouchListener.h"

// Turns one touch into pressed, released and click calls on a render, followed by an invocation. A
// touch must begin inside the render's exact box; later moves and the lift are tested against the
// enlarged box, so a small slip of the finger does not lose the click. All these tests go through
// isTouch.
LuTouchClick* LuTouchClick::createWithRenderAndInVocation(LuInterfaceRender* render,
                                                         LuInterfaceInvocation* invocation) {
    auto* click = new LuTouchClick();
    return luCreated(click, click->initWithRenderAndInVocation(render, invocation));
}

bool LuTouchClick::initWithRenderAndInVocation(LuInterfaceRender* render, LuInterfaceInvocation* invocation) {
    if (!eng::Layer::init()) return false;
    _render = render;
    _invocation = invocation;
    if (!render || !invocation) return false;
    // Registered only after the null checks, because the touch handlers use both pointers
    // unchecked.
    luListenToTouches(this, true);
    setContentSize(eng::Size(0, 0));
    return true;
}

eng::Rect LuTouchClick::getRectMult(const eng::Rect& rect, float k) {
    const float w = rect.size.width * k;
    const float h = rect.size.height * k;
    // Half of the growth goes to each side: origin (10, 20) and size 100 x 40 with k 1.5 give
    // origin (-15, 10) and size 150 x 60.
    return eng::Rect(rect.origin.x - (w - rect.size.width) / 2, rect.origin.y - (h - rect.size.height) / 2, w, h);
}

bool LuTouchClick::isTouch(eng::Touch* touch, float k) const {
    eng::Rect box = _render->getBoundingBox();
    if (k != 1.0f) box = getRectMult(box, k);
    // The point is in this layer's space and the box in that of the render's parent, so the two
    // must coincide.
    return box.containsPoint(convertTouchToNodeSpace(touch));
}

bool LuTouchClick::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (_isForcePaused) return false;
    if (!isTouch(touch, 1.0f)) return false;
    _render->onTouchIn();
    return true;
}

void LuTouchClick::onTouchMoved(eng::Touch* touch, eng::Event*) {
    // Runs on each move, so the pressed look returns when the finger slides back in.
    if (isTouch(touch, kStrayFactor))
        _render->onTouchIn();
    else
        _render->onTouchOut();
}

void LuTouchClick::onTouchEnded(eng::Touch* touch, eng::Event*) {
    // NOTE: the handler may remove the button (a popup closing itself, a screen replaced):
    // keep this behaviour and its owner, and with it the render, until the frame ends.
    retain();
    if (eng::Node* owner = getParent()) {
        owner->retain();
        owner->autorelease();
    }
    if (isTouch(touch, kStrayFactor)) {
        // The render flips first, so the invocation sees a switch's new state, and the onTouchOut
        // below draws it.
        _render->onClick();
        _invocation->invoke();
    }
    _render->onTouchOut();
    // Balances the retain above, but defers the release.
    autorelease();
}

void LuTouchClick::onTouchCancelled(eng::Touch*, eng::Event*) { _render->onTouchOut(); }
