// Ends slowly: t^(1/rate). Depends on: ActionEase.
#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override; // an EaseIn of the reversed action
    float ease(float t) const override;
    float getRate() const { return _rate; }

protected:
    EaseOut() = default;
    float _rate = 2;
};

} // namespace eng
