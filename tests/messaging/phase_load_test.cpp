// The phase loader driven by message 50 through the dispatch and its default processing:
// n steps on n + 2 deliveries, asynchronous steps, the progress fractions, and a loader
// whose owner lets it go mid-load.
#include "messaging/ZoPhaseLoad.h"
#include "tests/engine/LogCapture.h"
#include "tests/messaging/service_test_support.h"

#include <functional>
#include <memory>

namespace {

using svctest::Calls;

// The object whose member functions are the steps; each appends to the shared trace.
class Steps : public eng::Ref {
public:
    // Keeps a reference to the trace, so the trace has to outlive this object; in the fixture it
    // is a member, and the fixture drops its reference to the steps in TearDown.
    explicit Steps(Calls& trace) : m_trace(trace) {}
    int sync(ZoPhaseLoad*) { return note("step"); }
    // The answer 1 tells the loader that the work goes on: it stays on this phase until
    // setAsyncDone is called. The answer 0 of sync lets the chain move on by itself.
    int async(ZoPhaseLoad*) {
        note("async");
        return 1;
    }
    // Work that finished before the step answered.
    int asyncDoneAtOnce(ZoPhaseLoad* loader) {
        // The order is the point here: setAsyncDone is called while the step is still running,
        // before the loader sees the 1 that would make it wait.
        note("async-now");
        loader->setAsyncDone();
        return 1;
    }

private:
    // The number counts calls over the object's whole life and is not reset between runs, so a
    // second run of two steps is traced as 3 and 4. The returned 0 serves sync as its answer.
    int note(const char* what) {
        m_trace.push_back(std::string(what) + " " + std::to_string(++m_n));
        return 0;
    }
    Calls& m_trace;
    int m_n = 0;
};

class PhaseLoad : public svctest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        steps = new Steps(trace);
        listen(&deliveries, 100);
        deliveries.trace = &trace;
    }
    void TearDown() override {
        // The base fixture is torn down first, so the steps are still alive for whatever that
        // clean-up touches.
        ServiceTest::TearDown();
        steps->release();
    }
    // Records each delivery of message 50 and leaves propagate alone, so the message still goes on
    // to the default processing that drives the loader.
    struct Deliveries : ZoMessageDispatchListener {
        int onZoMessageProcess(SZoMessageInfo& info) override {
            if (info.messageId == 50) trace->push_back("50");
            return 0;
        }
        Calls* trace = nullptr;
    } deliveries;

    // A held loader with these steps (fractions 0.25, 0.5, ...).
    ZoPhaseLoad* loader(const std::vector<int (Steps::*)(ZoPhaseLoad*)>& fns) {
        std::vector<SZoPhaseLoadInfo> phases;
        for (size_t i = 0; i < fns.size(); ++i)
            phases.emplace_back(steps, fns[i], 0.25f * static_cast<float>(i + 1));
        ZoPhaseLoad* l = ZoPhaseLoad::create();
        // This reference belongs to the test, which has to end with release(). Without it the
        // loader would go with the creation reference at the first frame.
        l->retain();
        l->setLoadInfo(phases, 3.5f);
        return l;
    }
    std::function<int()> completion() {
        return [this] {
            trace.push_back("done");
            return 0;
        };
    }
    Calls trace;
    Steps* steps = nullptr;
};

TEST_F(PhaseLoad, ThreeStepsTakeFiveDeliveries) {
    // Each delivery advances the phase by one from -1: three run the steps as phases 0 to 2, the
    // fourth reaches 3, past the last step, and the fifth reaches 4 and calls the completion.
    ZoPhaseLoad* l = loader({&Steps::sync, &Steps::sync, &Steps::sync});
    EXPECT_EQ(l->getCurrentPhase(), -1);
    l->execute(completion());
    frame(2); // 0.033 s: the first message is not posted yet
    EXPECT_TRUE(trace.empty());
    frame(12);
    EXPECT_EQ(trace, (Calls{"50", "step 1", "50", "step 2", "50", "step 3", "50", "50", "done"}));
    EXPECT_EQ(l->getCurrentPhase(), 4);

    // Later deliveries find it past the end and run nothing again.
    ZoMessageDispatch::shareDispatch()->postMessage(50, l, nullptr);
    frame(3);
    EXPECT_EQ(trace.back(), "50");
    // The nine entries of the finished run plus the "50" of the extra delivery.
    EXPECT_EQ(trace.size(), 10u);
    l->release();
}

TEST_F(PhaseLoad, ASecondRunStartsAgainFromTheFirstStep) {
    ZoPhaseLoad* l = loader({&Steps::sync, &Steps::async});
    l->execute(completion());
    frame(12);
    ASSERT_EQ(trace, (Calls{"50", "step 1", "50", "async 2"}));
    l->setAsyncDone();
    frame(4);
    ASSERT_EQ(trace.back(), "done");
    trace.clear();
    l->execute(completion());
    // execute puts the phase back at once, before any frame has run.
    EXPECT_EQ(l->getCurrentPhase(), -1);
    frame(12);
    EXPECT_EQ(trace, (Calls{"50", "step 3", "50", "async 4"}));
    EXPECT_TRUE(l->isWaiting());
    l->setAsyncDone();
    frame(4);
    EXPECT_EQ(trace, (Calls{"50", "step 3", "50", "async 4", "50", "50", "done"}));
    l->release();
}

TEST_F(PhaseLoad, ARunAskedForWhileOneIsUnderWayIsRefusedWithALine) {
    ZoPhaseLoad* l = loader({&Steps::sync, &Steps::sync});
    nbtest::LogCapture log;
    EXPECT_TRUE(l->execute(completion()));
    frame(4); // started: phase 0 has run
    // The refused call must also drop its completion: if it replaced the first one, the trace
    // would end in "second" instead of "done".
    EXPECT_FALSE(l->execute([this] {
        trace.push_back("second");
        return 0;
    }));
    EXPECT_EQ(log.count("is still running"), 1u);
    frame(12);
    EXPECT_EQ(trace, (Calls{"50", "step 1", "50", "step 2", "50", "50", "done"})) << "the first run ends once";
    l->release();
}

TEST_F(PhaseLoad, AnAsynchronousStepHoldsTheChainUntilItIsDone) {
    ZoPhaseLoad* l = loader({&Steps::sync, &Steps::async, &Steps::sync});
    l->execute(completion());
    // Far more frames than the fourteen in which three synchronous steps finish, so the short
    // trace shows a held chain and not a slow one.
    frame(30);
    EXPECT_EQ(trace, (Calls{"50", "step 1", "50", "async 2"}));
    EXPECT_TRUE(l->isWaiting());
    EXPECT_EQ(l->getCurrentPhase(), 1);

    l->setAsyncDone();
    EXPECT_FALSE(l->isWaiting());
    frame(10);
    EXPECT_EQ(trace, (Calls{"50", "step 1", "50", "async 2", "50", "step 3", "50", "50", "done"}));
    l->release();
}

TEST_F(PhaseLoad, WorkDoneBeforeTheStepAnswersDoesNotStallLaterSteps) {
    // If the early setAsyncDone were forgotten, the 1 returned after it would leave the loader
    // waiting for a call that never comes, and "step 2" would be missing.
    ZoPhaseLoad* l = loader({&Steps::asyncDoneAtOnce, &Steps::sync});
    l->execute(completion());
    frame(20);
    EXPECT_EQ(trace, (Calls{"50", "async-now 1", "50", "step 2", "50", "50", "done"}));
    EXPECT_FALSE(l->isWaiting());
    l->release();
}

TEST_F(PhaseLoad, ANonListenerStoppingFiftyHoldsTheLoader) {
    struct Stopper : ZoMessageDispatchListener {
        int onZoMessageProcess(SZoMessageInfo& info) override {
            if (info.messageId == 50 && stop) info.propagate = false;
            return 0;
        }
        bool stop = true;
    } stopper;
    // The recorder listens at order 100 and this one at 50. The expected trace still holds "50",
    // so the recorder gets the message although the stopper keeps it from the default processing.
    listen(&stopper, 50);
    ZoPhaseLoad* l = loader({&Steps::sync});
    l->execute(completion());
    frame(10);
    EXPECT_EQ(trace, Calls{"50"}) << "the loading screen took the message; no step ran";
    EXPECT_EQ(l->getCurrentPhase(), -1);
    l->release();
}

TEST_F(PhaseLoad, ProgressByPhase) {
    ZoPhaseLoad* l = loader({&Steps::sync, &Steps::sync, &Steps::sync});
    // Phases below 0 give 0, phases 0 to 2 give their own step's fraction, and from the step count
    // (3) upwards the result is 1, whatever the last fraction was.
    const std::vector<std::pair<int, float>> cases = {{-5, 0.0f}, {-1, 0.0f}, {0, 0.25f}, {1, 0.5f},
                                                      {2, 0.75f}, {3, 1.0f},  {9, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(l->getPercetageByPhase(c.first), c.second) << c.first;
    EXPECT_FLOAT_EQ(l->getLoadValue(), 3.5f);
    EXPECT_EQ(l->getPhaseCount(), 3);
    l->release();
}

TEST_F(PhaseLoad, WithoutACompletionTheEndIsABadCall) {
    // With no steps the first nextPhase goes from -1 to 0, which is already past the end, and only
    // posts another message. The second one calls the completion, which was never set, and an
    // empty std::function throws.
    ZoPhaseLoad* l = loader({});
    l->nextPhase(); // past the end of no steps
    EXPECT_THROW(l->nextPhase(), std::bad_function_call);
    frame(); // the message the first call posted
    l->release();
}

TEST_F(PhaseLoad, ALoaderLetGoMidLoadRunsNoFurtherStep) {
    ZoPhaseLoad* l = loader({&Steps::sync, &Steps::sync, &Steps::sync});
    l->execute(completion());
    // Steps one frame at a time to stop right after the first step. The limit of 20 makes a loader
    // that never starts fail the assertion below instead of looping forever.
    for (int i = 0; i < 20 && trace.size() < 2; ++i)
        frame();
    ASSERT_EQ(trace, (Calls{"50", "step 1"}));
    l->release(); // the owner goes; a message for it is still queued
    frame(10);
    EXPECT_EQ(trace, (Calls{"50", "step 1", "50"})) << "delivered safely, no step, no completion";
    EXPECT_EQ(ZoMessageDispatch::shareDispatch()->getPostedCount(), 0u);
}

TEST_F(PhaseLoad, ALoaderLetGoBeforeItsStartIsNeverReached) {
    ZoPhaseLoad* l = loader({&Steps::sync});
    l->execute(completion());
    // Only the creation reference is left now, and the first message has not been posted yet, so
    // not even a "50" may appear later.
    l->release();
    frame(); // the release pool drops the creation reference
    frame(10);
    EXPECT_TRUE(trace.empty());
}

} // namespace
