// Moves a node to a position over a duration; composes with other moves like MoveBy.
// Depends on: MoveBy.
#pragma once

#include "engine/actions/MoveBy.h"

namespace eng {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // A move has no opposite without knowing its start: returns nullptr.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    Vec2 _origin;
    Vec2 _endPosition;
};

} // namespace eng
