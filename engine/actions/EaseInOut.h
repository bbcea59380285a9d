// Slow at both ends: t^rate over the first half, mirrored over the second.
// Depends on: ActionEase.
#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return _rate; }

protected:
    EaseInOut() = default;
    float _rate = 2;
};

} // namespace eng
