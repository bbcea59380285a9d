// An action with a duration in seconds. Depends on: Action.
#pragma once

#include "engine/actions/Action.h"

namespace eng {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration < 0 ? 0 : duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;
    float _duration = 0;
};

} // namespace eng
