// Scheduler: timing, repeat and delay, pause, and changes made by running callbacks.
#include "engine/core/Scheduler.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

using eng::kRepeatForever;
using eng::Scheduler;

namespace {

// Drives Scheduler by hand: callbacks are scheduled, time advances only through update(dt), and
// the tests compare which callbacks ran, in which update and with what time. A target is just an
// address, here that of gA or gB, and a timer is known by its key together with its target. The
// short form of schedule() takes interval and paused, the long one adds repeat and delay between
// them. Each test builds its own Scheduler, so no timers or pause states carry over.
int gA, gB; // two distinct targets

// With interval 0 the timer would run in both updates, so one run shows that the cancellation
// held, and the timer count shows that no entry stays behind.
TEST(Scheduler, CallbackThatCancelsItselfNeverRunsAgain) {
    Scheduler s;
    int runs = 0;
    s.schedule([&](float) {
        ++runs;
        s.unschedule("self", &gA);
    }, &gA, "self", 0, false);
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(s.isScheduled("self", &gA));
    EXPECT_EQ(s.getTimerCount(), 0u);
}

// "second" is due in the same update but comes after "first", so it is cancelled just before its
// turn. The second update cancels a key that is already gone, which changes nothing.
TEST(Scheduler, CancellingATimerDueLaterInTheSameUpdateStopsIt) {
    Scheduler s;
    std::vector<std::string> calls;
    s.schedule([&](float) {
        calls.push_back("first");
        s.unschedule("second", &gB);
    }, &gA, "first", 0, false);
    s.schedule([&](float) { calls.push_back("second"); }, &gB, "second", 0, false);
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(Scheduler, TimerScheduledDuringAnUpdateFirstRunsInTheNextOne) {
    Scheduler s;
    int inner = 0;
    s.schedule([&](float) {
        // The check keeps later runs of "outer" from scheduling the key anew.
        if (!s.isScheduled("inner", &gB)) s.schedule([&](float) { ++inner; }, &gB, "inner", 0, false);
    }, &gA, "outer", 0, false);
    s.update(0.1f);
    EXPECT_EQ(inner, 0);
    s.update(0.1f);
    EXPECT_EQ(inner, 1);
}

TEST(Scheduler, ReschedulingAKeyFromItsOwnCallbackReplacesIt) {
    Scheduler s;
    std::vector<int> calls;
    int generation = 0;
    // A named std::function can capture itself by reference and so pass itself to schedule()
    // again.
    std::function<void(float)> cb = [&](float) {
        calls.push_back(generation);
        // Repeat 0 means one run per scheduling. Generations 0 and 1 schedule a successor,
        // generation 2 does not, so updates four and five find nothing to run.
        if (generation++ < 2) s.schedule(cb, &gA, "k", 0, 0, 0, false);
    };
    s.schedule(cb, &gA, "k", 0, 0, 0, false);
    for (int i = 0; i < 5; ++i) s.update(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s.getTimerCount(), 0u);
}

TEST(Scheduler, UnschedulingAllForATargetFromItsCallbackIsSafe) {
    Scheduler s;
    int other = 0;
    // "a" runs first and removes "b" along with itself before "b" gets its turn.
    s.schedule([&](float) { s.unscheduleAllForTarget(&gA); }, &gA, "a", 0, false);
    s.schedule([&](float) { ++other; }, &gA, "b", 0, false);
    s.schedule([&](float) { ++other; }, &gB, "c", 0, false);
    s.update(0.1f);
    EXPECT_EQ(other, 1); // only gB's
    EXPECT_FALSE(s.isScheduled("b", &gA));
}

struct RepeatCase {
    const char* name;
    // Seconds between runs; 0 means once per update.
    float interval;
    // Runs after the first one, so 2 gives three runs.
    unsigned int repeat;
    // Wait before the first run; with 0 the first run comes after one interval.
    float delay;
    float dt;
    int frames;
    // A frame is listed once per run, so catching up repeats its number.
    std::vector<int> runFrames; // frames (1-based) in which the callback ran
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class SchedulerRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(SchedulerRepeat, RunsInTheExpectedFrames) {
    const RepeatCase& c = GetParam();
    Scheduler s;
    std::vector<int> ran;
    int frame = 0;
    s.schedule([&](float) { ran.push_back(frame); }, &gA, "t", c.interval, c.repeat, c.delay, false);
    // The loop advances the outer variable that the callback captured, so each run records the
    // current frame.
    for (frame = 1; frame <= c.frames; ++frame) s.update(c.dt);
    EXPECT_EQ(ran, c.runFrames);
}

// In delayThenInterval the 0.5 s delay ends in frame 5 and two more runs follow every 0.2 s, in
// frames 7 and 9. In catchUp the first 1 s step covers 0.3, 0.6 and 0.9 and carries 0.1 over; the
// second has 1.1 to use, again enough for three runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerRepeat,
    ::testing::Values(
        RepeatCase{"everyFrame", 0, kRepeatForever, 0, 0.1f, 3, {1, 2, 3}},
        RepeatCase{"onceNextFrame", 0, 0, 0, 0.1f, 3, {1}},
        RepeatCase{"repeatTwiceMeansThreeRuns", 0, 2, 0, 0.1f, 5, {1, 2, 3}},
        RepeatCase{"interval", 0.3f, kRepeatForever, 0, 0.1f, 7, {3, 6}},
        RepeatCase{"delayThenInterval", 0.2f, 2, 0.5f, 0.1f, 12, {5, 7, 9}},
        RepeatCase{"onceAfterDelay", 0, 0, 0.2f, 0.1f, 5, {2}},
        // A large step catches up: a 0.3 s timer stepped by 1 s runs three times per step.
        RepeatCase{"catchUp", 0.3f, kRepeatForever, 0, 1.0f, 2, {1, 1, 1, 2, 2, 2}},
        RepeatCase{"catchUpStopsAtRepeat", 0.3f, 1, 0, 1.0f, 2, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten seconds at 0.01 s would owe about a thousand runs, which could stall the update further, so
// the count is capped and the rest is forgotten.
TEST(Scheduler, CatchUpIsBoundedPerUpdate) {
    Scheduler s;
    int runs = 0;
    s.schedule([&](float) { ++runs; }, &gA, "t", 0.01f, false);
    s.update(10.0f); // a long stall
    EXPECT_EQ(runs, Scheduler::kMaxCatchUpRuns);
    runs = 0;
    s.update(0.01f);
    EXPECT_LE(runs, 2); // the dropped backlog does not come back
}

// The 0.2 s from before the pause is kept and the 5 s during it is ignored: 0.2 + 0.05 is still
// short of 0.3, and the next 0.05 reaches it.
TEST(Scheduler, PausedTargetSkipsAndAccumulatesNoTime) {
    Scheduler s;
    int runs = 0;
    s.schedule([&](float) { ++runs; }, &gA, "t", 0.3f, false);
    s.update(0.2f);
    s.pauseTarget(&gA);
    EXPECT_TRUE(s.isTargetPaused(&gA));
    s.update(5.0f);
    EXPECT_EQ(runs, 0);
    s.resumeTarget(&gA);
    s.update(0.05f);
    EXPECT_EQ(runs, 0);
    s.update(0.05f);
    EXPECT_EQ(runs, 1);
}

// The pause belongs to the target, not to its timers, so paused=false on a later schedule() does
// not lift it.
TEST(Scheduler, PauseStateOfATargetWithoutTimersIsKept) {
    Scheduler s;
    s.pauseTarget(&gA);
    int runs = 0;
    s.schedule([&](float) { ++runs; }, &gA, "t", 0, /*paused=*/false);
    s.update(0.1f);
    EXPECT_EQ(runs, 0);
    s.resumeTarget(&gA);
    s.update(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST(Scheduler, CancellingATargetsTimersKeepsItsPauseState) {
    struct Case {
        bool paused;
    };
    // Both states are tried, since a scheduler that reset the target to either one would pass the
    // other case.
    for (Case c : {Case{true}, Case{false}}) {
        Scheduler s;
        int old = 0, fresh = 0;
        s.schedule([&](float) { ++old; }, &gA, "old", 0, c.paused);
        s.schedule([&](float) { ++old; }, &gA, "other", 0, c.paused);
        s.unscheduleTimersForTarget(&gA);
        EXPECT_FALSE(s.isScheduled("old", &gA));
        EXPECT_EQ(s.getTimerCount(), 0u);
        EXPECT_EQ(s.isTargetPaused(&gA), c.paused);
        s.schedule([&](float) { ++fresh; }, &gA, "new", 0, false);
        s.update(0.1f);
        EXPECT_EQ(old, 0);
        EXPECT_EQ(fresh, c.paused ? 0 : 1) << "a paused target's new timer waits for its resume";
        s.resumeTarget(&gA);
        s.update(0.1f);
        EXPECT_EQ(fresh, c.paused ? 1 : 2);
    }
}

TEST(Scheduler, NewTargetTakesThePausedArgument) {
    Scheduler s;
    int runs = 0;
    s.schedule([&](float) { ++runs; }, &gA, "t", 0, /*paused=*/true);
    s.update(0.1f);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(s.isTargetPaused(&gA));
}

// gB's timer sits between two of gA's, so running target by target would give "acb". Key "1" is
// used by both targets without a clash.
TEST(Scheduler, RunsInSchedulingOrderAcrossTargets) {
    Scheduler s;
    std::string order;
    s.schedule([&](float) { order += "a"; }, &gA, "1", 0, false);
    s.schedule([&](float) { order += "b"; }, &gB, "1", 0, false);
    s.schedule([&](float) { order += "c"; }, &gA, "2", 0, false);
    s.update(0.1f);
    EXPECT_EQ(order, "abc");
}

TEST(Scheduler, ThrowingCallbackIsLoggedAndOthersStillRun) {
    nbtest::LogCapture log;
    Scheduler s;
    int runs = 0;
    // Scheduled first, so "good" can run only if the exception is caught inside update().
    s.schedule([](float) { throw std::runtime_error("boom"); }, &gA, "bad", 0, false);
    s.schedule([&](float) { ++runs; }, &gB, "good", 0, false);
    s.update(0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.contains("boom"));
}

TEST(Scheduler, CallbackReceivesTheTimeItsRunAccountsFor) {
    Scheduler s;
    std::vector<float> got;
    s.schedule([&](float dt) { got.push_back(dt); }, &gA, "every", 0, 1, 0, false);
    // The interval timer fires in the second update, when 0.3 s have passed, yet receives its
    // interval of 0.25 and not the elapsed time.
    s.schedule([&](float dt) { got.push_back(dt); }, &gB, "interval", 0.25f, 0, 0, false);
    s.update(0.1f);
    s.update(0.2f);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FLOAT_EQ(got[0], 0.1f);
    EXPECT_FLOAT_EQ(got[1], 0.2f);
    EXPECT_FLOAT_EQ(got[2], 0.25f);
}

} // namespace
