// Action, ActionInstant and ActionInterval: the shared stepping rules.
#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace eng {

// Keeps time for actions: an instant one applies its effect on its first step, an interval one
// turns elapsed seconds into progress for update. Starting again resets both.
void Action::startWithTarget(Node* target) { _originalTarget = _target = target; }
// _originalTarget is kept, so ActionManager can still look up the list of a stopped action.
void Action::stop() { _target = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1);
}

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    _elapsed = 0;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    }
    _elapsed += std::max(0.0f, dt);
    // t stays 1 when done, which ends the run on exactly 1 and avoids dividing by a zero duration;
    // 0.5 s of 2 s gives 0.25.
    float t = 1;
    if (!isDone()) t = std::min(1.0f, std::max(0.0f, _elapsed / _duration));
    update(t);
}

} // namespace eng
