// The base of actions that drive one inner interval action (easing, endless repetition):
// it holds a reference to the inner action, starts it with its own target and stops it
// with itself. Depends on: ActionInterval.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class ActionWrapper : public ActionInterval {
public:
    ~ActionWrapper() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionWrapper() = default;
    // Retains `action` and takes `duration` as the wrapper's own. A null action is refused
    // with one log line that names the wrapper (`who`).
    bool initWithInnerAction(ActionInterval* action, float duration, const char* who);

    ActionInterval* _inner = nullptr;
};

} // namespace eng
