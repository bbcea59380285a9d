// Instant actions: Place, Show, Hide, RemoveSelf, CallFunc.
#include "engine/actions/CallFunc.h"
#include "engine/actions/Hide.h"
#include "engine/core/Node.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Show.h"

namespace eng {

// Changes a node or calls a function in a single update, whatever progress value is passed. Each
// create() returns an autoreleased object, so a caller that keeps one must retain it. The node
// actions do nothing without a target, while CallFunc does not look at its target. Place and
// RemoveSelf have no reverse, which makes reverse() of a Sequence or Spawn holding one return
// nullptr.
Place* Place::create(const Vec2& position) {
    Place* a = new Place();
    a->_position = position;
    a->autorelease();
    return a;
}
Place* Place::clone() const { return Place::create(_position); }
Place* Place::reverse() const { return nullptr; }
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

Show* Show::create() {
    Show* a = new Show();
    a->autorelease();
    return a;
}
Show* Show::clone() const { return Show::create(); }
// Nothing records the earlier visibility, so the reverse hides the node even if it was visible
// before Show ran.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    Hide* a = new Hide();
    a->autorelease();
    return a;
}
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = new RemoveSelf();
    a->_cleanup = cleanup;
    a->autorelease();
    return a;
}
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_cleanup); }
RemoveSelf* RemoveSelf::reverse() const { return nullptr; }
void RemoveSelf::update(float) {
    // NOTE: with clean-up this stops the very action running us; the action manager keeps
    // it (and the node) alive until its update is over.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    CallFunc* a = new CallFunc();
    // The function is copied, so whatever it captured by value lives as long as the action.
    a->_function = function;
    a->autorelease();
    return a;
}
CallFunc* CallFunc::clone() const { return CallFunc::create(_function); }
CallFunc* CallFunc::reverse() const { return CallFunc::create(_function); }
void CallFunc::update(float) {
    // Calling an empty std::function would throw.
    if (_function) _function();
}

} // namespace eng
