// Multiplies a node's scale by a factor over a duration. Depends on: ScaleTo.
#pragma once

#include "engine/actions/ScaleTo.h"

namespace eng {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY);
    float _factorX = 1, _factorY = 1;
};

} // namespace eng
