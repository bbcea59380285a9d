// Runs actions one after another. Each part is started when its turn comes and receives
// update(1) exactly once when its time is over, so instant parts fire exactly once and a
// sequence of zero-duration parts completes in one step. Depends on: ActionInterval.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace eng {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped. An empty list gives an empty sequence (done at once).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second) {
        return createWithTwoActions(first, second);
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Sequence() = default;
    std::vector<FiniteTimeAction*> _actions;
    std::vector<float> _ends; // cumulative end time of each part
    std::size_t _current = 0;
    bool _currentStarted = false;
};

} // namespace eng
