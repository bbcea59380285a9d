// Changes a node's opacity from its current value to a target over a duration.
// Depends on: ActionInterval.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace eng {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override; // nullptr: no known start
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

} // namespace eng
