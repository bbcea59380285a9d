// Scale, rotation, opacity and delay actions.
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/core/Node.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"

#include <algorithm>
#include <cmath>

namespace eng {

// --- ScaleTo / ScaleBy ------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

// The reference that new gives is handed to the autorelease pool, so a caller that keeps the
// action past the next drain needs a reference of its own.
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* a = new ScaleTo();
    a->initWithDuration(duration, scaleX, scaleY);
    a->autorelease();
    return a;
}

// Only the end scale is known here. The start and the delta depend on the node, so they wait for
// startWithTarget.
bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endX, _endY); }
ScaleTo* ScaleTo::reverse() const { return nullptr; }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so the move begins from whatever scale the node has
    // by then. From 1 to an end of 3 the delta is 2, and update(0.5) sets 2.
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Writing the stored end avoids the float rounding that start + delta * 1 could leave.
    if (t == 1) // exactly at the end; past 1 before it is an eased overshoot
        _target->setScale(_endX, _endY);
    else
        _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* a = new ScaleBy();
    a->initWithDuration(duration, scaleX, scaleY);
    a->autorelease();
    return a;
}

ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _factorX, _factorY); }

// The opposite of a factor is its inverse, so 4 becomes 0.25. A zero factor on either axis has
// none, and callers must then expect nullptr.
ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0 || _factorY == 0) return nullptr;
    return ScaleBy::create(_duration, 1 / _factorX, 1 / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call reads the start scale but works out deltas from a stale _endX, so both end and
    // delta are rebuilt after it. A node at 2 with factor 3 gets end 6 and delta 4; running the
    // action again from 6 ends at 18.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

// The factors are kept apart from _endX and _endY because startWithTarget overwrites those, while
// clone and reverse still need the factors afterwards.
bool ScaleBy::initWithDuration(float duration, float scaleX, float scaleY) {
    ScaleTo::initWithDuration(duration, scaleX, scaleY);
    _factorX = scaleX;
    _factorY = scaleY;
    return true;
}

// --- RotateBy ---------------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    RotateBy* a = new RotateBy();
    a->initWithDuration(duration, deltaAngle);
    a->autorelease();
    return a;
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _deltaAngle); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(_duration, -_deltaAngle); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle = target->getRotation();
}

// Sets an absolute angle from the stored start, so two rotations running on one node do not add
// up: the later update wins. From 30 with a delta of 90, t = 0.5 gives 75.
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_startAngle + _deltaAngle * t);
}

// --- FadeTo / FadeIn / FadeOut ----------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* a = new FadeTo();
    a->initWithDuration(duration, opacity);
    a->autorelease();
    return a;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _toOpacity); }
FadeTo* FadeTo::reverse() const { return nullptr; }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // Unlike ScaleTo, any t past 1 also lands on the end value, so an eased overshoot does not
    // show.
    if (t >= 1) {
        _target->setOpacity(_toOpacity);
        return;
    }
    const float v = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * t;
    // An easing may pass t below 0, so the value is clamped before narrowing. From 255 to 0 at t =
    // -0.1 it is 280.5, which would wrap to a faint 25 instead of staying at 255.
    _target->setOpacity(static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v)))));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* a = new FadeIn();
    a->initWithDuration(duration, 255);
    a->autorelease();
    return a;
}

// Builds a FadeIn rather than using the inherited clone, whose plain FadeTo would return nullptr
// from reverse.
FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }
// Fades to 0, whatever opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = new FadeOut();
    a->initWithDuration(duration, 0);
    a->autorelease();
    return a;
}

FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- DelayTime --------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    DelayTime* a = new DelayTime();
    a->initWithDuration(duration);
    a->autorelease();
    return a;
}

DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }
DelayTime* DelayTime::reverse() const { return DelayTime::create(_duration); }
// Nothing to change on the node; the duration alone holds back the next part of a Sequence.
void DelayTime::update(float) {}

} // namespace eng
