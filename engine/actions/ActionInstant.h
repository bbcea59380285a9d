// An action that takes no time: its effect happens in update(), once per run. Subclasses
// override update(t). Depends on: FiniteTimeAction.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace eng {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    // Applies the effect (update(1)) and finishes.
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    ActionInstant() = default;
    bool _done = false;
};

} // namespace eng
