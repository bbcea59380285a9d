// Starts slowly: t^rate. Depends on: ActionEase.
#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override; // an EaseOut of the reversed action
    float ease(float t) const override;
    float getRate() const { return _rate; }

protected:
    EaseIn() = default;
    float _rate = 2;
};

} // namespace eng
