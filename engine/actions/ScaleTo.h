// Scales a node to a scale (uniform or per axis) over a duration. Depends on: ActionInterval.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override; // nullptr: no known start
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    float _startX = 1, _startY = 1;
    float _endX = 1, _endY = 1;
    float _deltaX = 0, _deltaY = 0;
};

} // namespace eng
