// The dispatch's first call in a process: its own program, so nothing made it before.
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "messaging/ZoMessageDispatch.h"

#include <gtest/gtest.h>

TEST(DispatchFirstCall, CreatesTheDispatchAndSchedulesItsPumpEveryFrame) {
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // The count is taken before the first shareDispatch call, because that call adds the pump's
    // timer itself. With 5 timers before, there must be 6 after it, and still 6 after the second
    // call, which returns the same object.
    const size_t timersBefore = scheduler->getTimerCount();
    ZoMessageDispatch* d = ZoMessageDispatch::shareDispatch();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(scheduler->isScheduled("ZoMessageDispatch::onTimerMessagePump", d));
    EXPECT_FALSE(scheduler->isTargetPaused(d));
    EXPECT_EQ(scheduler->getTimerCount(), timersBefore + 1);
    EXPECT_EQ(ZoMessageDispatch::shareDispatch(), d);
    EXPECT_EQ(scheduler->getTimerCount(), timersBefore + 1) << "scheduled once";
}
