// Easing actions: reshape an inner action's time. Every curve maps 0 -> 0 and 1 -> 1 exactly.
// Also the wrapper base they share with RepeatForever.
#include "engine/actions/ActionEase.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/core/Log.h"

#include <cmath>

namespace eng {
namespace {
// Bends the progress given to one inner action along a power curve or an overshooting cubic.
// ActionEase::update() fixes the ends, sends what lies between through the subclass's ease() and
// hands the result straight to the inner update(), so the inner action's own clock plays no part.
// The In and Out classes reverse into each other around the reversed inner action.
constexpr float kOvershoot = 1.70158f;
} // namespace

// --- ActionWrapper ----------------------------------------------------------------------

bool ActionWrapper::initWithInnerAction(ActionInterval* action, float duration, const char* who) {
    if (!action) {
        ENG_WARN("Action", "%s: null action", who);
        // A refused wrapper keeps a null _inner. The destructor allows for that, but
        // startWithTarget() does not, so it must not be run.
        return false;
    }
    action->retain();
    _inner = action;
    ActionInterval::initWithDuration(duration);
    return true;
}

ActionWrapper::~ActionWrapper() {
    if (_inner) _inner->release();
}

void ActionWrapper::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionWrapper::stop() {
    // Without a target the wrapper is not running, so the inner action is left alone.
    if (_target) _inner->stop();
    ActionInterval::stop();
}

// --- easing -----------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // The argument is evaluated before initWithInnerAction() can refuse a null action, hence the
    // check here.
    return initWithInnerAction(action, action ? action->getDuration() : 0, "ease");
}

// Pinning both ends keeps rounding in pow() away from them, so an inner MoveTo sees exactly 1 and
// lands on its end. Values in between may leave 0..1 with the back curves.
void ActionEase::update(float t) {
    if (t <= 0)
        t = 0;
    else if (t >= 1)
        t = 1;
    else
        t = ease(t);
    _inner->update(t);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* e = new EaseIn();
    e->_rate = rate;
    return finishCreate(e, e->initWithAction(action));
}
EaseIn* EaseIn::clone() const { return EaseIn::create(_inner->clone(), _rate); }
ActionEase* EaseIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    // The same rate goes to the inverse curve, so reversing twice gives an EaseIn with the
    // original rate.
    return r ? static_cast<ActionEase*>(EaseOut::create(r, _rate)) : nullptr;
}
float EaseIn::ease(float t) const { return std::pow(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* e = new EaseOut();
    e->_rate = rate;
    return finishCreate(e, e->initWithAction(action));
}
EaseOut* EaseOut::clone() const { return EaseOut::create(_inner->clone(), _rate); }
ActionEase* EaseOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? static_cast<ActionEase*>(EaseIn::create(r, _rate)) : nullptr;
}
// Rate 0 would divide by zero, so it falls back to linear time. With rate 2, 0.25 becomes 0.5.
float EaseOut::ease(float t) const { return _rate == 0 ? t : std::pow(t, 1 / _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    EaseInOut* e = new EaseInOut();
    e->_rate = rate;
    return finishCreate(e, e->initWithAction(action));
}
EaseInOut* EaseInOut::clone() const { return EaseInOut::create(_inner->clone(), _rate); }
EaseInOut* EaseInOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? EaseInOut::create(r, _rate) : nullptr;
}
// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5. This
// symmetry is why reverse() can keep the same curve.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, _rate);
    return 1 - 0.5f * std::pow(2 - t, _rate);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    EaseBackIn* e = new EaseBackIn();
    return finishCreate(e, e->initWithAction(action));
}
EaseBackIn* EaseBackIn::clone() const { return EaseBackIn::create(_inner->clone()); }
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? static_cast<ActionEase*>(EaseBackOut::create(r)) : nullptr;
}
// The curve is negative until t is about 0.63, and lowest, about -0.1, near t = 0.42.
float EaseBackIn::ease(float t) const { return t * t * ((kOvershoot + 1) * t - kOvershoot); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    EaseBackOut* e = new EaseBackOut();
    return finishCreate(e, e->initWithAction(action));
}
EaseBackOut* EaseBackOut::clone() const { return EaseBackOut::create(_inner->clone()); }
ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? static_cast<ActionEase*>(EaseBackIn::create(r)) : nullptr;
}
// This is 1 - EaseBackIn(1 - t), so it peaks at about 1.1 near t = 0.58 before settling on 1.
float EaseBackOut::ease(float t) const {
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}

} // namespace eng
