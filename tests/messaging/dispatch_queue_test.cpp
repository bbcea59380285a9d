// The queues across many frames: storage kept from frame to frame must not
// repeat, lose or reorder messages, and the pump must come back after every
// engine reset.
#include "tests/messaging/dispatch_test_support.h"

#include <cstdint>

#include <string>

namespace {

int gReleased = 0;
void countRelease(void*) {
    ++gReleased;
}

TEST_F(DispatchTest, ThousandsOfPostsPerFrameArriveOnceInOrderWithOneReleaseEach) {
    std::vector<int> seen;
    dispatch->addListener(
        [&](SZoMessageInfo& info) {
            seen.push_back(info.messageId);
            return 0;
        },
        0);
    frame(); // the function listener joins
    int next = 0;
    // The sizes shrink and grow on purpose: 10 after 3000 would show leftovers of the larger
    // frame, 0 checks an empty one, and 5000 needs more room than any frame before it.
    for (int count : {3000, 10, 0, 5000, 1}) {
        seen.clear();
        gReleased = 0;
        std::vector<int> expected;
        for (int i = 0; i < count; ++i, ++next) {
            // Ids go on across the frames, so a message from an earlier frame cannot pass for a
            // new one. The argument is next + 1 because the first message would otherwise carry a
            // null pointer, which is not released, and the count would be one short.
            SZoMessageInfo info(20000 + next, reinterpret_cast<void*>(static_cast<intptr_t>(next + 1)), nullptr);
            info.releaseParam1 = &countRelease;
            dispatch->postMessage(info);
            expected.push_back(20000 + next);
        }
        EXPECT_EQ(dispatch->getPostedCount(), static_cast<size_t>(count));
        frame();
        EXPECT_EQ(seen, expected) << "a frame of " << count;
        EXPECT_EQ(gReleased, count);
        EXPECT_EQ(dispatch->getPostedCount(), 0u);
    }
}

TEST_F(DispatchTest, TheReleaseSeesWhatTheListenersLeftInTheRecord) {
    RecordingListener* taker = listener("taker", 1);
    taker->onMessage = [](SZoMessageInfo& info) {
        // Listeners get the record by reference, and the release looks at it only after delivery.
        // Nulling param1 therefore cancels the release for message 2, leaving two of the three.
        if (info.messageId == 2) info.param1 = nullptr; // takes the argument over
    };
    for (int id : {1, 2, 3}) {
        // The address only has to be non-null, since countRelease ignores its argument.
        SZoMessageInfo info(id, &gReleased, nullptr);
        info.releaseParam1 = &countRelease;
        dispatch->postMessage(info);
    }
    gReleased = 0;
    frame();
    EXPECT_EQ(log->calls, (Calls{"taker:1", "taker:2", "taker:3"}));
    EXPECT_EQ(gReleased, 2) << "the message whose argument was taken over is not released";
}

TEST_F(DispatchTest, MessagesWaitingAcrossAResetAreDeliveredOnceThePumpIsBack) {
    listener("l", 0);
    for (int round = 0; round < 3; ++round) {
        dispatch->postMessage(100 + round, nullptr, nullptr);
        eng::Director::getInstance()->reset(); // drops the pump with a message waiting
        // This post joins the one that was waiting when the timers were dropped, and a single
        // frame must deliver both, older first. Three rounds show that the pump comes back every
        // time and not just once.
        dispatch->postMessage(200 + round, nullptr, nullptr);
        frame();
    }
    EXPECT_EQ(log->calls, (Calls{"l:100", "l:200", "l:101", "l:201", "l:102", "l:202"}));
}

TEST_F(DispatchTest, APostFromAListenerOfAPumpedMessageWaitsForTheNextFrame) {
    RecordingListener* l = listener("l", 0);
    l->onMessage = [this](SZoMessageInfo& info) {
        // Each message posts its successor until 5 ends the chain, so frame f delivers exactly
        // message f. If the pump also took posts made while it runs, the first frame would log all
        // five.
        if (info.messageId < 5) dispatch->postMessage(info.messageId + 1, nullptr, nullptr);
    };
    dispatch->postMessage(1, nullptr, nullptr);
    for (int f = 1; f <= 5; ++f) {
        frame();
        EXPECT_EQ(log->calls.size(), static_cast<size_t>(f)) << "one message per frame";
    }
    EXPECT_EQ(log->calls, (Calls{"l:1", "l:2", "l:3", "l:4", "l:5"}));
}

} // namespace
