// Does nothing for a duration; a pause inside a sequence. Depends on: ActionInterval.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace eng {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;

protected:
    DelayTime() = default;
};

} // namespace eng
