// The game centre: stored and bound values with the achievement clamp, the reports and the
// views they open, and the sign-in with its pending reports, driven through the dispatch
// the way the host's answers arrive (posted messages 44, 47, 48 and 49).
#include "messaging/ZoGameCenter.h"
#include "tests/messaging/service_test_support.h"

namespace {

using svctest::Calls;
using svctest::host;

// Compared as a whole with the recorded host call, so the wording, the button and the trailing 0
// must match exactly.
const char* const kLogonBox =
    "showMessageBox(\"Logon\",\"Please log into Game Center using the Game Center app!\",\"OK\",0)";

// gc is a member and not the singleton, so stored scores, sign-in state and the open-view flag
// start anew for each test.
class GameCenter : public svctest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        listen(&gc);
        // Records which views the game centre announces (45, 46).
        opening = std::make_unique<Announcements>();
        listen(opening.get(), 10);
    }
    struct Announcements : ZoMessageDispatchListener {
        int onZoMessageProcess(SZoMessageInfo& info) override {
            // 45 goes with the leaderboard view and 46 with the achievement view, so ids gives the
            // kind and the order of the views announced.
            if (info.messageId == 45 || info.messageId == 46) ids.push_back(info.messageId);
            return 0;
        }
        std::vector<int> ids;
    };
    ZoGameCenter gc;
    std::unique_ptr<Announcements> opening;
};

TEST_F(GameCenter, AchievementsAreClampedWhenStoredReadAndReported) {
    // Reports leave zeros out unless this is set; b.low is clamped from -5 to 0 and is expected in
    // the report below.
    gc.setReportZeroScore(true);
    gc.setAchievementScore("a.high", 150);
    gc.setAchievementScore("b.low", -5);
    gc.setAchievementScore("c.half", 50);
    int bound = 250; // a bound value is read through the clamp but kept as the game holds it
    // The binding refers to this local, and later reads and sets of the id go to it, so the id
    // must not be used once bound is out of scope.
    gc.bindAchievementScoreValue("d.bound", &bound);
    EXPECT_EQ(gc.getAchievementScore("a.high"), 100);
    EXPECT_EQ(gc.getAchievementScore("b.low"), 0);
    EXPECT_EQ(gc.getAchievementScore("d.bound"), 100);
    EXPECT_EQ(gc.getAchievementScore("unknown"), 0);
    EXPECT_EQ(bound, 250);

    // With false no view follows the reports. take() returns the host calls recorded since the
    // last take() and empties the record; here the four scores come in id order and clamped, 150
    // and 250 as 100.
    gc.reportAchievementScore(false);
    EXPECT_EQ(take(), (Calls{"gcAchievementReportScore(\"a.high\",100)", "gcAchievementReportScore(\"b.low\",0)",
                             "gcAchievementReportScore(\"c.half\",50)", "gcAchievementReportScore(\"d.bound\",100)"}));

    gc.setAchievementScore("d.bound", -40);
    EXPECT_EQ(bound, 0) << "a set writes the clamped value through the binding";
}

TEST_F(GameCenter, LeaderboardValuesBoundOrStored) {
    int best = 7;
    // Storing 3 before binding makes the two sources differ, so the 7 read below can only come
    // from the bound variable.
    gc.setLeaderboardScore("board", 3);
    gc.bindLeaderboardScoreValue("board", &best);
    EXPECT_EQ(gc.getLeaderboardScore("board"), 7) << "the binding wins over the stored value";
    gc.setLeaderboardScore("board", 900);
    EXPECT_EQ(best, 900);
    gc.setLeaderboardScore("other", -12);
    EXPECT_EQ(gc.getLeaderboardScore("other"), -12) << "leaderboards are not clamped";
    EXPECT_EQ(gc.getLeaderboardScore("none"), 0);
}

TEST_F(GameCenter, LeaderboardReportOpensTheBoardWhenTheHostConfirms) {
    gc.setLeaderboardDefaultID("main");
    gc.setLeaderboardScore("z.board", 40);
    // This id would come first in the report, so its absence below shows that the zero was skipped
    // and not just sorted elsewhere.
    gc.setLeaderboardScore("a.board", 0);
    gc.setLeaderboardScore("m.board", 12);
    // With true the view is wanted too, but it waits for the host's answer to the scores:
    // isBoardOpen() stays false until message 44 has been delivered.
    gc.reportLeadboardScore(true);
    EXPECT_EQ(take(), (Calls{"gcLeaderboardReportScore(\"m.board\",12)", "gcLeaderboardReportScore(\"z.board\",40)"}))
        << "id order, zeros skipped";
    EXPECT_FALSE(gc.isBoardOpen());

    post(44, value(0)); // the host reports the score
    frame();
    EXPECT_EQ(take(), Calls{"gcLeaderboardOpen(\"main\",0)"});
    EXPECT_TRUE(gc.isBoardOpen());
    // One more frame lets the announcement of the view reach the recorder before ids is read.
    frame();
    EXPECT_EQ(opening->ids, std::vector<int>{45});

    // A second confirmation while the view is open changes nothing.
    post(44, value(0));
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(GameCenter, OnlyZerosOpenTheBoardAtOnceWithNullForNoDefaultId) {
    gc.setLeaderboardScore("board", 0);
    // The only score is skipped, so no report goes out whose confirmation could open the view
    // later; it has to open within this call.
    gc.reportLeadboardScore(true);
    EXPECT_EQ(take(), Calls{"gcLeaderboardOpen(null,0)"});
    gc.setReportZeroScore(true);
    post(47);
    frame();
    gc.reportLeadboardScore(false);
    EXPECT_EQ(take(), Calls{"gcLeaderboardReportScore(\"board\",0)"}) << "zeros reported when asked; no view";
}

TEST_F(GameCenter, AViewOpensAgainOnlyAfterItWasClosed) {
    gc.setAchievementScore("a", 10);
    gc.reportAchievementScore(true);
    EXPECT_EQ(take(), (Calls{"gcAchievementReportScore(\"a\",10)", "gcAchievementOpen()"}))
        << "the achievement view opens at once, after the reports";
    gc.reportAchievementScore(true);
    EXPECT_EQ(take(), Calls{"gcAchievementReportScore(\"a\",10)"}) << "no second view while one is open";

    // 48 tells the game centre that the achievement view was closed. It clears the open flag,
    // without which the next report would again go out with no view.
    post(48);
    frame();
    EXPECT_FALSE(gc.isBoardOpen());
    gc.reportAchievementScore(true);
    EXPECT_EQ(take(), (Calls{"gcAchievementReportScore(\"a\",10)", "gcAchievementOpen()"}));
    frame();
    // Three reports asked for the view, but the middle one found it open, so only two
    // announcements are recorded.
    EXPECT_EQ(opening->ids, (std::vector<int>{46, 46}));
}

TEST_F(GameCenter, SignInFirstThenThePendingReportsRun) {
    host().authenticated = 0;
    // With no user signed in and no answer yet, the state stays unknown, so the second report asks
    // for a sign-in again instead of being refused.
    host().authenticateResult = 0; // this host answers later
    gc.setLeaderboardScore("board", 5);
    gc.setAchievementScore("ach", 60);
    gc.reportLeadboardScore(true);
    gc.reportAchievementScore(false);
    EXPECT_EQ(take(), (Calls{"gcUserAuthenticate()", "gcUserAuthenticate()"})) << "nothing is reported yet";
    EXPECT_EQ(gc.getSignInState(), ZoGameCenter::kSignInUnknown);

    // The host's flag changes before 49 is delivered, so the flag and the message agree when the
    // pending reports run.
    host().authenticated = 1;
    post(49, value(0)); // signed in
    frame();
    EXPECT_EQ(gc.getSignInState(), ZoGameCenter::kSignedIn);
    EXPECT_EQ(take(), (Calls{"gcLeaderboardReportScore(\"board\",5)", "gcAchievementReportScore(\"ach\",60)"}));
    // A report that had to wait for the sign-in still follows the usual path: the view opens on
    // 44, not straight after the scores.
    post(44, value(0));
    frame();
    EXPECT_EQ(take(), Calls{"gcLeaderboardOpen(null,0)"}) << "the remembered open flag of the leaderboard report";

    post(49, value(0));
    frame();
    EXPECT_TRUE(take().empty()) << "nothing pending any more";
}

TEST_F(GameCenter, FailedSignInIsFinalAndShowsTheLogonBoxForViews) {
    host().authenticated = 0;
    host().authenticateResult = 0;
    gc.setLeaderboardScore("board", 5);
    gc.reportLeadboardScore(true);
    EXPECT_EQ(take(), Calls{"gcUserAuthenticate()"});
    // The value of 49 decides: 0 is a successful sign-in, anything tested here as failure is 1. A
    // failure also drops the report that was waiting.
    post(49, value(1)); // the sign-in failed
    frame();
    EXPECT_EQ(gc.getSignInState(), ZoGameCenter::kSignInFailed);
    EXPECT_TRUE(take().empty()) << "the pending report does not run";

    gc.reportLeadboardScore(true);
    gc.reportAchievementScore(true);
    EXPECT_EQ(take(), (Calls{kLogonBox, kLogonBox})) << "no new sign-in, no report";
    gc.reportLeadboardScore(false);
    EXPECT_TRUE(take().empty()) << "without a view nothing is shown";

    // A late success must not revive the sign-in, since the failed state is kept once it is set.
    post(49, value(0));
    frame();
    EXPECT_EQ(gc.getSignInState(), ZoGameCenter::kSignInFailed) << "the first answer stands";
}

TEST_F(GameCenter, UnsupportedDoesNothing) {
    // Support is checked ahead of the sign-in, so not even an authentication request or the logon
    // box reaches the host.
    host().supported = 0;
    gc.setLeaderboardScore("board", 5);
    gc.setAchievementScore("ach", 5);
    gc.reportLeadboardScore(true);
    gc.reportAchievementScore(true);
    gc.userAuthenticate();
    gc.openBoard();
    EXPECT_FALSE(gc.isUserAuthen());
    EXPECT_TRUE(take().empty());
}

TEST_F(GameCenter, SingletonListensFromItsCreation) {
    ZoMessageDispatch* dispatch = ZoMessageDispatch::shareDispatch();
    // Taken before the first shareGameCenter() call, because creating the singleton registers it.
    // The second call returns the same object and must not register it again, hence before + 1.
    const size_t before = dispatch->getListenerCount();
    ZoGameCenter* shared = ZoGameCenter::shareGameCenter();
    EXPECT_EQ(shared, ZoGameCenter::shareGameCenter());
    EXPECT_EQ(dispatch->getListenerCount(), before + 1);
    shared->setAchievementScore("ach", 1);
    shared->reportAchievementScore(true);
    EXPECT_TRUE(shared->isBoardOpen());
    post(48);
    frame();
    EXPECT_FALSE(shared->isBoardOpen()) << "message 48 reached the singleton";
}

} // namespace
