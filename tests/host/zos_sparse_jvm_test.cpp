// The host OS interface against a host whose classes lack methods (and two classes): every
// function gives its not-available answer with the helper's one log line, and leaves the
// caller's outputs as they were.
#include "platform/ZoOSInterface.h"
#include "host/ZrJniHelper.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host/JvmFixture.h"

#include <cstring>

namespace {

// Prepares zos just as the fixture for the complete host does. No test here installs a callback,
// so the base tear-down is enough.
class ZosMissing : public nbtest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        eng::FileUtils::getInstance()->setWritablePath(nbtest::scratchDir());
        zosInitialize(nullptr, jvm().vm());
    }
    nbtest::HostLogCapture log;
};

// A missing method has to look to the caller like a plain "no": the result is 0 and the buffer and
// sizes keep their old contents.
TEST_F(ZosMissing, MissingMethodsGiveTheNotAvailableAnswers) {
    char buf[16] = "unchanged";
    EXPECT_EQ(zosGetStoreType(), 0);
    EXPECT_EQ(zosGetDeviceID(buf, sizeof buf), 0);
    EXPECT_EQ(zosGetBundleID(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "unchanged");
    EXPECT_EQ(zosCreateDirectory("/x"), 0);
    EXPECT_EQ(zosIsOrientedPortrait(), 0);
    EXPECT_EQ(zosGetDeviceType(), 12) << "neither tablet nor emulator";
    float w = -1, h = -1;
    zosGetScreenSize(&w, &h);
    EXPECT_EQ(w, -1.0f);
    EXPECT_EQ(h, -1.0f);
    // A host that answers "false" gets a message box, but a check that cannot be made does not.
    // The box would need the Interaction class, which this host lacks, so any attempt would leave
    // the line counted next.
    EXPECT_EQ(zosIsInternetAvailable(true), 0);
    EXPECT_EQ(log.count("ZrJniHelper: Failed to find class of com/brellix/corvane/uicontrol/Interaction"), 0u)
        << "no message box when the check itself is missing";
    EXPECT_EQ(log.count("ZrJniHelper: Failed to find static method id of getStoreType"), 1u)
        << nbtest::describe(log.lines());
    EXPECT_EQ(log.count("ZrJniHelper: Failed to find static method id of isDeviceTablet"), 1u);
    EXPECT_EQ(log.count("ZrJniHelper: Failed to find static method id of getProduct"), 1u);
    EXPECT_TRUE(jvm().takeCalls().empty());
}

// The version functions differ from the other getters: on failure they return 0 but still
// overwrite the outputs with zeros. Starting from 9 makes that visible.
TEST_F(ZosMissing, VersionOfAMissingMethodIsZeroAndTheFoundOneIsRead) {
    int a = 9, b = 9, c = 9;
    EXPECT_EQ(zosGetOSVersion(&a, &b, &c), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(log.count("ZrJniHelper: Failed to find static method id of getOSVersion"), 1u);
    EXPECT_EQ(zosGetAppVersion(&a, &b, &c), 1);
    // The default answer of the double, read from the one version method that this host has.
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
}

TEST_F(ZosMissing, MissingClassIsLoggedOnceWithoutAMethodLookup) {
    zosShowMessage("t", "m", "OK", nullptr, nullptr, 0);
    EXPECT_EQ(zosHelpshiftGetNotificationCount(), 0);
    zrLogEvent("e", "k", "v");
    // One line per call and no "static method id" line after it, because the search ends as soon
    // as the class is not found.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "ZrJniHelper: Failed to find class of com/brellix/corvane/uicontrol/Interaction",
                               "ZrJniHelper: Failed to find class of com/brellix/corvane/control/HelpshiftManager",
                               "ZrJniHelper: Failed to find class of com/brellix/corvane/control/AnalysisManager"}));
    // The helper is called directly here: it reports the failure by returning false and leaves no
    // class reference behind for the caller to release.
    ZrJniMethodInfo info{nullptr, nullptr, nullptr};
    EXPECT_FALSE(ZrJniHelper::getMethodInfo(info, "com/brellix/corvane/Nope", "run", "()V"));
    EXPECT_EQ(info.classID, nullptr);
}

// A manager call can stop at three places: at getInstance, at the object it returns, or at the
// method looked up on that object. The log tells them apart, and the capture is cleared between
// steps so that each list holds one call's lines.
TEST_F(ZosMissing, ManagerLookupsStopAtWhatIsMissing) {
    zosFetchVideo();  // no getInstance
    EXPECT_EQ(log.count("ZoAds: cannot found getInstance"), 1u) << nbtest::describe(log.lines());
    EXPECT_EQ(log.count("ZrJniHelper: Failed to find static method id of getInstance"), 1u);
    log.clear();
    zosGCLeaderboardReportScore("best", 5);  // the instance, but no method
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ZoGameCenter: zosGCLeaderboardReportScore",
                                                     "ZrJniHelper: Failed to find method id of updateLeaderboardScore"}));
    log.clear();
    zosGCLeaderboardOpen("best", 0);  // logs no failure line of its own
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ZoGameCenter: zosGCLeaderboardOpen",
                                                     "ZrJniHelper: Failed to find method id of showLeaderboard"}));
    // The flag is turned off first. Here the manager is found but the prompt method is not, and
    // that alone must keep the flag off.
    zosStopNewsPrompt();
    zosShowNewsPrompt();
    EXPECT_FALSE(zosShouldDisplayNews()) << "the news flag is set only when the prompt can be shown";
    log.clear();
    zosABTestSyncFile("a", "b", nullptr, nullptr);
    // The first line is written before the lookup and the last one after it has failed, so the
    // helper's line stands between them.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "DiVav ABTesting: sync file",
                               "ZrJniHelper: Failed to find class of com/brellix/corvane/control/ABTesting",
                               "DiVav ABTesting: not syncfile()"}));
    const auto calls = jvm().takeCalls();
    // Two come from the game manager and one from the promotion manager. The ad manager adds none,
    // since its getInstance is itself missing.
    ASSERT_EQ(calls.size(), 3u) << "only the getInstance calls reach the host";
    for (const auto& c : calls) EXPECT_EQ(c.method, "getInstance") << c.text();
}

} // namespace
