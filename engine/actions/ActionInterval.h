// An action spread over its duration: step() accumulates time and calls update(t) with
// t = elapsed / duration, clamped to [0, 1]; the last step passes exactly 1.
// Subclasses override startWithTarget (call the base first) and update(t).
// Depends on: FiniteTimeAction.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    // Done once the elapsed time reaches the duration (within kTimeEpsilon).
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    // NOTE: the first step after a start counts its whole dt, so an action started by a
    // touch handler moves in that same frame and ends together with a timer of equal length.
    void step(float dt) override;
    float getElapsed() const { return _elapsed; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;
    float _elapsed = 0;
    bool _firstTick = true;
};

} // namespace eng
