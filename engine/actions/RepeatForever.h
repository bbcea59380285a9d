// Runs an interval action again and again until stopped; never done. Time left over at
// the end of one run carries into the next (at most one restart per frame).
// Depends on: ActionWrapper.
#pragma once

#include "engine/actions/ActionWrapper.h"

namespace eng {

class RepeatForever : public ActionWrapper {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float) override {}

protected:
    RepeatForever() = default;
};

} // namespace eng
