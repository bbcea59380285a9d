// System services: deferred calls on the frame clock, the debug log, the screen and resource
// size classes, the previous version, the host queries without a host, and the start-up.
#include "core/ZoGlobalFun.h"
#include "core/ZoSystem.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SettingsStore.h"
#include "messaging/ZoMessageDispatch.h"
#include "tests/core/SystemTestSupport.h"
#include "tests/engine/TestFiles.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {
using nbtest::exitCodeInChild;
using nbtest::DebugLogCapture;

// One frame is about 0.0167 s of engine time, so the step counts below convert directly: 5 frames
// are 0.083 s, 7 are 0.117 s.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test an empty folder as the engine's writable path, on top of the engine that the
// base fixture brings up.
class SystemTest : public nbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base set-up. scratchDir() takes its name from the running test, so it has
        // to be called while a test is current, and it deletes and recreates the folder.
        eng::FileUtils::getInstance()->setWritablePath(nbtest::scratchDir());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the path first, then the base fixture.
        eng::FileUtils::getInstance()->setWritablePath("");
        EngineTest::TearDown();
    }
};

TEST_F(SystemTest, ZeroDelayRunsOnceInTheNextFrameNotDuringTheCall) {
    // A baseline rather than an assumed zero, since the scheduler may hold timers of its own. The
    // final comparison then shows that the deferred call left nothing behind.
    const size_t timers = director()->getScheduler()->getTimerCount();
    int runs = 0;
    ZoSystem::delayExecute(0, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    step(kFrame);
    EXPECT_EQ(runs, 1);
    step(kFrame, 5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), timers); // its entry is gone
}

TEST_F(SystemTest, ShorterDelayRunsFirstAndEachWaitsItsTime) {
    std::vector<std::string> order;
    // The longer delay is asked for first, so the expected order can come from the delays but not
    // from the order of the calls.
    ZoSystem::delayExecute(0.5f, [&] { order.push_back("0.5"); });
    ZoSystem::delayExecute(0.1f, [&] { order.push_back("0.1"); });
    step(kFrame, 5); // 0.083 s
    EXPECT_TRUE(order.empty());
    step(kFrame, 2); // 0.117 s
    EXPECT_EQ(order, std::vector<std::string>{"0.1"});
    step(kFrame, 22); // 0.483 s
    EXPECT_EQ(order.size(), 1u);
    // 31 frames in total, 0.517 s. Frame 30 would land on 0.5 s itself, where float rounding could
    // decide whether the call is due; 29 and 31 keep clear of it on both sides.
    step(kFrame, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"0.1", "0.5"}));
}

TEST_F(SystemTest, ADeferredCallMadeByADeferredCallWaitsForALaterFrame) {
    std::vector<unsigned long long> frames;
    ZoSystem::delayExecute(0, [&] {
        frames.push_back(director()->getTotalFrames());
        // Asked for while the scheduler is running the outer call. If the new entry were picked up
        // in the same pass, both frame numbers would be equal, and a call that keeps deferring
        // itself could hold up the frame.
        ZoSystem::delayExecute(0, [&] { frames.push_back(director()->getTotalFrames()); });
    });
    step(kFrame, 3);
    // Stops here on a wrong count, because the next line indexes both entries.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(SystemTest, AThrowingDeferredCallIsLoggedAndTheNextOnesStillRun) {
    // Must exist before the frames are stepped: its constructor clears the stored lines and
    // installs the log hook, and its destructor removes the hook.
    nbtest::LogCapture capture;
    const size_t timers = director()->getScheduler()->getTimerCount();
    int runs = 0;
    ZoSystem::delayExecute(0, [] { throw std::runtime_error("boom"); });
    // Queued behind the throwing call, so it runs only if the exception is caught per call and
    // does not end the pass over the timers.
    ZoSystem::delayExecute(0, [&] { ++runs; });
    step(kFrame, 2);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(capture.contains("boom"));
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), timers);
}

TEST_F(SystemTest, LogLineCarriesTheTimeStampTagAndForm) {
    DebugLogCapture capture;
    ZoSystem::log("%s=%d", "moves", 12);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-zero-length"
    // Neither an empty format nor a null one may write a line; the count of exactly one line below
    // covers both.
    ZoSystem::log("");
#pragma GCC diagnostic pop
    ZoSystem::log(nullptr);
    const auto lines = DebugLogCapture::take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].prio, int(eng::LogPriority::Debug));
    EXPECT_EQ(lines[0].tag, "DiVav debug");
    // The whole text has to match, with two spaces between the stamp and the name, for example
    // "[09:05:07.042]  DiVav: moves=12".
    EXPECT_TRUE(std::regex_match(lines[0].text, std::regex(R"(\[\d\d:\d\d:\d\d\.\d\d\d\]  DiVav: moves=12)")))
        << lines[0].text;
}

TEST_F(SystemTest, LogTextIsCutAt1024Characters) {
    DebugLogCapture capture;
    ZoSystem::log("%s", std::string(1023, 'a').c_str());
    // 1027 characters go in and the first 1024 come out, so the "cut" ending is lost. The limit
    // applies to the formatted text without the stamp and prefix, which textOf strips before
    // comparing.
    ZoSystem::log("%s", (std::string(1024, 'b') + "cut").c_str());
    const auto lines = DebugLogCapture::take();
    ASSERT_EQ(lines.size(), 2u);
    const std::string prefix = " DiVav: ";
    auto textOf = [&](const std::string& line) { return line.substr(line.find(prefix) + prefix.size()); };
    EXPECT_EQ(textOf(lines[0].text), std::string(1023, 'a'));
    EXPECT_EQ(textOf(lines[1].text), std::string(1024, 'b'));
}

// Each class is detected once per process, so every case runs in a child of its own.
TEST_F(SystemTest, ScreenSizeClassByPixelArea) {
    // The class follows pixels, not points: 2048 x 1536 at scale 2 is Large although its 1024 x
    // 768 points would be Medium. The last row is 1920 x 1024 = 1 966 080 pixels, exactly 1 179
    // 648 away from both 1024 x 768 (786 432) and 2048 x 1536 (3 145 728), and the tie goes to
    // Large.
    const struct {
        float width, height, scale;
        EZoScreenSizeType type;
        const char* line;
    } cases[] = {
        {1024, 768, 1, kZoScreenSizeMedium, "detected screen size is 'Medium'"},
        {800, 480, 1, kZoScreenSizeSmall, "detected screen size is 'Small'"},       // 384 000
        {1920, 1080, 1, kZoScreenSizeLarge, "detected screen size is 'Large'"},     // 2 073 600
        {1280, 800, 1, kZoScreenSizeMedium, "detected screen size is 'Medium'"},    // 1 024 000
        {2048, 1536, 2, kZoScreenSizeLarge, "detected screen size is 'Large'"},     // points 1024 x 768
        {640, 480, 1, kZoScreenSizeSmall, "detected screen size is 'Small'"},       // 307 200
        {1966080.0f / 1024, 1024, 1, kZoScreenSizeLarge, "detected screen size is 'Large'"}, // dM = dL: the larger
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        // The child reports through its exit code: the detected class on success, 100 if the class
        // changed after the resize, 101 if the log line is missing, repeated or wrong.
        const int code = exitCodeInChild([&] {
            DebugLogCapture capture;
            eng::Director* d = eng::Director::getInstance();
            d->setFrameSize(eng::Size(c.width, c.height));
            d->setContentScaleFactor(c.scale);
            const int type = ZoSystem::getScreenSizeType();
            d->setFrameSize(eng::Size(100, 100)); // fixed once: a later window change does not count
            if (ZoSystem::getScreenSizeType() != type) return 100;
            const auto lines = DebugLogCapture::texts(DebugLogCapture::take(), "DiVav debug");
            if (lines.size() != 1 || lines[0].find(c.line) == std::string::npos) return 101;
            return type;
        });
        EXPECT_EQ(code, c.type);
    }
}

TEST_F(SystemTest, ResourceClassFallsBackToAShippedClass) {
    // The supported value is a bit mask: 2 is large, 4 medium, 8 small, so 14 is all three. When
    // the screen's own class is missing, the next smaller one is taken, and a larger one only if
    // no smaller exists. 1024 x 768 with 10 (large and small) gives small; 800 x 480 with 6 (large
    // and medium) gives medium.
    const struct {
        float width, height;
        int supported;
        const char* folder;
    } cases[] = {
        {800, 480, 14, "images-small"},   {1024, 768, 14, "images-medium"}, {2048, 1536, 14, "images-large"},
        {800, 480, 2, "images-large"},    {1024, 768, 2, "images-large"},   {2048, 1536, 2, "images-large"},
        {1024, 768, 10, "images-small"},  {1024, 768, 8, "images-small"},   {2048, 1536, 12, "images-medium"},
        {2048, 1536, 8, "images-small"},  {800, 480, 6, "images-medium"},   {800, 480, 12, "images-small"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + " supported " + std::to_string(c.supported));
        const int code = exitCodeInChild([&] {
            eng::Director::getInstance()->setFrameSize(eng::Size(c.width, c.height));
            ZoSystem::setSupportResourceSizeType(c.supported, 0);
            if (ZoSystem::getSupportResourceSizeType() != c.supported) return 100;
            // The unknown class asks for the folder of the detected class after the fallback.
            return ZoSystem::getResolutionResourceFolder(kZoScreenSizeUnknown) == c.folder ? 0 : 101;
        });
        EXPECT_EQ(code, 0);
    }
}

TEST_F(SystemTest, CachedResourceClassStaysUntilAskedWithoutTheCache) {
    // Each check returns its own number, so the exit code names the step that failed. The steps
    // build on each other and cannot be reordered.
    const int code = exitCodeInChild([] {
        eng::Director::getInstance()->setFrameSize(eng::Size(800, 480));
        ZoMessageDispatch* dispatch = ZoMessageDispatch::shareDispatch();
        // Fills the cache with Small while that class is still supported; the later cached read
        // depends on it.
        if (ZoSystem::getResourceSizeType(true) != kZoScreenSizeSmall) return 1;
        ZoSystem::setSupportResourceSizeType(14, 1); // unchanged: nothing posted
        if (dispatch->getPostedCount() != 0) return 2;
        ZoSystem::setSupportResourceSizeType(2, 0);
        if (dispatch->getPostedCount() != 1) return 3; // message 63
        if (ZoSystem::getResourceSizeType(true) != kZoScreenSizeSmall) return 4;
        // With mask 2 just large remains, so the fresh lookup moves from Small to Large.
        if (ZoSystem::getResourceSizeType(false) != kZoScreenSizeLarge) return 5;
        // A class named by the caller is used as it is, even though the mask no longer contains
        // medium.
        if (ZoSystem::getResolutionResourceFolder(kZoScreenSizeMedium) != "images-medium") return 6;
        return 0;
    });
    EXPECT_EQ(code, 0);
}

// Without a host the current version reads 0.0.0, which replaces the stored text.
TEST_F(SystemTest, PreviousVersionFromTheStoredText) {
    // Missing parts read as 0, and so does a part that is not a number, while its neighbours keep
    // their values: "x.2.y" gives 0.2.0. Four parts reject the whole text. The 300 shows that a
    // part is not limited to one byte.
    const struct {
        const char* stored; // nullptr: no value
        SZoVersion expected;
    } cases[] = {
        {"2.3.4", {2, 3, 4}}, {"5", {5, 0, 0}},    {"1.2.3.4", {0, 0, 0}}, {"7.8", {7, 8, 0}},
        {"x.2.y", {0, 2, 0}}, {nullptr, {0, 0, 0}}, {"", {0, 0, 0}},        {"1.300.2", {1, 300, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        const int code = exitCodeInChild([&] {
            eng::SettingsStore* store = eng::SettingsStore::getInstance();
            if (c.stored)
                store->setStringForKey("zoPreviousAppVersion", c.stored);
            else
                store->deleteValueForKey("zoPreviousAppVersion");
            // The first query does the work: it reads the stored text, then overwrites it with the
            // current version. The value must therefore be stored before this call.
            const SZoVersion v = ZoSystem::getPreviousAppVersion();
            if (v.major != c.expected.major || v.minor != c.expected.minor || v.patch != c.expected.patch) return 1;
            if (store->getStringForKey("zoPreviousAppVersion") != "0.0.0") return 2;
            // The same answer for the rest of the run, whatever is stored meanwhile.
            store->setStringForKey("zoPreviousAppVersion", "9.9.9");
            const SZoVersion again = ZoSystem::getPreviousAppVersion();
            if (again.major != v.major || again.minor != v.minor || again.patch != v.patch) return 3;
            // Flushed: the file holds the current version.
            eng::SettingsStore reread(store->getPath());
            return reread.getStringForKey("zoPreviousAppVersion") == "0.0.0" ? 0 : 4;
        });
        EXPECT_EQ(code, 0);
    }
}

TEST_F(SystemTest, HostQueriesWithoutAHostGiveTheEmptyAnswers) {
    EXPECT_EQ(ZoSystem::getDeviceType(), 12); // a phone: no tablet answer, no product name
    EXPECT_EQ(ZoSystem::getStoreType(), 0);
    const SZoVersion app = ZoSystem::getAppVersion();
    EXPECT_EQ(app.major + app.minor + app.patch, 0);
    EXPECT_EQ(ZoSystem::getProductName(), "");
    EXPECT_EQ(ZoSystem::getDeviceID(), "");
    EXPECT_FALSE(ZoSystem::isInternetAvailable(false));
    EXPECT_FALSE(ZoSystem::isHeadphonePluggIn());
    // The value comes back unchanged although the ratio is 0, so it is not simply multiplied by
    // the ratio.
    EXPECT_FLOAT_EQ(ZoSystem::adapterValue(12.5f), 12.5f);
    EXPECT_FLOAT_EQ(ZoSystem::getAdapterRatio(), 0);
}

// Global because the hooks are plain functions and cannot capture. The first counts host callback
// runs, the second those singleton runs that found the earlier steps done; a wrong order leaves
// the second at 0.
int g_calls[2];
void countHostCallbacks() { ++g_calls[0]; }
void countSingletons() {
    // The host interface was initialised and state 3 cleared before the singletons.
    if (!ZoGlobalFun::getGlobalState(kZoGlobalState3) && g_calls[0] == 1) ++g_calls[1];
}

TEST_F(SystemTest, StartUpRunsItsStepsInOrder) {
    // Set beforehand so that the clearing done by the start-up can be seen.
    ZoGlobalFun::setGlobalState(kZoGlobalState3, true);
    // Registered in the opposite order to the expected run, so the step decides the order and not
    // the registration.
    ASSERT_TRUE(ZoSystem::addStartupHook(ZoSystem::kStartupSingletons, &countSingletons));
    ASSERT_TRUE(ZoSystem::addStartupHook(ZoSystem::kStartupHostCallbacks, &countHostCallbacks));
    ZoSystem::initFramework(nullptr);
    EXPECT_EQ(g_calls[0], 1);
    EXPECT_EQ(g_calls[1], 1);
    EXPECT_FALSE(ZoGlobalFun::getGlobalState(kZoGlobalState3));
}

std::vector<int> g_hookRuns;
template <int N> void recordHook() { g_hookRuns.push_back(N); }
using Hook = ZoSystem::StartupHook;
const Hook kHooks[] = {&recordHook<0>, &recordHook<1>, &recordHook<2>, &recordHook<3>, &recordHook<4>,
                       &recordHook<5>, &recordHook<6>, &recordHook<7>, &recordHook<8>};

TEST_F(SystemTest, AStepTakesAtMostItsHooksAndRefusesOneMoreWithALine) {
    // The library registers hooks of its own at load; these fill the step up.
    int accepted = 0;
    while (accepted < ZoSystem::kMaxStartupHooks &&
           ZoSystem::addStartupHook(ZoSystem::kStartupSingletons, kHooks[accepted]))
        ++accepted;
    ASSERT_GE(accepted, 1);
    ASSERT_LT(accepted, ZoSystem::kMaxStartupHooks) << "the step took more than its hooks";
    nbtest::LogCapture capture;
    EXPECT_FALSE(ZoSystem::addStartupHook(ZoSystem::kStartupSingletons, kHooks[8]));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("already has 8 hooks; one more is refused"));
    ZoSystem::initFramework(nullptr);
    std::vector<int> expected;
    for (int i = 0; i < accepted; ++i) expected.push_back(i);
    EXPECT_EQ(g_hookRuns, expected) << "each accepted hook ran once, in order; the refused one did not";
}

TEST(GlobalFun, StatesAndTrackingLayer) {
    ZoGlobalFun::setGlobalState(kZoGlobalStateActivityIndicator, true);
    ZoGlobalFun::setGlobalState(static_cast<EZoGlobalState>(7), true); // no such state: nothing
    EXPECT_TRUE(ZoGlobalFun::getGlobalState(kZoGlobalStateActivityIndicator));
    EXPECT_FALSE(ZoGlobalFun::getGlobalState(kZoGlobalStateLanguageImages));
    EXPECT_FALSE(ZoGlobalFun::getGlobalState(static_cast<EZoGlobalState>(7)));
    ZoGlobalFun::setGlobalState(kZoGlobalStateActivityIndicator, false);
    EXPECT_FALSE(ZoGlobalFun::getGlobalState(kZoGlobalStateActivityIndicator));

    int layer = 0;
    // Serves as a distinct address to compare; it is never dereferenced here, so no real layer is
    // needed.
    auto* p = reinterpret_cast<ZwTrackLayerInterface*>(&layer);
    EXPECT_EQ(ZoGlobalFun::getCurrentTrackLayer(), nullptr);
    ZoGlobalFun::setCurrentTrackLayer(p);
    EXPECT_EQ(ZoGlobalFun::getCurrentTrackLayer(), p);
}

} // namespace
