// Game statistics on a clock the test drives: scene visits and time across background and
// foreground, counted messages, and the level events with the features used.
#include "messaging/ZoGameStatistics.h"
#include "messaging/ZoSceneIdInterface.h"
#include "tests/messaging/service_test_support.h"

namespace {

using svctest::Calls;

// testClock is handed over as a plain function and cannot capture the fixture, so the time lives
// in a global that SetUp puts back to 1000. Times are reported in the clock's own unit: moving it
// by 10 adds 10.
long long g_now = 0;
long long testClock() { return g_now; }

// Messages 12 and 14 carry a pointer to such an object, so it has to live until the frame that
// delivers the post.
struct Scene : ZoSceneIdInterface {
    explicit Scene(int i) : id(i) {}
    int getSceneId() const override { return id; }
    int id;
};

class GameStatistics : public svctest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        g_now = 1000;
        stat.setClock(&testClock);
        listen(&stat);
        // Higher orders are called first, so at -100 this one stops 18 and 19 after the statistics
        // have seen them and before the default processing does.
        listen(&keepRunning, -100);
    }
    // Keeps the default processing from stopping the frame loop on 19.
    struct KeepRunning : ZoMessageDispatchListener {
        int onZoMessageProcess(SZoMessageInfo& info) override {
            if (info.messageId == 18 || info.messageId == 19) info.propagate = false;
            return 0;
        }
    } keepRunning;
    ZoGameStatistics stat;
    Scene home{1}, game{2};
};

TEST_F(GameStatistics, SceneVisitsAndTimeAcrossBackgroundAndForeground) {
    post(12, &home);
    frame();
    g_now += 10;
    EXPECT_EQ(stat.getAppTotalTime(), 10) << "the running stay counts up to now";
    // Posts arrive in order: scene 1 is closed with a stay of 10 before scene 2 starts at the same
    // clock value.
    post(14, &home);
    post(12, &game);
    frame();
    g_now += 5;
    // send() delivers within the call, so the stay is added at the current clock value without a
    // frame.
    send(19); // background: the stay so far is added
    EXPECT_EQ(stat.getSceneTime(2), 5.0f);
    g_now += 600; // time in the background is not counted
    EXPECT_EQ(stat.getAppTotalTime(), 15);
    // The stay of scene 2 starts again at the present time, so the 600 are left out: 10 + 5 + 7 =
    // 22.
    send(18);
    g_now += 7;
    EXPECT_EQ(stat.getAppTotalTime(), 22) << "nothing counted twice after the foreground";
    post(14, &game);
    post(12, &home);
    frame();
    g_now += 3;
    // Only message 12 counts as a visit. Scene 1 was entered twice, while the return from the
    // background leaves scene 2 at 1.
    EXPECT_EQ(stat.getSceneCount(1), 2);
    EXPECT_EQ(stat.getSceneCount(2), 1);
    // getSceneTime() covers ended stays only: 10 for scene 1, without the 3 now running, and 5 + 7
    // for scene 2. The total adds the running stay, 10 + 12 + 3 = 25.
    EXPECT_EQ(stat.getSceneTime(1), 10.0f);
    EXPECT_EQ(stat.getSceneTime(2), 12.0f);
    EXPECT_EQ(stat.getAppTotalTime(), 25);
    EXPECT_EQ(stat.getSceneCount(9), 0);
    EXPECT_EQ(stat.getSceneTime(9), 0.0f);
}

TEST_F(GameStatistics, AStayThatWasNotEnteredAddsNoTime) {
    Scene other{5};
    // Far from 0 on purpose: a stay wrongly measured from time 0 would show up as 5000.
    g_now = 5000;
    post(14, &other); // left without being entered
    frame();
    EXPECT_EQ(stat.getSceneTime(5), 0.0f);
    post(12, &home);
    post(14, &home);
    frame();
    g_now += 50;
    // Entering and leaving at the same clock value gave a stay of 0. If 19 or the second 14 still
    // saw an open stay, the 50 would be added.
    send(19); // the current scene was already left
    post(14, &home);
    frame();
    EXPECT_EQ(stat.getSceneCount(1), 1);
    EXPECT_EQ(stat.getSceneTime(1), 0.0f);
    EXPECT_EQ(stat.getAppTotalTime(), 0);
}

TEST_F(GameStatistics, OnlyRegisteredMessagesAreCounted) {
    // Posted before 300 is registered and not made up for later, which is why the count below is 2
    // and not 3.
    post(300);
    frame();
    EXPECT_EQ(stat.getMessageCount(300), 0u) << "nothing registered";
    stat.staMessage(0);
    stat.staMessage(300);
    stat.staMessage(301);
    post(300);
    post(300);
    post(302);
    send(301);
    frame();
    stat.staMessage(300); // already known: keeps its count
    EXPECT_EQ(stat.getMessageCount(300), 2u);
    EXPECT_EQ(stat.getMessageCount(301), 1u);
    EXPECT_EQ(stat.getMessageCount(302), 0u);
    EXPECT_EQ(stat.getMessageCount(0), 0u);
}

TEST_F(GameStatistics, LevelPlayFeaturesAndEnd) {
    int first = 0, second = 0;
    EXPECT_FALSE(stat.getCurrentGamePlayLevel(first, second));
    // If this use were kept, the end of the level would report bomb with 3 instead of 2.
    stat.staGamePlayFeature("bomb"); // no level in play: not counted
    stat.staGamePlayLevel(3, 4);
    // The host call takes the two numbers in reverse order, while getCurrentGamePlayLevel() gives
    // them back as they were passed in.
    EXPECT_EQ(take(), Calls{"logEventLevelPlayByLevel(4,3)"});
    ASSERT_TRUE(stat.getCurrentGamePlayLevel(first, second));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);

    stat.staGamePlayFeature("shuffle");
    stat.staGamePlayFeature("bomb");
    stat.staGamePlayFeature("bomb");
    // The message before 1039 sets the result that the level end reports: 1049 gives 2, 1045 gives
    // 1, 1041 gives 3 and 1038 puts it back to 0. The features go out first, by name and not by
    // first use.
    post(1049); // completed
    post(1039); // level over
    frame();
    EXPECT_EQ(take(), (Calls{"logEventProductUsed(\"bomb\",2)", "logEventProductUsed(\"shuffle\",1)",
                             "logEventLevelEnd(2)"}));
    EXPECT_FALSE(stat.getCurrentGamePlayLevel(first, second));

    post(1039);
    frame();
    EXPECT_TRUE(take().empty()) << "no level in play";
}

TEST_F(GameStatistics, LevelEndNeedsAResult) {
    stat.staGamePlayType("daily");
    EXPECT_EQ(take(), Calls{"logEventLevelPlayByGameType(\"daily\")"});
    int first = 0, second = 0;
    EXPECT_FALSE(stat.getCurrentGamePlayLevel(first, second)) << "a game type sets no level numbers";
    stat.staGamePlayFeature("hint");
    post(1041); // paused
    post(1038); // result cleared
    post(1039);
    frame();
    EXPECT_TRUE(take().empty()) << "result 0: nothing reported";

    // Without this the hint used above would be reported ahead of the level end.
    post(1025); // features forgotten
    post(1045); // failed
    post(1039);
    frame();
    EXPECT_EQ(take(), Calls{"logEventLevelEnd(1)"});

    stat.staGamePlayLevel(1, 1);
    // Drops the start event, so the last check sees the level end alone.
    take();
    post(1041);
    post(1039);
    frame();
    EXPECT_EQ(take(), Calls{"logEventLevelEnd(3)"});
}

TEST_F(GameStatistics, SingletonIsOneObject) {
    EXPECT_EQ(ZoGameStatistics::shareStat(), ZoGameStatistics::shareStat());
    EXPECT_EQ(ZoGameStatistics::shareStat()->getAppTotalTime(), 0);
}

} // namespace
