// The host OS interface against a recording double of the host's classes on a real JVM:
// which host method each zos function calls, with which signature and arguments, and how it
// reads the answers.
#include "platform/ZoOSInterface.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host/JvmFixture.h"

#include <cstring>
#include <ctime>
#include <functional>

namespace {

using nbtest::HostCall;

// These prefixes hold a class path and a dot. With the method name, its JNI signature and the
// bracketed arguments appended they give the exact text of a recorded HostCall, so a changed
// signature fails a comparison just as a changed name does.
const std::string kSystem = "com/brellix/corvane/System.";
const std::string kInteraction = "com/brellix/corvane/uicontrol/Interaction.";
const std::string kAds = "com/brellix/corvane/control/AdManager.";
const std::string kGame = "com/brellix/corvane/control/GameManager.";
const std::string kPromo = "com/brellix/corvane/control/PromotionManager.";
const std::string kAnalysis = "com/brellix/corvane/control/AnalysisManager.";
const std::string kHelp = "com/brellix/corvane/control/HelpshiftManager.";
const std::string kAB = "com/brellix/corvane/control/ABTesting.";
// A manager is reached through its static getInstance, which the double records as a call of its
// own without arguments. The expected lists therefore carry one of these three right before the
// manager method itself.
const std::string kAdsInstance = kAds + "getInstance()Lcom/brellix/corvane/control/AdManager; []";
const std::string kGameInstance = kGame + "getInstance()Lcom/brellix/corvane/control/GameManager; []";
const std::string kPromoInstance = kPromo + "getInstance()Lcom/brellix/corvane/control/PromotionManager; []";

// Every test gets a new fixture, with zos initialized on that test's JVM. Answers a test does not
// set come from the double's defaults, and some tests lean on them: the screen size test, for one,
// starts out in portrait without saying so.
class Zos : public nbtest::JvmTest {
protected:
    void SetUp() override {
        // The base set-up goes first, because zosInitialize below is handed the VM that jvm()
        // provides.
        JvmTest::SetUp();
        eng::FileUtils::getInstance()->setWritablePath(nbtest::scratchDir());
        zosInitialize(nullptr, jvm().vm());
    }
    void TearDown() override {
        // The callbacks are set through free functions and do not belong to the fixture. A filter
        // left installed could swallow the dialogs of a later test in the same process.
        zosSetCallbackMessageBoxFilterTest(nullptr);
        zosSetCallbackGCUserAuthenticated(nullptr);
        JvmTest::TearDown();
    }
    // Taking the calls also empties the recording, so each use sees just the calls made since the
    // one before. Tests that need the thread or the separate arguments use takeCalls directly, as
    // the text carries no thread.
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const HostCall& c : jvm().takeCalls()) out.push_back(c.text());
        return out;
    }
    nbtest::HostLogCapture log;
};

// Turns a bare number into a pointer, so that a test can state the exact value the host should
// receive. It points at no object and must not be dereferenced.
void* ptr(uintptr_t v) { return reinterpret_cast<void*>(v); }
// Only the address matters here: the tests check that it reaches the host or the log, and the body
// is empty.
void abCallback(void*, const char*) {}

// One row of the table below. The whole list is compared in order, so an extra host call fails a
// row as much as a missing one, and an empty list says that the host must not be called at all.
struct CallCase {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> expected;
};

TEST_F(Zos, EachFunctionCallsItsHostMethodWithItsSignatureAndArguments) {
    char buf[128];
    float w = 0, h = 0;
    int a = 0, b = 0, c = 0;
    // The host takes the callback as a signed 64-bit number, hence intptr_t. The text is built at
    // run time because the function's address is not known beforehand.
    const std::string cb = std::to_string(reinterpret_cast<intptr_t>(&abCallback));
    // Some rows pin conversions that are easy to miss. The notification id "42x" is read up to its
    // first non-digit and gives 42. Banner provider 0 is sent as an empty name when showing but as
    // "Default" when hiding, and the unknown position 9 becomes an empty text. Banners and
    // interstitials number their providers separately: the name a banner sends for 6 is the one an
    // interstitial logs for 0. In zosLogEvent the number is the count of key and value pairs, and
    // a pair with a null half is skipped without ending the list.
    const std::vector<CallCase> cases = {
        {"zosGetStoreType", [] { zosGetStoreType(); }, {kSystem + "getStoreType()I []"}},
        {"zosGetExternalWritablePath", [&] { zosGetExternalWritablePath(buf, sizeof buf); },
         {kSystem + "getExternalWritablePath()Ljava/lang/String; []"}},
        {"zosGetExpandsionFile", [&] { zosGetExpandsionFile(true, buf, sizeof buf); },
         {kSystem + "getAPKExpansionFiles(Z)Ljava/lang/String; [true]"}},
        {"zosGetBundleID", [&] { zosGetBundleID(buf, sizeof buf); }, {kSystem + "getPackageName()Ljava/lang/String; []"}},
        {"zosGetDeviceType", [] { zosGetDeviceType(); },
         {kSystem + "isDeviceTablet()Z []", kSystem + "getProduct()Ljava/lang/String; []"}},
        {"zosCreateDirectory", [] { zosCreateDirectory("/data/a b"); },
         {kSystem + "createDirectory(Ljava/lang/String;)Z [/data/a b]"}},
        {"zosDeleteDirectory", [] { zosDeleteDirectory("/data/x"); },
         {kSystem + "deleteDirectory(Ljava/lang/String;)Z [/data/x]"}},
        {"zosGetDeviceID", [&] { zosGetDeviceID(buf, sizeof buf); }, {kSystem + "getDeviceID()Ljava/lang/String; []"}},
        {"zosGetProductName", [&] { zosGetProductName(buf, sizeof buf); },
         {kSystem + "getApplicationName()Ljava/lang/String; []"}},
        {"zosIsOrientedPortrait", [] { zosIsOrientedPortrait(); }, {kSystem + "isOrientedPortrait()Z []"}},
        {"zosGetScreenSize", [&] { zosGetScreenSize(&w, &h); },
         {kSystem + "getScreenSize()[F []", kSystem + "isOrientedPortrait()Z []"}},
        {"zosIsInternetAvailable", [] { zosIsInternetAvailable(true); }, {kSystem + "isInternetAvailable()Z []"}},
        {"zosCheckInternetAvailable", [] { zosCheckInternetAvailable(); }, {kSystem + "checkInternetAvailable()V []"}},
        // Pointers are widened to 64 bits unchanged, high bit included.
        {"zosAsynExecute", [] { zosAsynExecute(ptr(0x1234), ptr(0xFFFFFFFF80000000u), nullptr, ptr(7)); },
         {kSystem + "asynExecute(JJJJ)V [4660, -2147483648, 0, 7]"}},
        {"zosExecuteInMainThread", [] { zosExecuteInMainThread(ptr(0x10), ptr(0x20), true); },
         {kSystem + "executeInMainThread(JJ)V [16, 32]"}},
        {"zosExitAppsMessage", [] { zosExitAppsMessage(); }, {kSystem + "showExitMessage()V []"}},
        {"zosGetOSVersion", [&] { zosGetOSVersion(&a, &b, &c); }, {kSystem + "getOSVersion()Ljava/lang/String; []"}},
        {"zosGetAppVersion", [&] { zosGetAppVersion(&a, &b, &c); }, {kSystem + "getAppVersion()Ljava/lang/String; []"}},
        {"zrGetVersion", [&] { zrGetVersion(true, nullptr, nullptr, nullptr); },
         {kSystem + "getAppVersion()Ljava/lang/String; []"}},
        // Null texts go to the dialog as "".
        {"zosShowMessage", [] { zosShowMessage("T", "M", "A", nullptr, "C", 7); },
         {kInteraction +
          "showMessage(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V "
          "[T, M, A, , C, 7]"}},
        {"zosShowActiveIndicator", [] { zosShowActiveIndicator(true, nullptr); },
         {kInteraction + "showActiveIndicator(ZLjava/lang/String;)V [true, ]"}},
        {"zosScheduleLocalNotification", [] { zosScheduleLocalNotification(1700000000, "42x", "Come back", 3); },
         {kInteraction + "scheduleNotification(ILjava/lang/String;II)V [42, Come back, 1700000000, 3]"}},
        {"zosCancelLocalNotification", [] { zosCancelLocalNotification("42"); },
         {kInteraction + "cancelNotification(I)V [42]"}},
        {"answered at once", [] {
             // None of these functions may reach the host: the row's expected list is empty, so
             // any recorded call fails it. The answers are checked inside the lambda because the
             // table itself compares only calls.
             zosShowTextIndicator("x", 1.0f);
             zosSetMultipleTouch(false);
             zosCloseAdsInterstitial();
             EXPECT_EQ(zosDisableBackupToRemote(), 1);
             EXPECT_EQ(zosIsHeadsetPluggedIn(), 0);
             EXPECT_EQ(zosGetMultipleTouch(), 1);
             EXPECT_EQ(zosIsAdsEnable(), 1);
             EXPECT_EQ(zosCanShowLevelAd(), 0);
             EXPECT_EQ(zosCanShowMoreApps(), 1);
             EXPECT_EQ(zosGCIsSupport(), 1);
             EXPECT_EQ(zosGCIsUserAuthenticated(), 1);
         }, {}},
        // Advertising: through the manager's instance.
        {"zosShowAdsBanner(0, 5)", [] { zosShowAdsBanner(0, 5); },
         {kAdsInstance, kAds + "showBannerAd(Ljava/lang/String;Ljava/lang/String;)V [, bottom]"}},
        {"zosShowAdsBanner(6, 1)", [] { zosShowAdsBanner(6, 1); },
         {kAdsInstance, kAds + "showBannerAd(Ljava/lang/String;Ljava/lang/String;)V [chartboost, top-left]"}},
        {"zosShowAdsBanner(7, 9)", [] { zosShowAdsBanner(7, 9); },
         {kAdsInstance, kAds + "showBannerAd(Ljava/lang/String;Ljava/lang/String;)V [mopub, ]"}},
        {"zosHideAdsBanner(0)", [] { zosHideAdsBanner(0); },
         {kAdsInstance, kAds + "hideBannerAd(Ljava/lang/String;)V [Default]"}},
        {"zosHideAdsBanner(5)", [] { zosHideAdsBanner(5); },
         {kAdsInstance, kAds + "hideBannerAd(Ljava/lang/String;)V [playhaven]"}},
        {"zosShowAdsInterstitial(3, 0, false)", [] { zosShowAdsInterstitial(3, 0, false); },
         {kAdsInstance, kAds + "showInterstitial(Ljava/lang/String;Ljava/lang/String;Z)V [Default, medium, false]"}},
        {"zosShowAdsInterstitial(1, 4, true)", [] { zosShowAdsInterstitial(1, 4, true); },
         {kAdsInstance, kAds + "showInterstitial(Ljava/lang/String;Ljava/lang/String;Z)V [tapjoy, gameover, true]"}},
        {"zosShowAdsInterstitial(2, 2, false)", [] { zosShowAdsInterstitial(2, 2, false); },
         {kAdsInstance, kAds + "showInterstitial(Ljava/lang/String;Ljava/lang/String;Z)V [flurry, levelup, false]"}},
        {"zosSetAdsEnable(true)", [] { zosSetAdsEnable(true); }, {kAdsInstance, kAds + "enableInterstitialAd()V []"}},
        {"zosSetAdsEnable(false)", [] { zosSetAdsEnable(false); }, {kAdsInstance, kAds + "disableInterstitialAd()V []"}},
        {"zosFetchVideo", [] { zosFetchVideo(); }, {kAdsInstance, kAds + "fetchVideo()V []"}},
        {"zosShowVideo", [] { zosShowVideo(); }, {kAdsInstance, kAds + "showVideo()V []"}},
        {"zosIsOfferWallAvaialble", [] { EXPECT_EQ(zosIsOfferWallAvaialble(), 1); },
         {kAdsInstance, kAds + "isOfferWallAvailable()Z []"}},
        {"zosShowOfferWall", [] { zosShowOfferWall(); }, {kAdsInstance, kAds + "showOfferWall()V []"}},
        // Game centre.
        {"zosGCLeaderboardReportScore", [] { zosGCLeaderboardReportScore("best", 123456); },
         {kGameInstance, kGame + "updateLeaderboardScore(Ljava/lang/String;J)V [best, 123456]"}},
        {"zosGCLeaderboardReportScore(null, -1)", [] { zosGCLeaderboardReportScore(nullptr, -1); },
         {kGameInstance, kGame + "updateLeaderboardScore(Ljava/lang/String;J)V [, -1]"}},
        {"zosGCLeaderboardOpen", [] { zosGCLeaderboardOpen("best", 2); }, {kGameInstance, kGame + "showLeaderboard()V []"}},
        {"zosGCAchievementReportScore", [] { zosGCAchievementReportScore("a1", 50); },
         {kGameInstance, kGame + "updateAchievementProgress(Ljava/lang/String;F)V [a1, 50.0]"}},
        {"zosGCAchievementOpen", [] { zosGCAchievementOpen(); }, {kGameInstance, kGame + "showAchievements()V []"}},
        {"zosGCUserAuthenticate", [] { zosGCUserAuthenticate(); }, {}},
        // Promotion.
        {"zosShowMoreApps", [] { zosShowMoreApps(); }, {kPromoInstance, kPromo + "showMoreApps()V []"}},
        {"zosShowNewsPrompt", [] { zosShowNewsPrompt(); }, {kPromoInstance, kPromo + "showNewsPrompt()V []"}},
        {"zosNavigateUserReview", [] { zosNavigateUserReview(); }, {kPromoInstance, kPromo + "showRatingMessage()V []"}},
        {"zosNavigateURL", [] { zosNavigateURL(); }, {kPromoInstance, kPromo + "navigateURL()V []"}},
        // Analytics: one host call per complete pair.
        {"zrLogEvent", [] { zrLogEvent("e", "k", "v"); },
         {kAnalysis + "logEvent(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V [e, k, v]"}},
        {"zosLogEvent with a null key", [] { zosLogEvent("e", 2, "k1", "v1", static_cast<const char*>(nullptr), "v2"); },
         {kAnalysis + "logEvent(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V [e, k1, v1]"}},
        {"zosLogEvent with a null value", [] { zosLogEvent("e", 2, "k1", static_cast<const char*>(nullptr), "k2", "v2"); },
         {kAnalysis + "logEvent(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V [e, k2, v2]"}},
        // Support.
        {"zosHelpshiftGetNotificationCount", [] { zosHelpshiftGetNotificationCount(); },
         {kHelp + "getNotificationCount()I []"}},
        {"zosHelpshiftShowFAQ", [] { zosHelpshiftShowFAQ(); }, {kHelp + "showFAQ()V []"}},
        {"zosHelpshiftReportIssue", [] { zosHelpshiftReportIssue(); }, {kHelp + "reportIssue()V []"}},
        // A/B testing: the callback and its data widened to 64 bits.
        {"zosABTestSyncFile", [] { zosABTestSyncFile("f", "s", &abCallback, ptr(99)); },
         {kAB + "syncFile(Ljava/lang/String;Ljava/lang/String;JJ)V [f, s, " + cb + ", 99]"}},
        {"zosABTestSyncString", [] { zosABTestSyncString("f", nullptr, &abCallback, nullptr); },
         {kAB + "syncString(Ljava/lang/String;Ljava/lang/String;JJ)V [f, <null>, " + cb + ", 0]"}},
    };
    for (const CallCase& c : cases) {
        c.run();
        // calls() empties the recording, so every row starts from nothing and cannot inherit a
        // call from the row before.
        EXPECT_EQ(calls(), c.expected) << c.name;
    }
    // The capture spans the whole table. A single failed lookup or Java exception in any row
    // therefore shows here, even when the function's own answer hid it.
    EXPECT_EQ(log.countContaining("Failed to find"), 0u) << nbtest::describe(log.lines());
    EXPECT_EQ(log.countContaining("exception"), 0u) << nbtest::describe(log.lines());
}

TEST_F(Zos, CallsComeFromTheCallingThreadWithTheVmsMainThreadLeftAttached) {
    zosGetStoreType();
    const auto recorded = jvm().takeCalls();
    ASSERT_EQ(recorded.size(), 1u);
    // The double notes the thread on which each host method ran. A call handed to another thread
    // would carry a different name.
    EXPECT_EQ(recorded[0].thread, "main#1");
    JNIEnv* env = nullptr;
    // GetEnv returns JNI_OK only for a thread that is attached to the VM. A zos function that
    // detached its caller on the way out would make this JNI_EDETACHED, and the caller's own JNI
    // use would break.
    EXPECT_EQ(jvm().vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4), JNI_OK);
}

// answerKey is the short class name with the method, the form setAnswer and setThrows take, unlike
// the full path in recorded calls. The getters share one signature so that a single loop can test
// them all.
struct BufferCase {
    const char* name;
    const char* answerKey;
    int (*get)(char*, unsigned);
};

// Fixes the leading bool so that the function fits BufferCase::get.
int expansionFile(char* buf, unsigned size) { return zosGetExpandsionFile(false, buf, size); }

// The boundary is the terminating zero: "abcde" has 5 characters and needs 6 bytes. Size 5 is
// refused with 0 and size 6 is accepted with 1. A refusal leaves the buffer alone instead of
// copying a shortened text, so a caller may keep a default in it.
TEST_F(Zos, TextIsCopiedOnlyWhenTheBufferIsLargerThanItsLength) {
    const BufferCase cases[] = {
        {"zosGetExternalWritablePath", "System.getExternalWritablePath", &zosGetExternalWritablePath},
        {"zosGetExpandsionFile", "System.getAPKExpansionFiles", &expansionFile},
        {"zosGetBundleID", "System.getPackageName", &zosGetBundleID},
        {"zosGetDeviceID", "System.getDeviceID", &zosGetDeviceID},
        {"zosGetProductName", "System.getApplicationName", &zosGetProductName},
    };
    for (const BufferCase& c : cases) {
        jvm().setAnswer(c.answerKey, "abcde");
        char buf[16];
        // The fill makes every untouched byte recognizable, both after a refusal and beyond the
        // copied text.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(c.get(buf, 5), 0) << c.name;
        EXPECT_EQ(std::string(buf, sizeof buf), std::string(16, 'x')) << c.name << ": nothing is copied";
        EXPECT_EQ(c.get(buf, 6), 1) << c.name;
        EXPECT_STREQ(buf, "abcde") << c.name;
        // Index 5 holds the zero, so index 6 is the first byte that must stay as it was.
        EXPECT_EQ(buf[6], 'x') << c.name << ": nothing past the zero";
        // A null buffer is refused whatever size is claimed for it, and size 0 is refused because
        // not even the zero would fit.
        EXPECT_EQ(c.get(nullptr, 100), 0) << c.name;
        EXPECT_EQ(c.get(buf, 0), 0) << c.name;
        // A null answer reads as "".
        jvm().setAnswer(c.answerKey, "<null>");
        std::memset(buf, 'x', sizeof buf);
        const int nullResult = c.get(buf, sizeof buf);
        // The device id is the one getter here that treats an empty text as a failure. For the
        // others an empty text is a valid answer, which overwrites the buffer with just the zero.
        if (std::string(c.name) == "zosGetDeviceID") {
            EXPECT_EQ(nullResult, 0) << "an empty device id is no device id";
        } else {
            EXPECT_EQ(nullResult, 1) << c.name;
            EXPECT_EQ(buf[0], '\0') << c.name;
        }
    }
    // The same contrast with an empty answer in place of a null one: the device id keeps
    // "unchanged", while the bundle id succeeds and replaces it with an empty text.
    jvm().setAnswer("System.getDeviceID", "");
    char big[64] = "unchanged";
    EXPECT_EQ(zosGetDeviceID(big, sizeof big), 0);
    EXPECT_STREQ(big, "unchanged");
    jvm().setAnswer("System.getPackageName", "");
    EXPECT_EQ(zosGetBundleID(big, sizeof big), 1);
    EXPECT_STREQ(big, "");
}

TEST_F(Zos, TextOutsideTheBasicPlaneSurvivesBothWays) {
    // "é" is two bytes of UTF-8, the emoji four; the JVM's modified UTF-8 would differ.
    jvm().setAnswer("System.getApplicationName", "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    char buf[32];
    ASSERT_EQ(zosGetProductName(buf, sizeof buf), 1);
    // In modified UTF-8 the emoji is a surrogate pair of three bytes each, six in all, where
    // standard UTF-8 has four. Passing the text through NewStringUTF or GetStringUTFChars without
    // conversion would therefore not give these bytes.
    EXPECT_STREQ(buf, "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    zosCreateDirectory("/d/\xF0\x9F\x98\x80");
    const auto recorded = jvm().takeCalls();
    ASSERT_EQ(recorded.size(), 2u);
    // Entry 0 is the name lookup above; entry 1 carries the path in the other direction, from C++
    // to Java.
    EXPECT_EQ(recorded[1].args, std::vector<std::string>{"/d/\xF0\x9F\x98\x80"});
}

// The product is decisive: exactly "google_sdk" gives 10 whatever the tablet flag says. Otherwise
// the flag chooses, 13 for a tablet and 12 for a phone. The comparison is exact, so a capital
// letter or a trailing space falls through to the flag, as do a null and an empty product.
TEST_F(Zos, DeviceTypeIsTheEmulatorTabletOrPhone) {
    struct Case {
        const char* tablet;
        const char* product;
        int expected;
    } cases[] = {
        {"false", "desktop", 12}, {"true", "desktop", 13}, {"true", "google_sdk", 10},
        {"false", "google_sdk", 10}, {"true", "Google_sdk", 13}, {"true", "google_sdk ", 13},
        {"false", "<null>", 12}, {"true", "", 13},
    };
    for (const Case& c : cases) {
        jvm().setAnswer("System.isDeviceTablet", c.tablet);
        jvm().setAnswer("System.getProduct", c.product);
        EXPECT_EQ(zosGetDeviceType(), c.expected) << c.tablet << " " << c.product;
    }
}

// The host gives two numbers and the orientation decides which is the width. With 360,640 portrait
// reads 360 by 640 and landscape swaps them to 640 by 360.
TEST_F(Zos, ScreenSizeFollowsTheOrientation) {
    float w = -1, h = -1;
    jvm().setAnswer("System.getScreenSize", "360,640");
    zosGetScreenSize(&w, &h);
    EXPECT_EQ(w, 360.0f);
    EXPECT_EQ(h, 640.0f);
    jvm().setAnswer("System.isOrientedPortrait", "false");
    zosGetScreenSize(&w, &h);
    EXPECT_EQ(w, 640.0f) << "landscape: width is the second value";
    EXPECT_EQ(h, 360.0f);
    float only = -1;
    // Either output may be null. The orientation is still landscape, so the height is the first
    // value, 360.
    zosGetScreenSize(nullptr, &only);
    EXPECT_EQ(only, 360.0f);
    // A short or null array writes nothing.
    for (const char* answer : {"1", "", "<null>"}) {
        jvm().setAnswer("System.getScreenSize", answer);
        // Both outputs are set back for each answer, so a value left by the round before cannot
        // pass for an untouched one. The answer "1" shows that an array with only one element does
        // not fill even the first output.
        w = h = -1;
        zosGetScreenSize(&w, &h);
        EXPECT_EQ(w, -1.0f) << answer;
        EXPECT_EQ(h, -1.0f) << answer;
    }
}

// The text is split at the dots and the first three parts are read, a fourth being ignored. Each
// part counts up to its first non-digit, so "3b.x.7" gives 3, 0 and 7. An empty part is 0 but
// keeps its place, so "..9" puts the 9 in patch. A part too large for an int stops at 2147483647
// and the next is still read.
TEST_F(Zos, VersionTextsGiveThreeNumbers) {
    struct Case {
        const char* text;
        int major, minor, patch;
    } cases[] = {
        {"10.0.1.5", 10, 0, 1}, {"4.4", 4, 4, 0}, {"2", 2, 0, 0}, {"1.2.3", 1, 2, 3},
        {"3b.x.7", 3, 0, 7},   {"", 0, 0, 0},    {"<null>", 0, 0, 0}, {"..9", 0, 0, 9},
        {"99999999999.1", 2147483647, 1, 0},
    };
    for (const Case& c : cases) {
        jvm().setAnswer("System.getAppVersion", c.text);
        // Starting from -1 proves that the zeros for missing parts are really written. The result
        // is 1 even for an empty or null text, so it does not tell whether a version was present.
        int a = -1, b = -1, p = -1;
        EXPECT_EQ(zosGetAppVersion(&a, &b, &p), 1) << c.text;
        EXPECT_EQ(a, c.major) << c.text;
        EXPECT_EQ(b, c.minor) << c.text;
        EXPECT_EQ(p, c.patch) << c.text;
    }
    jvm().setAnswer("System.getOSVersion", "4.4");
    int minor = -1;
    // Outputs the caller does not want may be null; the others are still filled.
    EXPECT_EQ(zosGetOSVersion(nullptr, &minor, nullptr), 1);
    EXPECT_EQ(minor, 4);
}

TEST_F(Zos, InternetMessageBoxOnlyWhenAskedAndOffline) {
    jvm().setAnswer("System.isInternetAvailable", "true");
    EXPECT_EQ(zosIsInternetAvailable(true), 1);
    // Comparing the whole list here shows that no dialog was opened, and it clears the recording
    // for the next step.
    EXPECT_EQ(calls(), std::vector<std::string>{kSystem + "isInternetAvailable()Z []"});
    jvm().setAnswer("System.isInternetAvailable", "false");
    EXPECT_EQ(zosIsInternetAvailable(false), 0);
    EXPECT_EQ(calls(), std::vector<std::string>{kSystem + "isInternetAvailable()Z []"});
    EXPECT_EQ(zosIsInternetAvailable(true), 0);
    const auto recorded = jvm().takeCalls();
    // The check comes first and the dialog second, so the dialog is entry 1.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[1].method, "showMessage");
    // Arguments are recorded as text, so the tag 0 appears as "0". The two unused buttons arrive
    // as empty texts.
    EXPECT_EQ(recorded[1].args, (std::vector<std::string>{"", "Internet is not available.", "OK", "", "", "0"}));
}

// An id without leading digits reads as 0, and so does a null id. "daily" and null therefore name
// the same notification, and cancelling with null also cancels the daily one.
TEST_F(Zos, DailyNotificationSchedulesAndCancelsId0) {
    // 86400 seconds put the time one day ahead. It is worked out once and used again in the
    // expected text, so a clock tick during the test cannot change the result.
    const int fireTime = int(time(nullptr)) + 86400;
    // The order changes on the way: zos takes the time first, while the host gets id, text, time
    // and then the last number.
    zosScheduleLocalNotification(fireTime, "daily", "Your board is waiting", 3);
    zosCancelLocalNotification("daily");
    zosCancelLocalNotification(nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           kInteraction + "scheduleNotification(ILjava/lang/String;II)V [0, Your board is waiting, " +
                               std::to_string(fireTime) + ", 3]",
                           kInteraction + "cancelNotification(I)V [0]", kInteraction + "cancelNotification(I)V [0]"}));
}

struct FilterSeen {
    std::vector<std::string> args;
    int answer = 0;
};
// The filter is a plain function pointer without a data argument, so what it saw and what it
// should answer have to live in a global. The test resets it before use.
FilterSeen g_filter;
int filterTest(const char* title, const char* message, const char* b1, const char* b2, const char* b3, int tag) {
    // Null is kept apart from an empty text. The filter gets the caller's raw null, whereas the
    // host's dialog would be given an empty text in its place.
    auto s = [](const char* t) { return t ? std::string(t) : std::string("<null>"); };
    g_filter.args = {s(title), s(message), s(b1), s(b2), s(b3), std::to_string(tag)};
    return g_filter.answer;
}

// The filter is asked before the host. A non-zero answer means that it has dealt with the dialog,
// and 0 lets the dialog go on to the host.
TEST_F(Zos, FilterTestThatTakesTheDialogOverStopsShowMessage) {
    zosSetCallbackMessageBoxFilterTest(&filterTest);
    g_filter = FilterSeen{{}, 1};
    zosShowMessage("Rate", "Like it?", "Yes", "No", nullptr, 0x10000000);
    // The tag 0x10000000 is 268435456 in decimal and must come through whole.
    EXPECT_EQ(g_filter.args, (std::vector<std::string>{"Rate", "Like it?", "Yes", "No", "<null>", "268435456"}));
    EXPECT_TRUE(calls().empty()) << "the host's showMessage must not be called";
    // The internet box goes through the same filter.
    jvm().setAnswer("System.isInternetAvailable", "false");
    // The filter still answers 1, so the box for the missing connection is taken over too, and
    // only the availability check reaches the host.
    EXPECT_EQ(zosIsInternetAvailable(true), 0);
    EXPECT_EQ(calls(), std::vector<std::string>{kSystem + "isInternetAvailable()Z []"});
    // The same filter stays installed and only its answer changes, which shows that the answer
    // decides and not the mere presence of a filter.
    g_filter.answer = 0;
    zosShowMessage("Rate", "Like it?", "Yes", "No", nullptr, 1);
    const auto recorded = jvm().takeCalls();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "showMessage");
}

// A pending Java exception makes most further JNI calls illegal, so each failing call has to clear
// its own before it returns. The caller then sees the same answer as for a method that is not
// there.
TEST_F(Zos, HostMethodThatThrowsGivesTheNotAvailableAnswerAndTheNextCallWorks) {
    jvm().setThrows("System.getStoreType", true);
    // An answer is set even though the method throws. Getting 0 and not 4 shows that nothing is
    // read after an exception, and 4 appears once the throwing is switched off.
    jvm().setAnswer("System.getStoreType", "4");
    EXPECT_EQ(zosGetStoreType(), 0);
    EXPECT_EQ(log.countContaining("Java exception in getStoreType cleared"), 1u) << nbtest::describe(log.lines());
    jvm().setThrows("System.getStoreType", false);
    EXPECT_EQ(zosGetStoreType(), 4);

    jvm().setThrows("System.getDeviceID", true);
    char buf[32] = "unchanged";
    EXPECT_EQ(zosGetDeviceID(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "unchanged");
    jvm().setThrows("System.isOrientedPortrait", true);
    EXPECT_EQ(zosIsOrientedPortrait(), 0);
    jvm().setThrows("System.getScreenSize", true);
    float w = -1, h = -1;
    zosGetScreenSize(&w, &h);
    EXPECT_EQ(w, -1.0f);
    jvm().setThrows("Interaction.showMessage", true);
    zosShowMessage("a", "b", "c", nullptr, nullptr, 0);
    jvm().setThrows("AdManager.getInstance", true);
    zosFetchVideo();
    // An exception in getInstance is handled like a manager that does not exist, so fetchVideo is
    // not tried on it.
    EXPECT_EQ(log.count("ZoAds: cannot found obj"), 1u);
    jvm().setThrows("GameManager.updateLeaderboardScore", true);
    zosGCLeaderboardReportScore("best", 1);
    jvm().setThrows("HelpshiftManager.getNotificationCount", true);
    EXPECT_EQ(zosHelpshiftGetNotificationCount(), 0);
    // One line for each call that threw: store type, device id, orientation, screen size, dialog,
    // ad manager, leaderboard and notification count. The orientation method was still set to
    // throw when the screen size failed, so eight also shows that the orientation is not asked for
    // once the sizes are missing.
    EXPECT_EQ(log.countContaining("Java exception in"), 8u) << nbtest::describe(log.lines());

    // Everything still works afterwards; the fixture fails on any -Xcheck:jni report.
    jvm().reset();
    jvm().setAnswer("System.getDeviceID", "id-7");
    EXPECT_EQ(zosGetDeviceID(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "id-7");
    zosShowMessage("a", "b", "c", nullptr, nullptr, 0);
    zosFetchVideo();
    // One call each for the device id and the dialog, and two for the video, getInstance and
    // fetchVideo. The count also relies on reset having dropped the calls recorded earlier.
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(Zos, MissingInstanceIsLoggedUnderTheManagersTag) {
    // For getInstance the answer "false" makes the double return null, so the method exists but
    // yields no manager.
    jvm().setAnswer("AdManager.getInstance", "false");
    jvm().setAnswer("GameManager.getInstance", "false");
    jvm().setAnswer("PromotionManager.getInstance", "false");
    zosShowAdsBanner(1, 1);
    EXPECT_EQ(zosIsOfferWallAvaialble(), 0);
    zosGCLeaderboardReportScore("best", 1);
    zosGCLeaderboardOpen("best", 0);  // logs no failure lines
    zosGCAchievementOpen();           // nor this
    zosShowMoreApps();
    // Two, because the banner and the offer wall each look the manager up anew.
    EXPECT_EQ(log.count("ZoAds: cannot found obj"), 2u);
    EXPECT_EQ(log.count("ZoGameCenter: cannot found obj"), 1u);
    EXPECT_EQ(log.count("ZoPromotion: cannot found obj"), 1u);
    // Nothing may be called on a missing manager, so the lookups are the only calls left in the
    // recording.
    for (const std::string& c : calls()) EXPECT_NE(c.find("getInstance"), std::string::npos) << c;
}

// The provider number 3 has no fixed banner name: store type 4 gives one name and 5 another. The
// store is asked again on every call, which is why the change halfway through takes effect and why
// three getStoreType entries are expected. The interstitial in the table above takes 3 as
// "Default" without asking.
TEST_F(Zos, ProviderThreeIsAmazonOnlyOnTheAmazonStore) {
    jvm().setAnswer("System.getStoreType", "4");
    zosHideAdsBanner(3);
    zosShowAdsBanner(3, 2);
    jvm().setAnswer("System.getStoreType", "5");
    zosHideAdsBanner(3);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           kSystem + "getStoreType()I []", kAdsInstance,
                           kAds + "hideBannerAd(Ljava/lang/String;)V [amazon]", kSystem + "getStoreType()I []",
                           kAdsInstance, kAds + "showBannerAd(Ljava/lang/String;Ljava/lang/String;)V [amazon, top]",
                           kSystem + "getStoreType()I []", kAdsInstance,
                           kAds + "hideBannerAd(Ljava/lang/String;)V [admob]"}));
}

TEST_F(Zos, LogLinesOfTheServicesAreWrittenAsTheHostExpects) {
    zosShowAdsInterstitial(3, 0, false);
    zosShowAdsInterstitial(0, 6, true);
    zosGCLeaderboardReportScore("b", 1);
    zosGCLeaderboardOpen("b", 0);
    zosGCAchievementReportScore("a", 1);
    zosGCAchievementOpen();
    zosGCIsUserAuthenticated();
    zosGCUserAuthenticate();
    zosShowMoreApps();
    void* data = ptr(0x42);
    zosABTestSyncFile("f", "s", &abCallback, data);
    zosABTestSyncString("f", "s", &abCallback, data);
    char pointers[64];
    // The text %p gives differs between C libraries, so the expected pointers are formatted here
    // in the same way and not written out.
    std::snprintf(pointers, sizeof pointers, "%p - %p", reinterpret_cast<void*>(&abCallback), data);
    const std::vector<std::string> expected = {
        "ZoAds: zosShowAdsInterstitial AdProvider Default",
        "ZoAds: zosShowAdsInterstitial AdProvider chartboost",
        "ZoGameCenter: zosGCLeaderboardReportScore",
        "ZoGameCenter: zosGCLeaderboardOpen",
        "ZoGameCenter: zosGCAchievementReportScore",
        "ZoGameCenter: zosGCAchievementOpen",
        "ZoGameCenter: zosGCIsUserAuthenticated",
        "ZoGameCenter: zosGCUserAuthenticate",
        "ZoPromotion: You pressed show more apps button",
        "DiVav ABTesting: sync file",
        "DiVav ABTesting: syncfile()",
        std::string("ZrABTesting: zosABTestSyncFile()  - ") + pointers,
        std::string("ZrABTesting: zosABTestSyncFile() ") + pointers,
    };
    // The full list is compared, so the order counts and one extra line from any of these services
    // fails the test.
    EXPECT_EQ(log.lines(), expected);
}

// -1 means that the callback has not run. The callback's argument is 0 for a successful sign-in.
int g_authenticated = -1;
void onAuthenticated(int failed) { g_authenticated = failed; }

TEST_F(Zos, UserAuthenticateReportsASuccessfulSignInAtOnce) {
    zosGCUserAuthenticate();  // no callback: nothing more
    zosSetCallbackGCUserAuthenticated(&onAuthenticated);
    g_authenticated = -1;
    zosGCUserAuthenticate();
    // The value is already there when zosGCUserAuthenticate returns: the callback runs inside the
    // call and the host is not asked.
    EXPECT_EQ(g_authenticated, 0);
    EXPECT_TRUE(calls().empty());
}

TEST_F(Zos, NewsFlagFollowsTheLastPromptCall) {
    EXPECT_TRUE(zosShouldDisplayNews()) << "true before any call";
    zosStopNewsPrompt();
    EXPECT_FALSE(zosShouldDisplayNews());
    zosShowNewsPrompt();
    EXPECT_TRUE(zosShouldDisplayNews());
    // The flag is switched off first, so a prompt that set it before looking for the manager would
    // be caught by the last check.
    zosStopNewsPrompt();
    jvm().setAnswer("PromotionManager.getInstance", "false");
    zosShowNewsPrompt();
    EXPECT_FALSE(zosShouldDisplayNews()) << "set only once the manager is found";
}

// Keeps only the arguments, event name, key and value, and empties the recording. A bare call is
// used further down just to discard events.
std::vector<std::vector<std::string>> loggedEvents(nbtest::Jvm& jvm) {
    std::vector<std::vector<std::string>> out;
    for (const HostCall& c : jvm.takeCalls()) out.push_back(c.args);
    return out;
}

// Starting a level stores its text, here "3_7" for 3 and 7, and the later events read that stored
// text. The steps therefore depend on each other and their order matters.
TEST_F(Zos, LevelEventsCarryTheLevelTextResultAndDuration) {
    zosLogEventLevelPlayByLevel(3, 7);
    EXPECT_EQ(loggedEvents(jvm()), (std::vector<std::vector<std::string>>{{"Level_Play", "Level started", "1"},
                                                                          {"Level_Play", "Level", "3_7"}}));
    // A level end sends three events in a fixed order: the level, the result and the duration.
    // Result 2 counts as completed.
    zosLogEventLevelEnd(2);
    auto end = loggedEvents(jvm());
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[0], (std::vector<std::string>{"Level_End", "Level", "3_7"}));
    EXPECT_EQ(end[1], (std::vector<std::string>{"Level_End", "Level completed", "1"}));
    EXPECT_EQ(end[2][1], "Level duration");
    // The exact time cannot be known, so only a sensible range and the format are checked. For a
    // text such as "0.00" the third character from the end is the dot.
    const double duration = std::stod(end[2][2]);
    EXPECT_GE(duration, 0.0);
    EXPECT_LT(duration, 60.0);
    EXPECT_EQ(end[2][2].substr(end[2][2].size() - 3, 1), ".") << "two decimals: " << end[2][2];
    // Of the other results tried, 3 is a pause, while 7 and 1 both count as failed.
    for (auto [result, text] : {std::pair<int, const char*>{3, "Level pause"}, {7, "Level failed"}, {1, "Level failed"}}) {
        zosLogEventLevelEnd(result);
        auto events = loggedEvents(jvm());
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0][2], "3_7") << "a level end does not clear the level";
        EXPECT_EQ(events[1][1], text) << result;
    }
    const std::string longType(100, 'g');
    zosLogEventLevelPlayByGameType(longType.c_str());
    // A game type replaces the level text, and at most 64 of its characters are kept: 100 go in
    // and 64 come out. It is the value of the second event, as with a numbered level.
    EXPECT_EQ(loggedEvents(jvm())[1][2], std::string(64, 'g'));
    zosLogEventLevelPlayByGameType("classic");
    // Discards the two start events so that the next comparison sees the product event alone.
    loggedEvents(jvm());
    // The product name becomes part of the event name, the stored level text becomes the key and
    // the number becomes the value.
    zosLogEventProductUsed("hint", 2);
    EXPECT_EQ(loggedEvents(jvm()), (std::vector<std::vector<std::string>>{{"hint_Used", "classic", "2"}}));
    // An overlong product is cut to 126 characters before "_Used" is added, so the ending survives
    // whole. The number is passed on as it is, even when negative.
    const std::string longProduct(200, 'p');
    zosLogEventProductUsed(longProduct.c_str(), -1);
    EXPECT_EQ(loggedEvents(jvm()), (std::vector<std::vector<std::string>>{
                                       {std::string(126, 'p') + "_Used", "classic", "-1"}}));
}

} // namespace
