// Work handed to host threads and back: the runners the host calls with the pooled copies,
// deferred calls asked from another thread, and the debug log written from many threads.
#include "core/ZoAsynCall.h"
#include "core/ZoSystem.h"
#include "engine/core/Director.h"
#include "tests/core/SystemTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class SystemThreadsTest : public nbtest::EngineTest {
protected:
    // Steps frames until done(), for at most 10 s of wall time (the host threads need real
    // time to start).
    template <typename F> bool stepUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            step(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    }
};

// What the host does with asynExecute(work, done): the worker runner with the work on a
// thread of its own, then the engine runner with the completion, on that same thread.
TEST_F(SystemThreadsTest, WorkRunsOnTheHostThreadAndTheCompletionOnTheEngineThread) {
    const std::thread::id engine = std::this_thread::get_id();
    std::atomic<bool> workRan{false};
    std::thread::id workThread;
    std::vector<std::string> order; // engine thread only
    bool doneOnEngine = false;
    ZoAsynCall::Function* work = ZoAsynCall::create([&] {
        workThread = std::this_thread::get_id();
        workRan = true;
    });
    ZoAsynCall::Function* done = ZoAsynCall::create([&] {
        doneOnEngine = std::this_thread::get_id() == engine;
        order.push_back(workRan ? "done after work" : "done before work");
    });
    std::thread host([&] {
        ZoAsynCall::runWork(work);
        ZoAsynCall::runOnEngine(done);
    });
    host.join();
    EXPECT_TRUE(workRan);
    EXPECT_NE(workThread, engine);
    EXPECT_TRUE(order.empty()); // nothing of the completion ran on the host thread
    ASSERT_TRUE(stepUntil([&] { return !order.empty(); }));
    EXPECT_TRUE(doneOnEngine);
    EXPECT_EQ(order, std::vector<std::string>{"done after work"});
    step(kFrame, 3);
    EXPECT_EQ(order.size(), 1u);
}

// Many completions from many host threads at once, while the engine thread keeps stepping.
TEST_F(SystemThreadsTest, CompletionsFromManyThreadsEachRunOnceOnTheEngineThread) {
    constexpr int kThreads = 8, kEach = 50;
    const std::thread::id engine = std::this_thread::get_id();
    int ran = 0;
    bool allOnEngine = true;
    std::atomic<int> finished{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t)
        hosts.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                ZoAsynCall::runOnEngine(ZoAsynCall::create([&] {
                    ++ran;
                    allOnEngine = allOnEngine && std::this_thread::get_id() == engine;
                }));
            ++finished;
        });
    EXPECT_TRUE(stepUntil([&] { return finished == kThreads && ran == kThreads * kEach; }));
    for (auto& h : hosts) h.join();
    step(kFrame, 2);
    EXPECT_EQ(ran, kThreads * kEach);
    EXPECT_TRUE(allOnEngine);
}

TEST_F(SystemThreadsTest, AThrowingWorkIsLoggedAndStaysOnItsThread) {
    nbtest::LogCapture capture;
    std::thread host([] { ZoAsynCall::runWork(ZoAsynCall::create([] { throw std::runtime_error("no disk"); })); });
    host.join();
    EXPECT_TRUE(capture.contains("no disk"));
    ZoAsynCall::runWork(nullptr); // a null copy is ignored
    ZoAsynCall::runOnEngine(nullptr);
}

TEST_F(SystemThreadsTest, ADeferredCallAskedFromAnotherThreadRunsOnTheEngineThread) {
    const std::thread::id engine = std::this_thread::get_id();
    bool ran = false, onEngine = false;
    std::thread other([&] {
        ZoSystem::delayExecute(0, [&] {
            ran = true;
            onEngine = std::this_thread::get_id() == engine;
        });
    });
    other.join();
    EXPECT_FALSE(ran);
    ASSERT_TRUE(stepUntil([&] { return ran; }));
    EXPECT_TRUE(onEngine);
}

// Lines written at once from several threads arrive whole, one per call.
TEST_F(SystemThreadsTest, LogLinesFromManyThreadsStayWhole) {
    nbtest::DebugLogCapture capture;
    constexpr int kThreads = 6, kEach = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            const std::string body(300, char('a' + t));
            for (int i = 0; i < kEach; ++i)
                ZoSystem::log("%d:%s", t, body.c_str());
        });
    for (auto& th : threads) th.join();
    const auto lines = nbtest::DebugLogCapture::texts(nbtest::DebugLogCapture::take(), "DiVav debug");
    ASSERT_EQ(lines.size(), size_t(kThreads * kEach));
    for (const std::string& line : lines) {
        const size_t at = line.find(" DiVav: ");
        ASSERT_NE(at, std::string::npos) << line;
        const std::string text = line.substr(at + 8);
        const int t = text[0] - '0';
        EXPECT_EQ(text, std::to_string(t) + ":" + std::string(300, char('a' + t)));
    }
}

} // namespace
