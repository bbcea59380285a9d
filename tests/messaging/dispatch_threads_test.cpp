// Posting from host threads while the engine thread runs frames: run by the TSan job.
#include "tests/messaging/dispatch_test_support.h"

#include <atomic>
#include <map>
#include <thread>

namespace {

// The counters are plain ints and next is a plain map, without a lock. That holds as long as
// deliveries come on the engine thread, which is what offThread checks, and the test reads the
// results on that same thread after the host threads have been joined.
class CountingListener : public ZoMessageDispatchListener {
public:
    int onZoMessageProcess(SZoMessageInfo& info) override {
        if (!eng::Director::getInstance()->isEngineThread()) ++offThread;
        // param1 carries the sender, param2 its running number.
        const auto sender = reinterpret_cast<intptr_t>(info.param1);
        const auto number = reinterpret_cast<intptr_t>(info.param2);
        // Message 2 has a data pointer in param1, so it is counted but kept out of the order
        // check, which would take the pointer for a sender.
        if (info.messageId != 1) {
            ++delivered;
            return 0;
        }
        // An unseen sender starts at 0, the first number it posts. After a gap the expectation
        // moves on to number + 1, so one lost message counts once: 0, 1, 3, 4 gives outOfOrder 1.
        if (number != next[sender]) ++outOfOrder;
        next[sender] = number + 1;
        ++delivered;
        return 0;
    }
    std::map<intptr_t, intptr_t> next;
    int delivered = 0, outOfOrder = 0, offThread = 0;
};

struct Payload {
    int sender;
    int number;
};

TEST_F(DispatchTest, HostThreadsPostWhileTheEngineThreadPumps) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    CountingListener counter;
    dispatch->addListener(&counter, 0);
    auto marshalCheck = std::make_shared<std::atomic<int>>(0);
    // A function listener cannot be removed, so this one shares ownership of its counter instead
    // of referring to a local that ends with the test.
    dispatch->addListener(
        [marshalCheck](SZoMessageInfo& info) {
            if (info.messageId == 2) {
                const Payload* p = static_cast<const Payload*>(info.param1);
                if (p->number >= 0 && p->number < kPosts) marshalCheck->fetch_add(1);
            }
            return 0;
        },
        -1);

    std::atomic<int> running{kThreads};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([this, t, &running] {
            for (int i = 0; i < kPosts; ++i) {
                dispatch->postMessage(1, reinterpret_cast<void*>(static_cast<intptr_t>(t)),
                                      reinterpret_cast<void*>(static_cast<intptr_t>(i)));
                if (i % 5 == 0) dispatch->postMarshalMessage(2, Payload{t, i});
            }
            running.fetch_sub(1);
        });
    }
    // The engine thread keeps running frames meanwhile, posting as well.
    int own = 0;
    while (running.load() > 0) {
        // The engine thread posts as sender 4, one past the host ids 0 to 3, so it has a sequence
        // of its own in next.
        dispatch->postMessage(1, reinterpret_cast<void*>(static_cast<intptr_t>(kThreads)),
                              reinterpret_cast<void*>(static_cast<intptr_t>(own++)));
        frame();
    }
    for (std::thread& h : hosts)
        h.join();
    // After the joins no host can post any more; these frames deliver what was queued after the
    // loop's last frame.
    frame();
    frame();
    EXPECT_EQ(counter.offThread, 0);
    EXPECT_EQ(counter.outOfOrder, 0) << "each sender's posts arrive in its own order";
    EXPECT_EQ(counter.delivered, kThreads * kPosts + own + kThreads * (kPosts / 5))
        << "every post delivered exactly once";
    EXPECT_EQ(marshalCheck->load(), kThreads * (kPosts / 5));
    // TearDown removes only the listeners in owned, so this stack object has to be unregistered
    // before it goes out of scope.
    dispatch->removeListener(&counter);
}

} // namespace
