/*
 * Exercises the dispatch's rules through recording listeners that write "name:id" into one shared
 * log, which the tests compare with the expected call order. A send delivers at once and returns a
 * listener's value, while a post waits in a queue until frame() runs the pump. Both walk the
 * listeners from the highest order down and end in the default processing unless a listener stops
 * the message. Changes to the listener list made during a delivery are held back until a later one
 * starts. Arguments with a release function are released after a post's delivery, never after a
 * send.
 */
#include "tests/messaging/dispatch_test_support.h"

#include <thread>

namespace {

TEST_F(DispatchTest, OneInstance) {
    EXPECT_EQ(ZoMessageDispatch::shareDispatch(), dispatch);
}

// The two listeners at 5 are added with another one between them, so their order in the log comes
// from addition order within the group. Negative orders are allowed and run last.
TEST_F(DispatchTest, HighestOrderFirstAndEqualOrdersInAdditionOrder) {
    listener("first5", 5);
    listener("zero", 0);
    listener("second5", 5);
    listener("minus", -3);
    listener("ten", 10);
    dispatch->sendMessage(100, nullptr, nullptr);
    EXPECT_EQ(log->calls, (Calls{"ten:100", "first5:100", "second5:100", "zero:100", "minus:100"}));
}

TEST_F(DispatchTest, SendReturnsTheLastCalledListenersValue) {
    const unsigned before = defaultCount();
    EXPECT_EQ(dispatch->sendMessage(7, nullptr, nullptr), 0) << "no listener: 0";
    EXPECT_EQ(defaultCount(), before + 1) << "and the default processing still sees it";
    listener("a", 2, 11);
    listener("b", 1, 22);
    EXPECT_EQ(dispatch->sendMessage(7, nullptr, nullptr), 22);
    RecordingListener* stopper = listener("c", 3, 33);
    // The stopper has the highest order and ends the delivery at id 7, so "a" and "b" are not
    // called and cannot replace its 33 with 11 or 22.
    stopper->stopId = 7;
    EXPECT_EQ(dispatch->sendMessage(7, nullptr, nullptr), 33) << "the stopper was the last one called";
}

TEST_F(DispatchTest, DuringThePumpAListenersReturnValueDecidesNothing) {
    // Non-zero values, as a handler that "handled" the message returns them.
    listener("first", 3, 1);
    listener("second", 2, -1);
    listener("third", 1, 0);
    // The default processor's counter is not assumed to start at zero, so the tests compare it
    // with a value taken beforehand.
    const unsigned before = defaultCount();
    dispatch->postMessage(5, nullptr, nullptr);
    frame();
    EXPECT_EQ(log->calls, (Calls{"first:5", "second:5", "third:5"}));
    EXPECT_EQ(defaultCount(), before + 1) << "the default processing still sees it";
}

TEST_F(DispatchTest, ClearingPropagateStopsLaterListenersAndTheDefaultForSendsAndPosts) {
    listener("high", 9);
    RecordingListener* mid = listener("mid", 5);
    listener("low", 1);
    // Stopping is tied to one id: 42 ends at "mid", which is itself still called, while 43 passes
    // through to "low" and the default processing.
    mid->stopId = 42;
    const unsigned before = defaultCount();
    dispatch->sendMessage(42, nullptr, nullptr);
    EXPECT_EQ(log->calls, (Calls{"high:42", "mid:42"}));
    EXPECT_EQ(defaultCount(), before);

    log->calls.clear();
    dispatch->postMessage(42, nullptr, nullptr);
    dispatch->postMessage(43, nullptr, nullptr);
    frame();
    EXPECT_EQ(log->calls, (Calls{"high:42", "mid:42", "high:43", "mid:43", "low:43"}));
    EXPECT_EQ(defaultCount(), before + 1) << "only 43 reached the default processing";
    EXPECT_EQ(dispatch->getDefaultProcessor().getLastMessageId(), 43);
}

TEST_F(DispatchTest, PostsWaitForThePumpAndArriveInPostingOrder) {
    listener("l", 0);
    dispatch->postMessage(1, nullptr, nullptr);
    dispatch->postMessage(SZoMessageInfo(2, nullptr, nullptr));
    EXPECT_TRUE(log->calls.empty()) << "nothing is delivered at post time";
    EXPECT_EQ(dispatch->getPostedCount(), 2u);
    frame();
    EXPECT_EQ(log->calls, (Calls{"l:1", "l:2"}));
    EXPECT_EQ(dispatch->getPostedCount(), 0u);
    frame();
    EXPECT_EQ(log->calls.size(), 2u) << "each message is delivered once";
}

TEST_F(DispatchTest, APostDuringThePumpArrivesNextFrameAfterEverythingPostedBeforeIt) {
    RecordingListener* l = listener("l", 0);
    l->onMessage = [this](SZoMessageInfo& info) {
        // Message 3 is posted while 2 is still undelivered, so it must come after 2 and wait a
        // frame. Message 4 is posted later, between the frames, and so follows 3 in the second
        // one.
        if (info.messageId == 1) dispatch->postMessage(3, nullptr, nullptr);
    };
    dispatch->postMessage(1, nullptr, nullptr);
    dispatch->postMessage(2, nullptr, nullptr);
    frame();
    EXPECT_EQ(log->calls, (Calls{"l:1", "l:2"}));
    dispatch->postMessage(4, nullptr, nullptr);
    frame();
    EXPECT_EQ(log->calls, (Calls{"l:1", "l:2", "l:3", "l:4"}));
}

TEST_F(DispatchTest, AddingTheSameObjectTwiceLeavesOneEntryAtTheEndOfItsGroup) {
    RecordingListener* a = listener("a", 1);
    listener("b", 1);
    // Adding a known object moves its entry instead of making a second one: with equal orders "a"
    // drops behind "b", and order 7 further down brings it to the front again.
    dispatch->addListener(a, 1);
    EXPECT_EQ(dispatch->getListenerCount(), 2u);
    dispatch->sendMessage(5, nullptr, nullptr);
    EXPECT_EQ(log->calls, (Calls{"b:5", "a:5"}));
    log->calls.clear();
    dispatch->addListener(a, 7);
    dispatch->sendMessage(5, nullptr, nullptr);
    EXPECT_EQ(log->calls, (Calls{"a:5", "b:5"})) << "re-adding with a new order moves it";
    dispatch->removeListener(a);
    // Removing an object that is no longer registered changes nothing, so the count stays at 1 for
    // "b".
    dispatch->removeListener(a);
    EXPECT_EQ(dispatch->getListenerCount(), 1u);
}

TEST_F(DispatchTest, RegistrationDuringDeliveryTakesEffectAtTheNextPump) {
    // This listener is created without being registered, so its first registration is the one made
    // inside the delivery.
    auto late = std::make_unique<RecordingListener>("late", log);
    RecordingListener* a = listener("a", 5);
    RecordingListener* b = listener("b", 1);
    a->onMessage = [&](SZoMessageInfo& info) {
        if (info.messageId == 1) {
            dispatch->addListener(late.get(), 9);
            dispatch->removeListener(b);
        }
    };
    dispatch->postMessage(1, nullptr, nullptr);
    // The second message shows that the changes wait for the whole pump and not just for the
    // message that asked for them: "b" still gets 2 and "late" does not.
    dispatch->postMessage(2, nullptr, nullptr);
    frame();
    // Neither change applies within the pump that asked for it.
    EXPECT_EQ(log->calls, (Calls{"a:1", "b:1", "a:2", "b:2"}));
    EXPECT_EQ(dispatch->getPendingChangeCount(), 2u);
    log->calls.clear();
    dispatch->postMessage(3, nullptr, nullptr);
    frame();
    EXPECT_EQ(log->calls, (Calls{"late:3", "a:3"}));
    // The dispatch holds a plain pointer here, so the listener is taken out before the unique_ptr
    // destroys it.
    dispatch->removeListener(late.get());
}

TEST_F(DispatchTest, AddThenRemoveDuringOneDeliveryKeepsOnlyTheLatestRequest) {
    auto other = std::make_unique<RecordingListener>("other", log);
    RecordingListener* a = listener("a", 0);
    a->onMessage = [&](SZoMessageInfo&) {
        dispatch->addListener(other.get(), 1);
        dispatch->removeListener(other.get());
    };
    dispatch->sendMessage(1, nullptr, nullptr);
    // The remove replaces the add queued for the same object, which leaves one pending change
    // instead of two.
    EXPECT_EQ(dispatch->getPendingChangeCount(), 1u);
    // Starting this send applies the pending remove, then the callback queues the same pair again.
    // The count of 1 is "a" alone.
    dispatch->sendMessage(2, nullptr, nullptr);
    EXPECT_EQ(dispatch->getListenerCount(), 1u) << "the later remove won";
    a->onMessage = nullptr;
}

TEST_F(DispatchTest, FunctionListenersJoinAtTheNextDeliveryAndCannotBeRemoved) {
    auto seen = std::make_shared<std::vector<int>>();
    dispatch->addListener(
        [seen](SZoMessageInfo& info) {
            seen->push_back(info.messageId);
            return 5;
        },
        3);
    EXPECT_EQ(dispatch->getListenerCount(), 0u) << "not applied at once";
    EXPECT_EQ(dispatch->getPendingChangeCount(), 1u);
    listener("obj", 1, 9);
    EXPECT_EQ(dispatch->getListenerCount(), 2u) << "an object's change applies the pending list";
    // The function at order 3 runs first and returns 5, then "obj" at order 1 returns 9, and the
    // last value wins.
    EXPECT_EQ(dispatch->sendMessage(8, nullptr, nullptr), 9);
    EXPECT_EQ(*seen, (std::vector<int>{8}));
    // Each add is a new entry; an empty function is never called and leaves the result alone.
    dispatch->addListener(
        [seen](SZoMessageInfo& info) {
            seen->push_back(-info.messageId);
            return 6;
        },
        0);
    // The empty function sits last, at -1, where a value of its own would replace the result. The
    // send still returns 6, from the function at 0, yet the empty one takes up an entry: with two
    // real functions and "obj" the count is 4.
    dispatch->addListener(ZoMessageDispatch::ListenerFunc(), -1);
    EXPECT_EQ(dispatch->sendMessage(9, nullptr, nullptr), 6);
    EXPECT_EQ(*seen, (std::vector<int>{8, 9, -9}));
    EXPECT_EQ(dispatch->getListenerCount(), 4u);
}

TEST_F(DispatchTest, ANestedSendIsDeliveredAtOnceWithoutApplyingPendingChanges) {
    auto late = std::make_unique<RecordingListener>("late", log);
    RecordingListener* outer = listener("outer", 2);
    listener("inner", 1);
    outer->onMessage = [&](SZoMessageInfo& info) {
        // The nested message 2 reaches this same listener again, so without this check the
        // callback would send without end.
        if (info.messageId != 1) return;
        dispatch->addListener(late.get(), 5);
        dispatch->sendMessage(2, nullptr, nullptr);
    };
    dispatch->postMessage(1, nullptr, nullptr);
    frame();
    // Message 2 runs to its end inside the callback for 1, before "inner" gets 1. "late" is
    // missing from both because its add is still pending while the outer delivery runs.
    EXPECT_EQ(log->calls, (Calls{"outer:1", "outer:2", "inner:2", "inner:1"}));
    dispatch->removeListener(late.get());
}

int gReleased1 = 0, gReleased2 = 0;
void* gLastReleased = nullptr;
void release1(void* p) {
    ++gReleased1;
    gLastReleased = p;
}
void release2(void*) {
    ++gReleased2;
}

TEST_F(DispatchTest, ReleaseFunctionsRunAfterDeliveryOfPostsOnly) {
    int a = 1, b = 2;
    RecordingListener* l = listener("l", 0);
    // Starting at -1 tells "message 1 never arrived" apart from the expected 0, which means it
    // arrived before any release.
    int releasedWhileDelivering = -1;
    l->onMessage = [&](SZoMessageInfo& info) {
        if (info.messageId == 1) releasedWhileDelivering = gReleased1;
    };

    SZoMessageInfo both(1, &a, &b);
    both.releaseParam1 = &release1;
    both.releaseParam2 = &release2;
    dispatch->postMessage(both);
    SZoMessageInfo nullParam(2, nullptr, &b);
    nullParam.releaseParam1 = &release1; // param1 is null: no call
    dispatch->postMessage(nullParam);
    SZoMessageInfo noFunc(3, &a, nullptr);
    dispatch->postMessage(noFunc);
    frame();
    EXPECT_EQ(releasedWhileDelivering, 0) << "release comes after delivery";
    EXPECT_EQ(gReleased1, 1);
    // Only the first message sets releaseParam2. The second carries &b as well but names no
    // function for it, so it adds nothing to this count.
    EXPECT_EQ(gReleased2, 1);
    EXPECT_EQ(gLastReleased, &a);

    // The same record is sent with its release functions still set, so unchanged counts show that
    // a send leaves the arguments to its caller.
    dispatch->sendMessage(both);
    EXPECT_EQ(gReleased1, 1) << "a send never releases";
    EXPECT_EQ(gReleased2, 1);
}

// Counts its living instances, so a test can see when a copy is made and destroyed. The copy
// constructor has to count too, because each copy's destructor subtracts one.
struct Marshalled {
    static int alive;
    int value[3];
    Marshalled(const Marshalled& o) : value{o.value[0], o.value[1], o.value[2]} { ++alive; }
    explicit Marshalled(int v) : value{v, v + 1, v + 2} { ++alive; }
    ~Marshalled() { --alive; }
};
int Marshalled::alive = 0;

TEST_F(DispatchTest, MarshalledArgumentIsAPoolCopyDestroyedAfterDelivery) {
    RecordingListener* l = listener("l", 0);
    int got = 0;
    const void* seenPtr = nullptr;
    l->onMessage = [&](SZoMessageInfo& info) {
        seenPtr = info.param1;
        // The original built from 40 holds 40, 41 and 42, so reading 42 from the last element
        // shows that the copy is complete although the original is gone by then.
        got = static_cast<Marshalled*>(info.param1)->value[2];
    };
    {
        Marshalled original(40);
        dispatch->postMarshalMessage(77, original);
        EXPECT_EQ(Marshalled::alive, 2) << "the copy exists while the message waits";
    }
    EXPECT_EQ(Marshalled::alive, 1);
    frame();
    EXPECT_EQ(got, 42);
    EXPECT_EQ(Marshalled::alive, 0);
    // The copy's block went back to the pool.
    void* block = ZoPoolAllocator::allocate(sizeof(Marshalled));
    // The pointer is compared as an address only, since the object there has been destroyed. The
    // match relies on the pool handing out the block of this size that was freed last.
    EXPECT_EQ(block, seenPtr);
    ZoPoolAllocator::deallocate(block, sizeof(Marshalled));
}

TEST_F(DispatchTest, AStoppedPostStillReleasesItsArguments) {
    listener("stopper", 1)->stopId = 9;
    listener("after", 0);
    const unsigned before = defaultCount();
    // The temporary dies at the end of this statement, so the one instance counted next is the
    // queued copy.
    dispatch->postMarshalMessage(9, Marshalled(1));
    EXPECT_EQ(Marshalled::alive, 1);
    frame();
    EXPECT_EQ(log->calls, (Calls{"stopper:9"}));
    EXPECT_EQ(defaultCount(), before);
    EXPECT_EQ(Marshalled::alive, 0) << "the copy is destroyed whether or not the message travelled on";
}

TEST_F(DispatchTest, PumpSurvivesAnEngineReset) {
    listener("l", 0);
    dispatch->postMessage(1, nullptr, nullptr);
    frame();
    // The first message proved that the pump was running, so the second one arrives only if the
    // pump is scheduled again after the reset.
    eng::Director::getInstance()->reset(); // drops every timer
    dispatch->postMessage(2, nullptr, nullptr);
    frame();
    EXPECT_EQ(log->calls, (Calls{"l:1", "l:2"}));
}

TEST_F(DispatchTest, APostFromAnotherThreadIsQueuedOnTheEngineThreadAndDeliveredThatFrame) {
    RecordingListener* l = listener("l", 0);
    bool onEngineThread = false;
    l->onMessage = [&](SZoMessageInfo&) { onEngineThread = eng::Director::getInstance()->isEngineThread(); };
    std::thread host([this] { dispatch->postMessage(61, nullptr, nullptr); });
    host.join();
    // The join guarantees that postMessage has returned, yet the count is still 0: the post is
    // waiting to be handed to the engine thread. The next frame does both steps, queuing it and
    // then pumping it.
    EXPECT_EQ(dispatch->getPostedCount(), 0u) << "the host thread did not touch the queues";
    frame();
    EXPECT_EQ(log->calls, (Calls{"l:61"}));
    EXPECT_TRUE(onEngineThread);
}

} // namespace
