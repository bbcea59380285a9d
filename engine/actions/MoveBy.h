// Moves a node by a delta over a duration. Moves compose: each step adds only what this
// action moved since its previous step, so moves running together on one node add up.
// Depends on: ActionInterval, Node.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Types.h"

namespace eng {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

} // namespace eng
