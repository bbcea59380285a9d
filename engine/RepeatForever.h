// Runs an interval action again and again until stopped; never done. Time left over at
// the end of one run carries into the next (at most one restart per frame).
// Depends on: ActionInterval.
#pragma once

#include "engine/ActionInterval.h"

namespace eng {

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    RepeatForever() = default;
    ActionInterval* _inner = nullptr;
};

} // namespace eng
