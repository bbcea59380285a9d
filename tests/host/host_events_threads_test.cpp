// The three host messages delivered at once (18 foreground, 19 background, 24 message-box
// filter test), called from host threads in every state of the frame loop: each reaches its
// listeners exactly once, one delivery at a time, a sender gets their result, a send nested
// in a listener does not deadlock, and the foreground guard reads the engine's surface
// without a race (run under TSan).
#include "messaging/SZoMessageFilterTestInfo.h"
#include "platform/ZoHostCallbacks.h"
#include "tests/messaging/dispatch_test_support.h"
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int kNested = 77; // sent from inside the listener of 19

// Counts per message; the counts are plain on purpose: deliveries on two threads at once
// are a race that TSan reports, and `overlapped` catches in any build.
class HostEventListener : public ZoMessageDispatchListener {
public:
    int onZoMessageProcess(SZoMessageInfo& info) override {
        if (info.messageId == kNested) {
            ++nested; // inside the delivery of 19, on its thread
            return 0;
        }
        if (inside.fetch_add(1) != 0) overlapped = true;
        int result = 0;
        switch (info.messageId) {
        case 18: ++foreground; break;
        case 19:
            ++background;
            ZoMessageDispatch::shareDispatch()->sendMessage(kNested, nullptr, nullptr);
            break;
        case 24: {
            ++filterTests;
            // Odd tags are handled: the host must get this answer back.
            result = static_cast<const SZoMessageFilterTestInfo*>(info.param1)->tag % 2;
            break;
        }
        default: break;
        }
        inside.fetch_sub(1);
        return result;
    }
    int foreground = 0;
    int background = 0;
    int filterTests = 0;
    int nested = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
};

enum class LoopState { NotYetStarted, Running, Stopped };

struct StateCase {
    const char* name;
    LoopState state;
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

class HostEvents : public DispatchTest, public ::testing::WithParamInterface<StateCase> {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        if (IsSkipped()) return;
        dispatch->addListener(&listener, 0);
        eng::Director::getInstance()->setPlatform(&platform); // the view exists: 18 is sent
    }
    void TearDown() override {
        dispatch->removeListener(&listener);
        eng::Director::getInstance()->setPlatform(nullptr);
        DispatchTest::TearDown();
    }
    // The test thread plays the engine thread in `state` until every host thread is done.
    void playEngineThread(LoopState state, const std::atomic<int>& hostsLeft) {
        eng::Director* director = eng::Director::getInstance();
        switch (state) {
        case LoopState::NotYetStarted:
            // No frame has run yet, and none runs while the hosts call.
            while (hostsLeft.load() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            break;
        case LoopState::Running:
            director->beginFrameLoop();
            while (hostsLeft.load() > 0) {
                director->stepFrame(1.0f / 60.0f);
                std::this_thread::yield();
            }
            director->endFrameLoop();
            break;
        case LoopState::Stopped:
            // The host's background hook ended the loop; the engine thread still runs a
            // frame of its own now and then.
            director->beginFrameLoop();
            director->stepFrame(1.0f / 60.0f);
            director->endFrameLoop();
            while (hostsLeft.load() > 0) {
                director->stepFrame(1.0f / 60.0f);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            break;
        }
    }

    HostEventListener listener;
    nbtest::ScriptedPlatform platform;
};

TEST_P(HostEvents, EachReachesItsListenersOnceWithItsResult) {
    constexpr int kEach = 60;
    std::atomic<int> hostsLeft{2};
    std::atomic<int> wrongAnswers{0};
    std::thread lifecycle([&] {
        for (int i = 0; i < kEach; ++i) {
            zcbAppEnterBackground();
            zcbAppEnterForeground();
        }
        hostsLeft.fetch_sub(1);
    });
    std::thread dialogs([&] {
        for (int tag = 0; tag < kEach; ++tag)
            if (zcbMessageBoxFilterTest("Rate", "Like it?", "Yes", "No", nullptr, tag) != tag % 2) ++wrongAnswers;
        hostsLeft.fetch_sub(1);
    });
    playEngineThread(GetParam().state, hostsLeft);
    lifecycle.join();
    dialogs.join();
    EXPECT_EQ(listener.background, kEach);
    EXPECT_EQ(listener.foreground, kEach);
    EXPECT_EQ(listener.filterTests, kEach);
    EXPECT_EQ(listener.nested, kEach) << "a send from a listener is delivered, not deadlocked";
    EXPECT_EQ(wrongAnswers.load(), 0) << "each filter test answers the host with its listeners' result";
    EXPECT_FALSE(listener.overlapped.load()) << "two deliveries ran at once";
}

INSTANTIATE_TEST_SUITE_P(LoopStates, HostEvents,
                         ::testing::Values(StateCase{"NotYetStarted", LoopState::NotYetStarted},
                                           StateCase{"Running", LoopState::Running},
                                           StateCase{"Stopped", LoopState::Stopped}),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

TEST_F(DispatchTest, ForegroundGuardReadsTheSurfaceWhileTheEngineThreadSetsIt) {
    HostEventListener listener;
    dispatch->addListener(&listener, 0);
    nbtest::ScriptedPlatform platform;
    eng::Director* director = eng::Director::getInstance();
    constexpr int kCalls = 200;
    std::atomic<bool> done{false};
    director->beginFrameLoop();
    std::thread host([&] {
        for (int i = 0; i < kCalls; ++i) zcbAppEnterForeground();
        done = true;
    });
    // The engine thread makes and drops its view between frames while the host reports.
    for (int frame = 0; !done.load(); ++frame) {
        director->setPlatform(frame % 2 ? &platform : nullptr);
        director->stepFrame(1.0f / 60.0f);
    }
    host.join();
    director->endFrameLoop();
    EXPECT_LE(listener.foreground, kCalls);
    // With no frame loop: no view, nothing is sent; a view, one delivery.
    const int before = listener.foreground;
    director->setPlatform(nullptr);
    std::thread([] { zcbAppEnterForeground(); }).join();
    EXPECT_EQ(listener.foreground, before);
    director->setPlatform(&platform);
    std::thread([] { zcbAppEnterForeground(); }).join();
    EXPECT_EQ(listener.foreground, before + 1);
    director->setPlatform(nullptr);
    dispatch->removeListener(&listener);
}

} // namespace
