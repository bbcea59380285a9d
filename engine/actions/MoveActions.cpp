// Position actions: MoveBy, MoveTo, BezierBy, BezierTo. All compose with other moves.
#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/core/Node.h"

namespace eng {

// --- MoveBy -----------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* a = new MoveBy();
    // The result can be ignored because initWithDuration() returns true in every case.
    a->initWithDuration(duration, delta);
    a->autorelease();
    return a;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update() sees no outside shift.
    _previousPosition = _startPosition = target->getPosition();
}

// Example on one axis: from 0 with delta 10, t = 0.2 puts the node at 2. Another move then adds 3,
// so it stands at 5. At t = 0.3 the start becomes 0 + (5 - 2) = 3 and the node goes to 6, keeping
// both movements.
void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since our last step (another move) shifts our path.
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 p = _startPosition + _delta * t;
    _target->setPosition(p);
    // This must be the position just set, or our own step would count as an outside shift next
    // time.
    _previousPosition = p;
}

// --- MoveTo -----------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* a = new MoveTo();
    a->initWithDuration(duration, position);
    a->autorelease();
    return a;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    // The delta is unknown until the start position is read, so zero holds its place until
    // startWithTarget().
    MoveBy::initWithDuration(duration, Vec2());
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _endPosition); }
MoveTo* MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target) {
    // The base call must come first, as it reads the _startPosition used below.
    MoveBy::startWithTarget(target);
    // _startPosition drifts as other moves push the node; _origin keeps the first value, so their
    // difference is the total outside shift.
    _origin = _startPosition;
    _delta = _endPosition - _startPosition;
}

void MoveTo::update(float t) {
    MoveBy::update(t);
    // The end lands exactly (start + (end - start) can miss it by a rounding step); an eased
    // time past 1 before the end is an overshoot and follows the curve.
    if (t == 1 && _target) {
        // The outside shift is added to the end, so with an end of 10 and another move that added
        // 3, the node lands on 13.
        const Vec2 p = _endPosition + (_startPosition - _origin);
        _target->setPosition(p);
        _previousPosition = p;
    }
}

// --- BezierBy ---------------------------------------------------------------------------

namespace {
// Cubic Bernstein form on one axis; a and d are the end points, b and c the control points. At t =
// 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so 0, 0, 10, 10 gives 5. A t outside 0..1 extends the
// curve, which lets back easings overshoot.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
} // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    BezierBy* a = new BezierBy();
    a->initWithDuration(duration, config);
    a->autorelease();
    return a;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    _config = config;
    return true;
}

BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _config); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, relative to where the forward one ends.
    BezierConfig r;
    // The control points swap places. On one axis, points 2 and 6 with end 10 become -4 and -8
    // with end -10.
    r.controlPoint1 = _config.controlPoint2 - _config.endPosition;
    r.controlPoint2 = _config.controlPoint1 - _config.endPosition;
    r.endPosition = -_config.endPosition;
    return BezierBy::create(_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    // The curve is relative, so its first point is 0 and the result is an offset from
    // _startPosition.
    const float x = bezierAt(0, _config.controlPoint1.x, _config.controlPoint2.x, _config.endPosition.x, t);
    const float y = bezierAt(0, _config.controlPoint1.y, _config.controlPoint2.y, _config.endPosition.y, t);
    // The same correction as in MoveBy::update(): movement by others since our last step shifts
    // the whole curve.
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 p = _startPosition + Vec2(x, y);
    _target->setPosition(p);
    _previousPosition = p;
}

// --- BezierTo ---------------------------------------------------------------------------

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* a = new BezierTo();
    a->initWithDuration(duration, config);
    a->autorelease();
    return a;
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    BezierBy::initWithDuration(duration, config);
    // _config is overwritten at each start, so the points in the parent's space are kept apart for
    // clone() and later starts.
    _toConfig = config;
    return true;
}

BezierTo* BezierTo::clone() const { return BezierTo::create(_duration, _toConfig); }
BezierTo* BezierTo::reverse() const { return nullptr; }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _origin = _startPosition;
    // Computed from _toConfig rather than from _config, so a second start from another place still
    // heads for the same end. On one axis, an end of 10 from a start of 4 becomes 6.
    _config.controlPoint1 = _toConfig.controlPoint1 - _startPosition;
    _config.controlPoint2 = _toConfig.controlPoint2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

void BezierTo::update(float t) {
    BezierBy::update(t);
    if (t == 1 && _target) {
        // As in MoveTo, the last step uses the given end plus the outside shift, which avoids the
        // rounding of start + (end - start).
        const Vec2 p = _toConfig.endPosition + (_startPosition - _origin);
        _target->setPosition(p);
        _previousPosition = p;
    }
}

} // namespace eng
