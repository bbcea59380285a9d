// Moves a node along a cubic Bezier curve given in the parent's space. Depends on: BezierBy.
#pragma once

#include "engine/actions/BezierBy.h"

namespace eng {

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    BezierTo* reverse() const override; // nullptr: no known start
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierTo() = default;
    Vec2 _origin;
    BezierConfig _toConfig;
};

} // namespace eng
