// Scheduler: target-keyed timers with deferred removal during an update.
#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace eng {
namespace {
// Runs timed callbacks from two linked structures: _timers owns the timers in scheduling order,
// while _targets groups the same pointers by target and holds the pause flag. schedule() adds to
// both, and cancel() flags a timer and frees it at once only outside an update. update() hands
// live, unpaused timers to advance(), which counts time and calls fire(). When the outermost
// update ends, compact() deletes the flagged timers, so a callback that cancels its own timer
// doesn't destroy itself while running.
const char* kTag = "Scheduler";
}

Scheduler::~Scheduler() {
    for (Timer* t : _timers) delete t;
}

Scheduler::Timer* Scheduler::find(void* target, const std::string& key) const {
    auto it = _targets.find(target);
    if (it == _targets.end()) return nullptr;
    for (Timer* t : it->second.timers)
        if (t->key == key) return t;
    return nullptr;
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, const std::string& key, float interval,
                         unsigned int repeat, float delay, bool paused) {
    if (!callback) {
        ENG_WARN(kTag, "schedule \"%s\": empty callback", key.c_str());
        return;
    }
    // Cancelling can erase the target's record, so it must come before the reference to that
    // record is taken below.
    if (Timer* old = find(target, key)) cancel(old);
    auto inserted = _targets.try_emplace(target);
    Target& owner = inserted.first->second;
    if (inserted.second) owner.paused = paused;
    Timer* t = new Timer();
    t->target = target;
    t->owner = &owner;
    t->key = key;
    t->callback = callback;
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->waitingDelay = t->delay > 0;
    owner.timers.push_back(t);
    _timers.push_back(t);
    ++_liveCount;
}

void Scheduler::cancel(Timer* timer) {
    if (timer->cancelled) return;
    timer->cancelled = true;
    --_liveCount;
    auto it = _targets.find(timer->target);
    if (it != _targets.end()) {
        auto& list = it->second.timers;
        list.erase(std::remove(list.begin(), list.end(), timer), list.end());
        removeTargetIfUnused(timer->target);
    }
    if (_updateDepth > 0) {
        // NOTE: the timer may be the one running right now: delete it after the update.
        _needsCompact = true;
    } else {
        _timers.erase(std::remove(_timers.begin(), _timers.end(), timer), _timers.end());
        delete timer;
    }
}

// A paused record stays even with no timers, because it is the only place the pause state is kept.
void Scheduler::removeTargetIfUnused(void* target) {
    auto it = _targets.find(target);
    if (it != _targets.end() && it->second.timers.empty() && !it->second.paused) _targets.erase(it);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = find(target, key)) cancel(t);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    std::vector<Timer*> timers;
    timers.swap(it->second.timers);
    // With the record gone, pause state included, cancel() finds no target and leaves the
    // swapped-out list alone while it is walked.
    _targets.erase(it);
    for (Timer* t : timers) cancel(t);
}

void Scheduler::unscheduleTimersForTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    // cancel() takes each timer off the list and drops the record once it is unused.
    const std::vector<Timer*> timers = it->second.timers;
    for (Timer* t : timers) cancel(t);
}

void Scheduler::unscheduleAll() {
    // A copy, because outside an update cancel() erases from _timers during the walk.
    std::vector<Timer*> timers = _timers;
    _targets.clear();
    for (Timer* t : timers) cancel(t);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const { return find(target, key) != nullptr; }

void Scheduler::pauseTarget(void* target) { _targets[target].paused = true; }

void Scheduler::resumeTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    it->second.paused = false;
    removeTargetIfUnused(target);
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

bool Scheduler::fire(Timer* timer, float dt) {
    try {
        timer->callback(dt);
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "timer \"%s\" threw: %s", timer->key.c_str(), e.what());
    } catch (...) {
        ENG_WARN(kTag, "timer \"%s\" threw", timer->key.c_str());
    }
    // Reading the timer after its callback relies on update() having raised _updateDepth, which
    // defers deletion.
    return !timer->cancelled;
}

bool Scheduler::advance(Timer* t, float dt) {
    // runs counts the first run too: with repeat 2 the timer is finished once runs reaches 3.
    const auto finished = [t] { return t->repeat != kRepeatForever && t->runs > t->repeat; };
    t->elapsed += dt;
    if (t->waitingDelay) {
        if (t->elapsed + kTimeEpsilon < t->delay) return true;
        // Time beyond the delay carries into the interval loop: delay 0.5, interval 0.2 and a step
        // of 1.0 give one run for the delay, two for intervals, and leave 0.1.
        t->elapsed -= t->delay;
        t->waitingDelay = false;
        ++t->runs;
        if (!fire(t, t->delay)) return true;
        if (finished()) return false;
        if (t->interval <= 0) {
            t->elapsed = 0; // every-frame runs start with the next update
            return true;
        }
    } else if (t->interval <= 0) {
        t->elapsed = 0;
        ++t->runs;
        if (!fire(t, dt)) return true;
        return !finished();
    }
    for (int runs = 0; t->elapsed + kTimeEpsilon >= t->interval; ++runs) {
        if (runs == kMaxCatchUpRuns) {
            // Keeps only the part below one interval: at interval 0.25 a step of 2.6 runs 8 times,
            // and the 0.6 left becomes 0.1.
            t->elapsed = std::fmod(t->elapsed, t->interval);
            break;
        }
        t->elapsed -= t->interval;
        ++t->runs;
        if (!fire(t, t->interval)) return true;
        if (finished()) return false;
    }
    return true;
}

void Scheduler::update(float dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0; // NaN would stop every timer for good
    ++_updateDepth;
    // Timers scheduled by the callbacks land beyond `count` and wait for the next update.
    const std::size_t count = _timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer* t = _timers[i];
        // Test cancelled first: a cancelled timer's owner record may already be erased.
        if (t->cancelled || t->owner->paused) continue;
        if (!advance(t, dt)) cancel(t);
    }
    // A callback may call update() again, and the outer loop still indexes _timers, so only the
    // outermost call compacts.
    if (--_updateDepth == 0 && _needsCompact) compact();
}

void Scheduler::compact() {
    _needsCompact = false;
    // Partitioning keeps the survivors in scheduling order and the cancelled pointers intact at
    // the back, ready for deletion.
    auto keep = std::stable_partition(_timers.begin(), _timers.end(), [](const Timer* t) { return !t->cancelled; });
    for (auto it = keep; it != _timers.end(); ++it) delete *it;
    _timers.erase(keep, _timers.end());
}

} // namespace eng
