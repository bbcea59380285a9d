// The base of easing actions: wraps an interval action and passes it a reshaped time.
// Every easing maps 0 to 0 and 1 to exactly 1. Depends on: ActionInterval.
#pragma once

#include "engine/ActionInterval.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner; }

    // The easing curve; t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    ActionInterval* _inner = nullptr;
};

} // namespace eng
