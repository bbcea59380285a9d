// LuPlaceAnchor: sets the anchor point at once. Depends on: engine ActionInstant, Node.
#include "ui/LuPlaceAnchor.h"

#include "engine/core/Node.h"
#include "ui/LuCreate.h"

// Carries one anchor point from creation to update, which writes it to the target and ignores the
// time passed in; clone and reverse each build a new action from the stored point.
LuPlaceAnchor* LuPlaceAnchor::create(const eng::Vec2& anchor) {
    auto* action = new LuPlaceAnchor();
    return luCreated(action, action->initWithPosition(anchor));
}

bool LuPlaceAnchor::initWithPosition(const eng::Vec2& anchor) {
    _anchor = anchor;
    return true;
}

LuPlaceAnchor* LuPlaceAnchor::clone() const { return create(_anchor); }

LuPlaceAnchor* LuPlaceAnchor::reverse() const { return create(_anchor); }

void LuPlaceAnchor::update(float) {
    if (_target) _target->setAnchorPoint(_anchor);
}
