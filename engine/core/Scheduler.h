// Timers keyed by (target, key) for any object: nodes, the action manager and framework
// per-frame clients (message pump, object recycling). Depends on: nothing but the STL.
//
// Timing:
//  - interval 0 runs every update; otherwise a timer runs each time `interval` seconds
//    have accumulated. The first run comes after `delay` when delay > 0, else after one
//    interval (next update for interval 0).
//  - repeat counts the runs after the first: 0 = once, kRepeatForever = until cancelled.
//  - the callback receives the time its run accounts for: dt for every-frame timers, the
//    interval (or the delay, for the first run after one) otherwise.
//  - an exception thrown by a callback is logged and swallowed; other timers still run.
//  - a large step catches up: a 0.3 s timer stepped by 1.0 s runs 3 times in that update
//    and carries 0.1 s, but at most kMaxCatchUpRuns times per update; whole intervals
//    beyond that are dropped (after a long stall timers do not fire in a burst).
//  - times compare with kTimeEpsilon of slack so that 3 steps of 0.1 s fire a 0.3 s timer.
// Order and re-entrancy:
//  - timers run in the order they were scheduled (a replaced key goes to the end).
//  - a callback may schedule and unschedule anything, itself included, while it runs.
//    A cancelled timer never runs again, even later in the same update. A timer
//    scheduled during an update first runs in a later update.
//  - a paused target's timers are skipped and accumulate no time.
// NOTE: engine thread only; other threads use Director::runOnEngineThread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

using SchedulerFunc = std::function<void(float)>;

constexpr unsigned int kRepeatForever = 0xffffffffu;
constexpr float kTimeEpsilon = 1e-5f;

class Scheduler {
public:
    static constexpr int kMaxCatchUpRuns = 8;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `paused` is the target's initial state when it has no record yet; a target that
    // already has timers (or was paused explicitly) keeps its state.
    void schedule(const SchedulerFunc& callback, void* target, const std::string& key, float interval,
                  unsigned int repeat, float delay, bool paused);
    void schedule(const SchedulerFunc& callback, void* target, const std::string& key, float interval,
                  bool paused) {
        schedule(callback, target, key, interval, kRepeatForever, 0, paused);
    }
    void unschedule(const std::string& key, void* target);
    // NOTE: a target that is not a Node must call this before it dies.
    void unscheduleAllForTarget(void* target);
    // Cancels every timer of the target but keeps its pause state (a paused target stays
    // known as paused, as a target with no timers yet is).
    void unscheduleTimersForTarget(void* target);
    // NOTE: also drops the action manager's client; Director::reset() schedules it again.
    void unscheduleAll();
    bool isScheduled(const std::string& key, void* target) const;

    // The pause state is kept per target, even for a target with no timers yet.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void update(float dt);

    // Live timers (cancelled ones excluded).
    std::size_t getTimerCount() const { return _liveCount; }

private:
    struct Target;
    struct Timer {
        void* target;
        Target* owner; // stable: unordered_map never moves its elements
        std::string key;
        SchedulerFunc callback;
        float interval;
        float delay;
        unsigned int repeat;
        unsigned int runs = 0;
        float elapsed = 0;
        bool waitingDelay = false;
        bool cancelled = false;
    };
    struct Target {
        bool paused = false;
        std::vector<Timer*> timers;
    };

    Timer* find(void* target, const std::string& key) const;
    void cancel(Timer* timer);
    void removeTargetIfUnused(void* target);
    void compact();
    // Runs the timer for this step; returns false once it has finished.
    bool advance(Timer* timer, float dt);
    // Calls the callback; false when the timer was cancelled meanwhile.
    bool fire(Timer* timer, float dt);

    std::vector<Timer*> _timers; // scheduling order; cancelled ones removed after an update
    std::unordered_map<void*, Target> _targets;
    std::size_t _liveCount = 0;
    int _updateDepth = 0;
    bool _needsCompact = false;
};

} // namespace eng
