// runOnEngineThread from several threads at once: every function runs once, on the engine
// thread, in the order each thread queued its own.
#include "engine/core/Director.h"
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

class DirectorThreads : public nbtest::EngineTest {};

TEST_F(DirectorThreads, FunctionsFromManyThreadsRunOnceOnTheEngineThread) {
    constexpr int kThreads = 6;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kThreads); // touched on the engine thread only
    std::atomic<int> offThread{0};
    std::atomic<int> done{0};
    std::atomic<bool> askedOffThread{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            if (director()->isEngineThread()) askedOffThread = true;
            for (int i = 0; i < kEach; ++i)
                director()->runOnEngineThread([&, t, i] {
                    if (!director()->isEngineThread()) ++offThread;
                    seen[t].push_back(i);
                });
            ++done;
        });
    }
    // Keep stepping frames while the threads queue.
    while (done.load() < kThreads) director()->stepFrame(0);
    for (auto& th : threads) th.join();
    director()->stepFrame(0);
    EXPECT_FALSE(askedOffThread.load());
    EXPECT_EQ(offThread.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

} // namespace
