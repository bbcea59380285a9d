// Actions made of actions: Sequence, Spawn, Repeat, RepeatForever.
// NOTE: a part may stop the whole action while it runs (RemoveSelf, a callback that stops
// the node's actions); each loop checks _target after every call into a part.
#include "engine/core/Log.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/core/Scheduler.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace eng {
namespace {
// Drives groups of actions from one clock: parts one after another, parts side by side, one part a
// set number of times, or one part in an endless loop. Sequence, Spawn and Repeat turn their
// progress t back into seconds and give each part its own progress, while RepeatForever works on
// raw dt in step(). A part goes through startWithTarget, updates that end with update(1), then
// stop, and flags record which parts still need a stop when the whole is cut short. Parts are
// retained at init and released by the destructor.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (FiniteTimeAction* a : actions)
        if (a) out.push_back(a);
    return out;
}
} // namespace

// --- Sequence ---------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* s = new Sequence();
    return finishCreate(s, s->initWithActions(actions));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

// Null entries are dropped, and an empty list still succeeds with duration 0. Durations 1, 0.5 and
// 2 give _ends of 1, 1.5 and 3.5 and a total of 3.5.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    _actions = withoutNulls(actions);
    float total = 0;
    _ends.clear();
    for (FiniteTimeAction* a : _actions) {
        a->retain();
        total += a->getDuration();
        // The ends are fixed here, but update() reads a part's duration live to find its begin, so
        // set part durations before building the sequence.
        _ends.push_back(total);
    }
    ActionInterval::initWithDuration(total);
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    // Parts are cloned too, because a part holds the state of its own run and cannot serve two
    // sequences at once.
    for (FiniteTimeAction* a : _actions) parts.push_back(a->clone());
    return Sequence::create(parts);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One part without a reverse, such as MoveTo, makes the whole sequence irreversible.
        if (!r) return nullptr;
        parts.push_back(r);
    }
    return Sequence::create(parts);
}

// No part starts here. Each starts in update() when its turn comes, so a MoveTo in second place
// reads the position that the first part left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Parts before _current were already stopped by update(), and _current equals the size once
    // the last part is done.
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

// A long frame can finish several parts in one call. With ends 1, 1.5 and 3.5, t = 0.4 gives now =
// 1.4: the first part gets update(1) and stop, then the second, running from 1 to 1.5, gets 0.8.
void Sequence::update(float t) {
    const float now = t * _duration;
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* part = _actions[_current];
        if (!_currentStarted) {
            _currentStarted = true;
            part->startWithTarget(_target);
        }
        const float end = _ends[_current];
        // Testing t >= 1 closes every remaining part even if rounding leaves now short of the last
        // end. While t neither falls nor drops below 0, a zero-length part shares the end of the
        // part before it, so it finishes in the same pass and does not reach the division below.
        if (t >= 1 || now + kTimeEpsilon >= end) {
            // Its time is over: exactly one final update, then the next part.
            part->update(1);
            // Here stop() has already stopped this part, as _currentStarted was still set; going
            // on would stop it twice.
            if (!_target) return;
            part->stop();
            _currentStarted = false;
            ++_current;
            continue;
        }
        const float begin = end - part->getDuration();
        // The clamp matters under an easing that dips below 0 or runs back: the part then gets 0
        // rather than a negative progress.
        part->update(std::min(1.0f, std::max(0.0f, (now - begin) / part->getDuration())));
        return;
    }
}

// --- Spawn ------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* s = new Spawn();
    return finishCreate(s, s->initWithActions(actions));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

// The longest part sets the duration, so parts of 2 and 0.5 seconds give 2; an empty list gives 0.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    _actions = withoutNulls(actions);
    float longest = 0;
    for (FiniteTimeAction* a : _actions) {
        a->retain();
        longest = std::max(longest, a->getDuration());
    }
    _finished.assign(_actions.size(), false);
    ActionInterval::initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* a : _actions) parts.push_back(a->clone());
    return Spawn::create(parts);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        parts.push_back(r);
    }
    return Spawn::create(parts);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // All parts start before any is updated, so each reads the node as it was before the spawn
    // changed it.
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    // Marking every part finished keeps a second stop() from reaching the parts again.
    _finished.assign(_actions.size(), true);
    ActionInterval::stop();
}

// Each part runs on its own duration. With parts of 2 and 0.5 seconds, t = 0.25 gives now = 0.5:
// the long part gets 0.25, the short one gets update(1) and stop, and later calls skip it.
void Spawn::update(float t) {
    const float now = t * _duration;
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* part = _actions[i];
        const float d = part->getDuration();
        if (t >= 1 || now + kTimeEpsilon >= d) {
            _finished[i] = true;
            part->update(1);
            if (!_target) return;
            part->stop();
        } else {
            part->update(now / d);
        }
    }
}

// --- Repeat -----------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    Repeat* r = new Repeat();
    return finishCreate(r, r->initWithAction(action, times));
}

// Three rounds of 0.5 seconds give a duration of 1.5. With times 0 the loop in update() is not
// entered, so the inner action is not started at all.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        ENG_WARN("Action", "Repeat: null action");
        return false;
    }
    action->retain();
    _inner = action;
    _times = times;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

Repeat::~Repeat() {
    // _inner is null here when init refused a null action.
    if (_inner) _inner->release();
}

Repeat* Repeat::clone() const { return Repeat::create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? Repeat::create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

// With d = 0.5 and three rounds, t = 0.5 gives now = 0.75: round one is completed, then round two,
// which ends at 1, gets (0.75 - 0.5) / 0.5 = 0.5.
void Repeat::update(float t) {
    const float d = _inner->getDuration();
    const float now = t * _duration;
    while (_target && _completed < _times) {
        if (!_innerStarted) {
            _innerStarted = true;
            _inner->startWithTarget(_target);
        }
        const float loopEnd = d * static_cast<float>(_completed + 1);
        // A zero-length inner action has every loopEnd at 0, so all its rounds run within one
        // update.
        if (t >= 1 || now + kTimeEpsilon >= loopEnd) {
            _inner->update(1);
            if (!_target) return;
            _inner->stop();
            _innerStarted = false;
            ++_completed;
            continue;
        }
        _inner->update(std::min(1.0f, std::max(0.0f, (now - (loopEnd - d)) / d)));
        return;
    }
}

// --- RepeatForever ----------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    RepeatForever* r = new RepeatForever();
    return finishCreate(r, r->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    // The loop has no end to report, so the duration is 0, and a Sequence that adds up durations
    // counts it as zero-length.
    return initWithInnerAction(action, 0, "RepeatForever");
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

// Time past the end of a round is carried into the next, so the loop does not drift: an elapsed
// time of 1.2 on a duration of 1 restarts the inner action and steps it by 0.2.
void RepeatForever::step(float dt) {
    if (!_target) return;
    _inner->step(dt);
    if (!_target || !_inner->isDone()) return;
    const float over = std::max(0.0f, _inner->getElapsed() - _inner->getDuration());
    _inner->stop();
    // Starting again makes the inner action read the node afresh, so a MoveBy goes on from where
    // the last round ended.
    _inner->startWithTarget(_target);
    // There is one restart per call at most. If the excess covers another whole round, the next
    // call does the next restart.
    if (over > 0) _inner->step(over);
}

} // namespace eng
