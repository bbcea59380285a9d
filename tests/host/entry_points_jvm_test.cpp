// The host's entry points called through a real JVM: the library is loaded by Java (so its
// load entry registers the callbacks), the test double's native methods bind to the entry
// points, and each event must reach the dispatch as its message, with its arguments, trace
// lines and timing (posted for the next frame, or sent at once).
#include "tests/host/JvmFixture.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/JniHelper.h"
#include "engine/core/Platform.h"
#include "platform/ZoOSInterface.h"
#include "host/ZrJniHelper.h"
#include "messaging/SZoMessageFilterTestInfo.h"
#include "messaging/ZoMessageDispatch.h"
#include "tests/engine/TestFiles.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Drives the host's native entry points through JNI and checks what comes out on the C++ side.
// SetUp() loads the library with the first test, adds a Recorder to the shared dispatch and hooks
// the platform log. A test then calls an entry point by class, method name and signature, steps a
// frame if the message is posted and not sent, and compares the recorder's list and the log lines.
// Dispatch, director and log hook belong to the whole process, so what a test sets there must not
// outlast it. The class names use slashes, the form FindClass() takes.
const char* const kSystem = "com/brellix/corvane/System";
const char* const kInteraction = "com/brellix/corvane/uicontrol/Interaction";
const char* const kAdManager = "com/brellix/corvane/control/AdManager";
const char* const kGameManager = "com/brellix/corvane/control/GameManager";
const char* const kIdManager = "com/brellix/corvane/control/IdManager";
const char* const kPromotion = "com/brellix/corvane/control/PromotionManager";
const char* const kABTesting = "com/brellix/corvane/control/ABTesting";

// Holds both params as integers, so a whole delivery can be compared by value without following a
// pointer.
struct Message {
    int id;
    intptr_t first;
    intptr_t second;
    bool operator==(const Message& o) const { return id == o.id && first == o.first && second == o.second; }
};

// gtest uses this to print messages in a failed comparison; without it they would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Message& m) {
    return out << "{" << m.id << ", " << m.first << ", " << m.second << "}";
}

// Records every message delivered to it; answers `result` to a send.
class Recorder : public ZoMessageDispatchListener {
public:
    int onZoMessageProcess(SZoMessageInfo& info) override {
        // param1 of some messages points to a struct (24 does), and only its address is kept here.
        // A test that needs the contents copies them in onMessage, while the delivery runs.
        messages.push_back({info.messageId, reinterpret_cast<intptr_t>(info.param1),
                            reinterpret_cast<intptr_t>(info.param2)});
        if (onMessage) onMessage(info);
        return result;
    }
    std::vector<Message> messages;
    std::function<void(SZoMessageInfo&)> onMessage;
    int result = 0;
};

// The platform log's lines, as "tag: text".
std::mutex g_logMutex;
std::vector<std::string> g_log;
// The hook has no user-data argument, so the lines land in globals. The lock covers a line logged
// on another thread while a test takes the list.
void logHook(int, const char* tag, const char* text) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(std::string(tag) + ": " + text);
}
std::vector<std::string> takeLog() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> out;
    // The swap empties g_log, so each line is handed out once, and a call whose result is dropped
    // serves as a reset.
    out.swap(g_log);
    return out;
}

// A drawing surface as far as the foreground guard looks.
class StubPlatform : public eng::Platform {
public:
    void pollInput() override {}
    eng::Renderer* getRenderer() override { return nullptr; }
    void beginFrame() override {}
    void present() override {}
    eng::Size getFrameSizeInPixels() const override { return eng::Size(360, 640); }
    eng::Size getWindowSizeInPoints() const override { return eng::Size(360, 640); }
    double getTime() const override { return 0; }
    void waitUntil(double) override {}
};

class HostEntryPoints : public nbtest::JvmTest {
protected:
    void SetUp() override {
        nbtest::JvmTest::SetUp();
        eng::FileUtils::getInstance()->setWritablePath(nbtest::scratchDir());
        // Static, so the load happens with the first test of the process, and later tests rely on
        // what it registered.
        static bool loaded = false;
        if (!loaded) {
            jvm().loadLibrary(std::string(NB_BINARY_DIR) + "/libnumbrook.so");
            loaded = true;
        }
        dispatch = ZoMessageDispatch::shareDispatch();
        dispatch->addListener(&recorder, 100);
        // Flushes messages still queued from earlier; the clear below then drops them, so each
        // test starts from an empty list.
        frame();
        recorder.messages.clear();
        // Hooked last, and the list emptied, so log lines from the setup or an earlier test don't
        // show up in this one's checks.
        zoPlatformLogSetHook(logHook);
        takeLog();
    }
    void TearDown() override {
        zoPlatformLogSetHook(nullptr);
        // recorder belongs to the fixture and dies with it, so it must leave the dispatch first.
        dispatch->removeListener(&recorder);
        // A test's platform is a local that is gone by now; the pointer must be cleared before the
        // frame below could use it.
        eng::Director::getInstance()->setPlatform(nullptr);
        // Delivers what the test left queued while no recorder listens, so it can't reach the next
        // test's list.
        frame();
        nbtest::JvmTest::TearDown();
    }
    static void frame() { eng::Director::getInstance()->stepFrame(1.0f / 60.0f); }

    // Calls a static native method of the double (an entry point) from this thread.
    template <typename... A> void callVoid(const char* cls, const char* name, const char* sig, A... args) {
        JNIEnv* env = jvm().env();
        jclass c = env->FindClass(cls);
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_NE(c, nullptr) << cls;
        jmethodID m = env->GetStaticMethodID(c, name, sig);
        ASSERT_NE(m, nullptr) << name << sig;
        // The arguments pass through C varargs unconverted, so their types must match sig exactly:
        // "(JJ)V" needs two jlong, and a plain 0 would hand over an int where 64 bits are read.
        env->CallStaticVoidMethod(c, m, args...);
        jvm().failOnException(name);
        // The thread does not return to Java between calls, so local references would pile up
        // unless deleted here.
        env->DeleteLocalRef(c);
    }
    void callWithText(const char* cls, const char* name, const char* text) {
        jstring s = jvm().env()->NewStringUTF(text);
        callVoid(cls, name, "(Ljava/lang/String;)V", s);
        jvm().env()->DeleteLocalRef(s);
    }
    std::string moduleFunctionId(int id, const char* store) {
        JNIEnv* env = jvm().env();
        jclass c = env->FindClass(kIdManager);
        jmethodID m = env->GetStaticMethodID(c, "getModuleFunctionID", "(ILjava/lang/String;)Ljava/lang/String;");
        jstring s = env->NewStringUTF(store);
        auto answer = static_cast<jstring>(env->CallStaticObjectMethod(c, m, jint(id), s));
        jvm().failOnException("getModuleFunctionID");
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_NE(answer, nullptr) << "id " << id;
        std::string text = ZrJniHelper::jstring2string(answer);
        if (answer) env->DeleteLocalRef(answer);
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(c);
        return text;
    }
    bool shouldDisplayNews() {
        JNIEnv* env = jvm().env();
        jclass c = env->FindClass(kPromotion);
        jmethodID m = env->GetStaticMethodID(c, "nativeShouldDisplayNews", "()Z");
        const jboolean answer = env->CallStaticBooleanMethod(c, m);
        jvm().failOnException("nativeShouldDisplayNews");
        env->DeleteLocalRef(c);
        return answer == JNI_TRUE;
    }

    ZoMessageDispatch* dispatch = nullptr;
    Recorder recorder;
};

TEST_F(HostEntryPoints, LoadEntryHandsTheMachineToTheEngineAndTheBridge) {
    EXPECT_EQ(eng::JniHelper::getJavaVM(), jvm().vm());
    EXPECT_EQ(ZrJniHelper::getJavaVM(), jvm().vm());
    const SZoOSCallbackTable* slots = zosGetCallbackTable();
    EXPECT_NE(slots->messageBoxSelected, nullptr);
    EXPECT_NE(slots->messageBoxFilterTest, nullptr);
    EXPECT_NE(slots->internetStateChanged, nullptr);
    EXPECT_NE(slots->shouldDisplayInterstitial, nullptr);
    // Calling the slot shows that it leads to a working function and is not merely filled in.
    EXPECT_EQ(slots->shouldDisplayInterstitial("anything"), 1);
}

TEST_F(HostEntryPoints, EachEventIsPostedAsItsMessageForTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void()> call;
        Message expected;
        // Null where a case leaves the log unchecked.
        const char* trace; // a line the entry point must write, "tag: text"
    };
    // In the expected values, 71 carries 1 for local or 2 for remote and then newLaunch as 0 or 1,
    // so (false, true) gives {71, 2, 1}. For 44 the first value is a failure flag: status 1 gives
    // 0, while 0 and 2 both give 1.
    const Case cases[] = {
        {"message box answered", [&] { callVoid(kInteraction, "onMessageBoxSelected", "(II)V", jint(2), jint(7)); },
         {23, 2, 7}, nullptr},
        {"local alarm, running", [&] { callVoid(kSystem, "onReciveAlarmNotification", "(ZZ)V", JNI_TRUE, JNI_FALSE); },
         {71, 1, 0}, "ZoSystem: Java_com_brellix_corvane_System_onReciveAlarmNotification() local=true newLaunch=false"},
        {"remote alarm, new launch",
         [&] { callVoid(kSystem, "onReciveAlarmNotification", "(ZZ)V", JNI_FALSE, JNI_TRUE); },
         {71, 2, 1}, "ZoSystem: Java_com_brellix_corvane_System_onReciveAlarmNotification() local=false newLaunch=true"},
        {"online", [&] { callVoid(kSystem, "onInternetStateChange", "(Z)V", JNI_TRUE); }, {51, 1, 0},
         "ZoSystem: Java_com_brellix_corvane_System_onInternetStateChange() result=true"},
        {"offline", [&] { callVoid(kSystem, "onInternetStateChange", "(Z)V", JNI_FALSE); }, {51, 0, 0},
         "ZoSystem: Java_com_brellix_corvane_System_onInternetStateChange() result=false"},
        {"score reported", [&] { callVoid(kGameManager, "scoreReported", "(I)V", jint(1)); }, {44, 0, 0},
         "ZoGameCenter: Java_com_brellix_corvane_control_GameManager_scoreReported"},
        {"score failed (0)", [&] { callVoid(kGameManager, "scoreReported", "(I)V", jint(0)); }, {44, 1, 0}, nullptr},
        {"score failed (2)", [&] { callVoid(kGameManager, "scoreReported", "(I)V", jint(2)); }, {44, 1, 0}, nullptr},
        {"leaderboard closed", [&] { callVoid(kGameManager, "leaderboardViewClosed", "()V"); }, {47, 0, 0},
         "ZoGameCenter: Java_com_brellix_corvane_control_GameManager_leaderboardViewClosed"},
        {"achievements closed", [&] { callVoid(kGameManager, "achievementViewClosed", "()V"); }, {48, 0, 0},
         "ZoGameCenter: Java_com_brellix_corvane_control_GameManager_achievementViewClosed"},
        {"video available", [&] { callVoid(kAdManager, "onVideoIsAvailable", "()V"); }, {68, 0, 0},
         "ZoAds: Java_com_brellix_corvane_control_AdManager_onVideoIsAvailable"},
        {"interstitial dismissed", [&] { callWithText(kAdManager, "onDidDismissInterstitial", "gameover"); },
         {72, 0, 0}, "ZoAds: Java_com_brellix_corvane_control_AdManager_onDidDismissInterstitial"},
        {"interstitial failed", [&] { callWithText(kAdManager, "onDidFailToLoadInterstitial", "no fill"); },
         {73, 0, 0}, "ZoAds: Java_com_brellix_corvane_control_AdManager_onDidFailToLoadInterstitial"},
        {"signed in", [&] { zosGCUserAuthenticate(); }, {49, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that one entry point's message or trace can't satisfy the
        // check of the next.
        recorder.messages.clear();
        takeLog();
        c.call();
        // front() is evaluated only when the check fails, and the list then holds at least one
        // message.
        EXPECT_TRUE(recorder.messages.empty()) << "delivered before the frame: " << recorder.messages.front();
        frame();
        // Compares the whole list, so a second delivery or a stray message fails as well.
        EXPECT_EQ(recorder.messages, std::vector<Message>{c.expected});
        if (c.trace) {
            const std::vector<std::string> lines = takeLog();
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.trace), lines.end()) << c.trace;
        }
    }
}

TEST_F(HostEntryPoints, BackgroundIsSentAlwaysForegroundOnlyOnceTheEngineHasItsView) {
    // No drawing surface yet: the foreground report only leaves its trace.
    callVoid(kSystem, "onEnterForeground", "()V");
    // The frame shows that nothing was posted either: a queued 18 would be delivered here.
    frame();
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"ZoSystem: Java_com_brellix_corvane_System_onEnterForeground() 1",
                                                   "ZoSystem: Java_com_brellix_corvane_System_onEnterForeground() 2"}));
    // The background report is sent at once, view or not.
    callVoid(kSystem, "onEnterBackground", "()V");
    // Checked with no frame in between, which is what separates a send from a post.
    EXPECT_EQ(recorder.messages, (std::vector<Message>{{19, 0, 0}}));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"ZoSystem: Java_com_brellix_corvane_System_onEnterBackground() 1",
                                                   "ZoSystem: Java_com_brellix_corvane_System_onEnterBackground() 2"}));

    StubPlatform view;
    eng::Director::getInstance()->setPlatform(&view);
    recorder.messages.clear();
    callVoid(kSystem, "onEnterForeground", "()V");
    EXPECT_EQ(recorder.messages, (std::vector<Message>{{18, 0, 0}}));
}

TEST_F(HostEntryPoints, ModuleFunctionIdSwapsToTheAmazonEntriesOnlyForExactlyAmazon) {
    const std::string dir = eng::FileUtils::getInstance()->getWritablePath();
    const std::string fits(128, 'f');    // the longest that fits the 129-byte buffer
    const std::string tooLong(129, 'x'); // one more: refused whole, not cut
    // 15 and 16 hold the Amazon values for 13 and 14; 20 and 21 test the buffer limit, where 128
    // characters plus the terminating zero make 129.
    nbtest::writeText(dir + "ids.conf", "13=id-other\n14=sig-other\n15=id-amazon\n16=sig-amazon\n20=" + fits +
                                            "\n21=" + tooLong + "\n");
    ::setenv("NUMBROOK_HOST_IDS", (dir + "ids.conf").c_str(), 1);
    struct Case {
        int id;
        const char* store;
        std::string expected;
    };
    // 13 with "amazon" answers entry 15, but "Amazon" and "google" stay with 13: the match is
    // case-sensitive. 15 asked directly gives its own value for another store. 0, 46 and -1 have
    // no entry in the file and give an empty string, as does 21, whose value is too long.
    const Case cases[] = {
        {13, "amazon", "id-amazon"}, {13, "Amazon", "id-other"},  {13, "google", "id-other"},
        {14, "amazon", "sig-amazon"}, {14, "AMAZON", "sig-other"}, {15, "google", "id-amazon"},
        {16, "", "sig-amazon"},       {20, "amazon", fits},        {21, "amazon", ""},
        {0, "amazon", ""},            {46, "amazon", ""},          {-1, "amazon", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moduleFunctionId(c.id, c.store), c.expected) << "id " << c.id << " store " << c.store;
    const std::vector<std::string> lines = takeLog();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "ZoIDManager: Java_com_brellix_corvane_control_IdManager_getModuleFunctionID"),
              std::ptrdiff_t(std::size(cases)));
    for (const std::string& line : lines) // the values are configuration, never logged
        EXPECT_EQ(line.find("id-amazon"), std::string::npos) << line;
    ::unsetenv("NUMBROOK_HOST_IDS");
}

// Globals, because the entry points hand back a bare function address, which leaves no room for
// captured state.
std::vector<intptr_t> g_calledWith;
void recordCall(void* data) { g_calledWith.push_back(reinterpret_cast<intptr_t>(data)); }
std::vector<std::string> g_abResults;
// Joins both arguments in one string, data 9 and "variant-b" giving "9:variant-b", and so copies
// the text while the call lasts.
void recordAbResult(void* data, const char* result) {
    g_abResults.push_back(std::to_string(reinterpret_cast<intptr_t>(data)) + ":" + result);
}

TEST_F(HostEntryPoints, HandedBackFunctionsRunWithTheirDataAndAZeroFunctionRunsNothing) {
    const char* const sig = "(JJ)V";
    g_calledWith.clear();
    // With function 0 the entry stops after trace 1, and the data 1234 must not reach a callback.
    callVoid(kSystem, "onAsynExeCallback", sig, jlong(0), jlong(1234));
    EXPECT_TRUE(g_calledWith.empty());
    EXPECT_EQ(takeLog(), std::vector<std::string>{"ZoSystem: Java_com_brellix_corvane_System_onAsynExeCallback() 1"});

    // Java carries both the function and its data as 64-bit longs; the -5 below checks that a
    // negative value comes back with its sign.
    const jlong fn = jlong(reinterpret_cast<intptr_t>(&recordCall));
    callVoid(kSystem, "onAsynExeCallback", sig, fn, jlong(-5));
    EXPECT_EQ(g_calledWith, std::vector<intptr_t>{-5});
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"ZoSystem: Java_com_brellix_corvane_System_onAsynExeCallback() 1",
                                                   "ZoSystem: Java_com_brellix_corvane_System_onAsynExeCallback() 2",
                                                   "ZoSystem: Java_com_brellix_corvane_System_onAsynExeCallback() 3"}));

    // The A/B-testing answer: its callback with the user data and the text; none for 0.
    g_abResults.clear();
    const char* const abSig = "(JJLjava/lang/String;)V";
    jstring text = jvm().env()->NewStringUTF("variant-b");
    callVoid(kABTesting, "onResultCallback", abSig, jlong(0), jlong(9), text);
    EXPECT_EQ(takeLog(),
              std::vector<std::string>{"ZrABTesting: Java_com_brellix_corvane_control_ABTesting_onResultCallback() 1"});
    callVoid(kABTesting, "onResultCallback", abSig, jlong(reinterpret_cast<intptr_t>(&recordAbResult)), jlong(9), text);
    jvm().env()->DeleteLocalRef(text);
    EXPECT_EQ(g_abResults, std::vector<std::string>{"9:variant-b"});
    const std::vector<std::string> lines = takeLog();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "ZrABTesting: Java_com_brellix_corvane_control_ABTesting_onResultCallback() ");
    // Only the start is compared, as this test does not fix the text after "3 - ".
    EXPECT_EQ(lines[2].rfind("ZrABTesting: Java_com_brellix_corvane_control_ABTesting_onResultCallback() 3 - ", 0), 0u)
        << lines[2];
    EXPECT_EQ(lines[3], "ZrABTesting: Java_com_brellix_corvane_control_ABTesting_onResultCallback() 4");
}

TEST_F(HostEntryPoints, NewsFlagAnswersTheHostsQuestion) {
    // Relies on the flag being on at the start; the test turns it on again at the end, leaving it
    // as found.
    EXPECT_TRUE(shouldDisplayNews());
    zosStopNewsPrompt();
    EXPECT_FALSE(shouldDisplayNews());
    EXPECT_EQ(takeLog().back(), "ZoPromotion: Java_com_brellix_corvane_control_PromotionManager_nativeShouldDisplayNews 0");
    zosShowNewsPrompt();
    EXPECT_TRUE(shouldDisplayNews());
}

TEST_F(HostEntryPoints, FilterTestOffersTheBoxAndATakerStopsTheHostsDialog) {
    SZoMessageFilterTestInfo seen;
    recorder.onMessage = [&](SZoMessageInfo& info) {
        // A copy taken during the delivery, because the checks run after zosShowMessage() has
        // returned and the struct behind param1 may be gone.
        if (info.messageId == 24) seen = *static_cast<SZoMessageFilterTestInfo*>(info.param1);
    };
    recorder.result = 1; // another part of the program takes the dialog over
    zosShowMessage("Rate", "Do you like it?", "Yes", nullptr, "Never", 0x10000000);
    EXPECT_EQ(recorder.messages.size(), 1u) << "sent at once";
    EXPECT_STREQ(static_cast<const char*>(seen.title), "Rate");
    EXPECT_STREQ(static_cast<const char*>(seen.message), "Do you like it?");
    EXPECT_STREQ(static_cast<const char*>(seen.button1), "Yes");
    // The null button arrives as an empty string, not as a null pointer.
    EXPECT_STREQ(static_cast<const char*>(seen.button2), "");
    EXPECT_STREQ(static_cast<const char*>(seen.button3), "Never");
    EXPECT_EQ(seen.tag, 0x10000000);
    // The nonzero answer counts as taken, so the call must not reach the Java side.
    for (const nbtest::HostCall& call : jvm().takeCalls())
        EXPECT_NE(call.method, "showMessage") << call.text();

    recorder.result = 0; // nobody takes it: the host shows it
    zosShowMessage(nullptr, "Hello", "OK", nullptr, nullptr, 3);
    const std::vector<nbtest::HostCall> calls = jvm().takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "showMessage");
    // The recorded arguments are text: null title and buttons become "" and the tag 3 becomes "3".
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"", "Hello", "OK", "", "", "3"}));
}

class BoxDelegate : public ZoOSMessageBoxDelegate {
public:
    // The delegate gets no message id, so 0 fills that field and Message can be reused for the
    // comparison.
    void messageBoxSelected(int button, int tag) override { answers.push_back({0, button, tag}); }
    std::vector<Message> answers;
};
class ScoreDelegate : public ZoOSGameCenterDelegate {
public:
    void onScoreReported(int failed) override { reports.push_back(failed); }
    std::vector<int> reports;
};

TEST_F(HostEntryPoints, InterfaceListenerHandsAnswersAndScoresToTheDelegatesAndStopsNothing) {
    BoxDelegate box;
    ScoreDelegate score;
    zosSetupOSInterfaceEx();
    frame(); // a function listener joins at the next delivery
    zosSetMessageBoxDelegate(&box);
    zosSetGameCenterDelegate(&score);
    recorder.messages.clear();
    callVoid(kInteraction, "onMessageBoxSelected", "(II)V", jint(1), jint(0x10000000));
    callVoid(kGameManager, "scoreReported", "(I)V", jint(1));
    callVoid(kGameManager, "scoreReported", "(I)V", jint(3));
    frame();
    EXPECT_EQ(box.answers, (std::vector<Message>{{0, 1, 0x10000000}}));
    // Status 1 reports 0 (not failed) and 3 reports 1, in the order they were posted.
    EXPECT_EQ(score.reports, (std::vector<int>{0, 1}));
    // Order 0 runs after the recorder (order 100): the recorder still saw every message, and
    // the listener's own answer, the last, is 0.
    EXPECT_EQ(recorder.messages.size(), 3u);
    recorder.result = 7;
    // The recorder answers 7 first, then the interface listener 0, and the sender gets the last.
    // The send passes button 2 and a null tag, and its delegate call adds the second entry to
    // box.answers without a frame.
    EXPECT_EQ(dispatch->sendMessage(23, reinterpret_cast<void*>(2), nullptr), 0);
    EXPECT_EQ(box.answers.size(), 2u);
    // box and score are locals, so the interface must forget them before they go out of scope.
    zosSetMessageBoxDelegate(nullptr);
    zosSetGameCenterDelegate(nullptr);
}

} // namespace
