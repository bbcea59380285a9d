// ZrVerticalParabolicBy: a composable linear move. Depends on: engine ActionInterval, Node.
#include "ui/ZrVerticalParabolicBy.h"

#include "engine/core/Node.h"
#include "ui/LuCreate.h"

// Moves a node in a straight line over a set time by adding a growing share of the offset to a
// base position. Starting the action records that base, and each step first shifts it by whatever
// else moved the node.
ZrVerticalParabolicBy* ZrVerticalParabolicBy::create(float duration, const eng::Vec2& delta) {
    auto* action = new ZrVerticalParabolicBy();
    return luCreated(action, action->initWithDuration(duration, delta));
}

bool ZrVerticalParabolicBy::initWithDuration(float duration, const eng::Vec2& delta) {
    if (!eng::ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    return true;
}

ZrVerticalParabolicBy* ZrVerticalParabolicBy::clone() const { return create(getDuration(), _delta); }

ZrVerticalParabolicBy* ZrVerticalParabolicBy::reverse() const { return create(getDuration(), -_delta); }

void ZrVerticalParabolicBy::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (!target) return;
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void ZrVerticalParabolicBy::update(float t) {
    if (!_target) return;
    const eng::Vec2 current = _target->getPosition();
    // If another action moved the node by 3 since the last step, the base moves by 3 as well, so
    // setting the position below doesn't undo it.
    _startPosition += current - _previousPosition;
    const eng::Vec2 position = _startPosition + _delta * t;
    _target->setPosition(position);
    _previousPosition = position;
}
