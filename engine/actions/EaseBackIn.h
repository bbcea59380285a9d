// Pulls back below 0 before moving forward (overshoot 1.70158). Depends on: ActionEase.
#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override; // an EaseBackOut of the reversed action
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

} // namespace eng
