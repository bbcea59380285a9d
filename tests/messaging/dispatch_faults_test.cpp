// Listeners that misbehave: one that throws, one destroyed while a delivery runs. The
// queues, the order and the releases hold; a freed listener is never reached (ASan).
#include "tests/engine/LogCapture.h"
#include "tests/messaging/dispatch_test_support.h"

#include <stdexcept>

namespace {

// The index is the pointer value itself: the tests pass small integers as param1, so a slot says
// which message was released and how often. Such values must stay within 0 to 7.
int g_released[8];
void countRelease(void* p) {
    ++g_released[reinterpret_cast<intptr_t>(p)];
}

class ThrowingListener : public ZoMessageDispatchListener {
public:
    explicit ThrowingListener(std::shared_ptr<DeliveryLog> log) : m_log(std::move(log)) {}
    // The call is recorded before any throw, so a failed delivery still shows in the log. The 5 is
    // returned only for ids that do not throw.
    int onZoMessageProcess(SZoMessageInfo& info) override {
        m_log->calls.push_back("thrower:" + std::to_string(info.messageId));
        if (info.messageId == 101) throw std::runtime_error("listener failed");
        // An int is not a std::exception, so surviving 102 takes a catch-all as well as the
        // handler that would be enough for 101.
        if (info.messageId == 102) throw 7;
        return 5;
    }

private:
    std::shared_ptr<DeliveryLog> m_log;
};

// Records its calls; its destructor unregisters it, as a well-behaved listener does.
class SelfRemovingListener : public RecordingListener {
public:
    // With unregister false this destructor makes no removeListener call, which lets a test check
    // that the dispatch notices the death by itself.
    SelfRemovingListener(std::string name, std::shared_ptr<DeliveryLog> log, bool unregister)
        : RecordingListener(std::move(name), std::move(log)), m_unregister(unregister) {}
    ~SelfRemovingListener() override {
        if (m_unregister) ZoMessageDispatch::shareDispatch()->removeListener(this);
    }

private:
    bool m_unregister;
};

TEST_F(DispatchTest, AThrowingListenerBreaksNeitherTheQueuesNorTheReleases) {
    for (int& r : g_released) r = 0;
    ThrowingListener thrower(log);
    // Order 5 puts the thrower ahead of "after" at 1, so an "after" entry for 101 or 102 proves
    // that the delivery went on past the throw.
    dispatch->addListener(&thrower, 5);
    listener("after", 1);
    nbtest::LogCapture lines;
    for (intptr_t id : {100, 101, 102, 103}) {
        // The argument doubles as the slot in g_released: 101 gives 1, 102 gives 2 and 103 gives
        // 3. For 100 the result is a null pointer, hence the replacement with 4 below.
        SZoMessageInfo info(static_cast<int>(id), reinterpret_cast<void*>(id - 100), nullptr);
        info.releaseParam1 = &countRelease;
        if (id == 100) info.param1 = reinterpret_cast<void*>(4); // param1 0 would skip the release
        dispatch->postMessage(info);
    }
    frame();
    EXPECT_EQ(log->calls, (Calls{"thrower:100", "after:100", "thrower:101", "after:101", "thrower:102", "after:102",
                                 "thrower:103", "after:103"}))
        << "each message once, in posting order, to every listener";
    EXPECT_EQ(g_released[4], 1);
    EXPECT_EQ(g_released[1], 1);
    EXPECT_EQ(g_released[2], 1);
    EXPECT_EQ(g_released[3], 1);
    EXPECT_EQ(lines.count("threw"), 2u) << "one line per throw";
    log->calls.clear();
    // Two more frames would deliver a message again, or release it twice, if a throw had left it
    // in a queue.
    frame();
    frame();
    EXPECT_TRUE(log->calls.empty()) << "nothing is delivered again";
    EXPECT_EQ(g_released[1], 1);
    EXPECT_EQ(dispatch->getPostedCount(), 0u);

    // A send: no exception reaches the sender, the later listeners still see it.
    log->calls.clear();
    // The thrower produces no value for 101, so the 0 is the one "after" returned; had the thrower
    // finished, its 5 would still have been overwritten by the later listener.
    EXPECT_EQ(dispatch->sendMessage(101, nullptr, nullptr), 0) << "the last listener that returned";
    EXPECT_EQ(log->calls, (Calls{"thrower:101", "after:101"}));
    // The thrower lives on this test's stack and must leave the shared dispatch before it goes out
    // of scope.
    dispatch->removeListener(&thrower);
}

TEST_F(DispatchTest, AListenerDestroyedDuringADeliveryIsNotCalledButARemovedOneIs) {
    struct Case {
        const char* what;
        bool post;
        bool unregister;
    } cases[] = {
        {"send, destructor unregisters", false, true},
        {"post, destructor unregisters", true, true},
        {"send, destructor does not unregister", false, false},
        {"post, destructor does not unregister", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->calls.clear();
        auto* doomed = new SelfRemovingListener("doomed", log, c.unregister);
        auto* removed = new SelfRemovingListener("removed", log, true);
        // Order 10 makes the killer run before the two listeners at 0, so both are still waiting
        // for their turn when its callback deletes one and removes the other.
        RecordingListener* killer = listener("killer", 10);
        dispatch->addListener(doomed, 0);
        dispatch->addListener(removed, 0);
        killer->onMessage = [&](SZoMessageInfo&) {
            delete doomed;
            doomed = nullptr;
            dispatch->removeListener(removed); // alive: the removal waits for the delivery to end
        };
        if (c.post) {
            dispatch->postMessage(200, nullptr, nullptr);
            frame();
        } else {
            dispatch->sendMessage(200, nullptr, nullptr);
        }
        // The doomed listener was registered ahead of "removed" with the same order, so its
        // missing entry shows that the delivery skipped it and still went on to the next one.
        EXPECT_EQ(log->calls, (Calls{"killer:200", "removed:200"}));
        // The callback refers to locals of this loop pass, so it is cleared before they end and
        // before the next send could run it again.
        killer->onMessage = nullptr;
        log->calls.clear();
        // This send first applies the removal left pending by the one before, so "removed" no
        // longer hears 201 although the object still exists.
        dispatch->sendMessage(201, nullptr, nullptr);
        EXPECT_EQ(log->calls, (Calls{"killer:201"}));
        dispatch->removeListener(killer);
        delete removed;
        // Zero also covers the cases without unregistering: the entry of the dead listener has to
        // go even though nobody asked for its removal.
        EXPECT_EQ(dispatch->getListenerCount(), 0u);
    }
}

TEST_F(DispatchTest, AListenerDestroyedBeforeItsPendingAddIsNeverCalled) {
    RecordingListener* adder = listener("adder", 10);
    SelfRemovingListener* late = nullptr;
    adder->onMessage = [&](SZoMessageInfo&) {
        if (late) return;
        late = new SelfRemovingListener("late", log, false);
        dispatch->addListener(late, 0); // pending until the delivery ends
        delete late;                    // and gone before that
    };
    dispatch->sendMessage(300, nullptr, nullptr);
    adder->onMessage = nullptr;
    // This is the delivery at which the pending add would join, so a stale entry for the freed
    // listener would be reached here.
    dispatch->sendMessage(301, nullptr, nullptr);
    EXPECT_EQ(log->calls, (Calls{"adder:300", "adder:301"}));
    EXPECT_EQ(dispatch->getPendingChangeCount(), 0u);
}

} // namespace
