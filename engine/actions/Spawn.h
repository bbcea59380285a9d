// Runs actions together; lasts as long as the longest. Each part receives update(1) exactly
// once when it ends. Depends on: ActionInterval.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace eng {

class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second) {
        return createWithTwoActions(first, second);
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    std::vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

} // namespace eng
