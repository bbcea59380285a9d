// The base of easing actions: wraps an interval action and passes it a reshaped time.
// Every easing maps 0 to 0 and 1 to exactly 1. Depends on: ActionWrapper.
#pragma once

#include "engine/actions/ActionWrapper.h"

namespace eng {

class ActionEase : public ActionWrapper {
public:
    bool initWithAction(ActionInterval* action);

    void update(float t) override;

    // The easing curve; t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
};

} // namespace eng
