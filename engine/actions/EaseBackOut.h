// Overshoots past 1 and settles back (overshoot 1.70158). Depends on: ActionEase.
#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override; // an EaseBackIn of the reversed action
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

} // namespace eng
