// Turns a node by an angle in degrees (clockwise) over a duration. Depends on: ActionInterval.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    float _deltaAngle = 0;
    float _startAngle = 0;
};

} // namespace eng
