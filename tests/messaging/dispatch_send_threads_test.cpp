// Sends and marshalled strings from host threads while the engine thread runs frames: the
// listeners run on the engine thread (or with its turn) only, a sender gets their result, a
// stopped frame loop neither deadlocks nor drops a send, and no string count is shared across
// threads (run under TSan).
#include "tests/engine/LogCapture.h"
#include "tests/messaging/dispatch_test_support.h"

#include "core/ZoString.h"
#include "core/ZoStringList.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The test thread plays the engine thread; it runs frames until `done`.
template <class Done> void runFramesUntil(Done done) {
    while (!done()) {
        eng::Director::getInstance()->stepFrame(1.0f / 60.0f);
        std::this_thread::yield();
    }
}

TEST_F(DispatchTest, MarshalledStringsFromAHostThreadShareNoCount) {
    constexpr int kPosts = 400;
    std::vector<ZoString> kept; // engine-thread copies of every string, sharing its buffer
    std::vector<int> numbers;
    int listed = 0;
    dispatch->addListener(
        [&](SZoMessageInfo& info) {
            if (info.messageId == 61) {
                const ZoString& s = *static_cast<const ZoString*>(info.param1);
                kept.push_back(s);
                numbers.push_back(s.asInt());
            } else if (info.messageId == 62) {
                const ZoStringList& l = *static_cast<const ZoStringList*>(info.param1);
                ZoStringList copy = l;
                listed += copy.getCount() == 2 && copy[1] == "b";
            }
            return 0;
        },
        0);
    std::atomic<bool> finished{false};
    std::thread host([&] {
        for (int i = 0; i < kPosts; ++i) {
            ZoString mine(0, "%d", i);
            dispatch->postMarshalMessage(61, mine);
            // The sender keeps its string a while, as callers do; the engine thread copies
            // the posted one meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (i % 10 == 0) {
                ZoStringList list;
                list.add("a");
                list.add("b");
                dispatch->postMarshalMessage(62, list);
            }
        }
        finished = true;
    });
    runFramesUntil([&] { return finished.load(); });
    host.join();
    frame();
    frame();
    ASSERT_EQ(numbers.size(), static_cast<size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(numbers[static_cast<size_t>(i)], i);
    EXPECT_EQ(listed, kPosts / 10);
    for (const ZoString& s : kept)
        EXPECT_EQ(s.getRefCount(), 1) << "the pool copy was this string's only other sharer";
}

class ThreadCheckingListener : public ZoMessageDispatchListener {
public:
    int onZoMessageProcess(SZoMessageInfo& info) override {
        if (!eng::Director::getInstance()->isEngineThread()) ++offThread;
        ++calls;
        // A value the sender can check: its argument plus the message id.
        return static_cast<int>(reinterpret_cast<intptr_t>(info.param1)) + info.messageId;
    }
    int calls = 0;
    int offThread = 0;
};

TEST_F(DispatchTest, HostThreadSendsRunOnTheEngineThreadAndReturnTheirResult) {
    constexpr int kSends = 300;
    ThreadCheckingListener checker;
    dispatch->addListener(&checker, 0);
    eng::Director* director = eng::Director::getInstance();
    director->beginFrameLoop();
    // The application is in the background: the loop keeps stepping with the animation stopped.
    director->stopAnimation();
    std::atomic<int> running{2};
    std::atomic<int> wrong{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < 2; ++t) {
        hosts.emplace_back([&, t] {
            for (int i = 0; i < kSends; ++i) {
                const int id = t == 0 ? 19 : 24;
                const int result = dispatch->sendMessage(id, reinterpret_cast<void*>(static_cast<intptr_t>(i)), nullptr);
                if (result != i + id) ++wrong;
            }
            running.fetch_sub(1);
        });
    }
    // Meanwhile the engine thread sends and posts of its own.
    int own = 0;
    runFramesUntil([&] {
        if (dispatch->sendMessage(18, reinterpret_cast<void*>(static_cast<intptr_t>(own)), nullptr) != own + 18)
            ++wrong;
        dispatch->postMessage(70, nullptr, nullptr);
        ++own;
        return running.load() == 0;
    });
    for (std::thread& h : hosts)
        h.join();
    director->endFrameLoop();
    director->startAnimation();
    frame();
    EXPECT_EQ(wrong.load(), 0) << "each sender got its own listeners' result";
    EXPECT_EQ(checker.offThread, 0) << "no listener ran off the engine thread";
    EXPECT_EQ(checker.calls, 2 * kSends + 2 * own) << "every send and post delivered once";
    dispatch->removeListener(&checker);
}

TEST_F(DispatchTest, HostThreadSendWithoutAFrameLoopIsDeliveredOnceAtOnce) {
    ThreadCheckingListener checker;
    dispatch->addListener(&checker, 0);
    nbtest::LogCapture lines;
    int result = -1;
    std::thread host([&] { result = dispatch->sendMessage(19, reinterpret_cast<void*>(5), nullptr); });
    host.join(); // no engine thread runs frames: the send must not wait for one
    EXPECT_EQ(result, 24);
    EXPECT_EQ(checker.offThread, 0) << "it ran holding the engine's turn";
    frame();
    EXPECT_EQ(checker.calls, 1) << "not delivered late again";
    EXPECT_EQ(lines.count("not delivered"), 0u);
    dispatch->removeListener(&checker);
}

// A host thread that sends 19 into `result`; returns once the send has most likely queued.
std::thread startHostSend(int& result) {
    std::atomic<bool> sending{false};
    std::thread host([&sending, &result] {
        sending = true;
        result = ZoMessageDispatch::shareDispatch()->sendMessage(19, reinterpret_cast<void*>(5), nullptr);
    });
    while (!sending.load())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return host;
}

TEST_F(DispatchTest, ASenderWaitingWhenTheLoopEndsIsAnswered) {
    ThreadCheckingListener checker;
    dispatch->addListener(&checker, 0);
    eng::Director* director = eng::Director::getInstance();
    director->beginFrameLoop();
    int result = -1;
    std::thread host = startHostSend(result); // most likely queued by now
    director->endFrameLoop();                                   // no frame ran: the end answers it
    host.join();
    EXPECT_EQ(checker.offThread, 0);
    // Queued before the end: delivered by it; after it: on the host's thread. Once either way.
    EXPECT_EQ(result, 24);
    EXPECT_EQ(checker.calls, 1);
    dispatch->removeListener(&checker);
}

TEST_F(DispatchTest, ASenderWaitingWhenTheEngineIsResetIsDeliveredOnce) {
    ThreadCheckingListener checker;
    dispatch->addListener(&checker, 0);
    eng::Director* director = eng::Director::getInstance();
    director->beginFrameLoop();
    int result = -1;
    std::thread host = startHostSend(result);
    director->reset(); // drops the queued send unrun: its sender delivers it itself
    host.join();
    frame();
    EXPECT_EQ(result, 24);
    EXPECT_EQ(checker.calls, 1);
    dispatch->removeListener(&checker);
}

} // namespace
