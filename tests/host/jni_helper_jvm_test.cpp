// ZrJniHelper on a real JVM: lookups and their log lines, string conversion both ways, and
// native threads attached once on their first call and detached when they end.
#include "platform/ZoOSInterface.h"
#include "host/ZrJniHelper.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host/JvmFixture.h"

#include <map>
#include <set>
#include <thread>

namespace {

class JniHelper : public nbtest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        eng::FileUtils::getInstance()->setWritablePath(nbtest::scratchDir());
        ZrJniHelper::setJavaVM(jvm().vm());
    }
    nbtest::HostLogCapture log;
};

TEST_F(JniHelper, LookupsFillTheInfoOrLogWhatIsMissing) {
    ZrJniMethodInfo info{nullptr, nullptr, nullptr};
    ASSERT_TRUE(ZrJniHelper::getStaticMethodInfo(info, "com/brellix/corvane/System", "getStoreType", "()I"));
    EXPECT_EQ(info.env, jvm().env());
    EXPECT_NE(info.classID, nullptr);
    EXPECT_NE(info.methodID, nullptr);
    info.env->DeleteLocalRef(info.classID);

    ZrJniMethodInfo none{nullptr, nullptr, nullptr};
    EXPECT_FALSE(ZrJniHelper::getStaticMethodInfo(none, "com/brellix/corvane/Missing", "x", "()V"));
    EXPECT_FALSE(ZrJniHelper::getStaticMethodInfo(none, "com/brellix/corvane/System", "noSuchMethod", "()V"));
    EXPECT_FALSE(ZrJniHelper::getStaticMethodInfo(none, "com/brellix/corvane/System", "getStoreType", "()J"));
    EXPECT_FALSE(ZrJniHelper::getMethodInfo(none, "com/brellix/corvane/control/AdManager", "noSuchMethod", "()V"));
    // An instance method is not a static one.
    EXPECT_FALSE(ZrJniHelper::getStaticMethodInfo(none, "com/brellix/corvane/control/AdManager", "fetchVideo", "()V"));
    EXPECT_EQ(none.classID, nullptr);
    EXPECT_EQ(ZrJniHelper::getClassID("com/brellix/corvane/Missing", nullptr), nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "ZrJniHelper: Failed to find class of com/brellix/corvane/Missing",
                               "ZrJniHelper: Failed to find static method id of noSuchMethod",
                               "ZrJniHelper: Failed to find static method id of getStoreType",
                               "ZrJniHelper: Failed to find method id of noSuchMethod",
                               "ZrJniHelper: Failed to find static method id of fetchVideo",
                               "ZrJniHelper: Failed to find class of com/brellix/corvane/Missing"}));
    // The pending errors were cleared: the next call works (and -Xcheck:jni saw nothing).
    EXPECT_FALSE(jvm().env()->ExceptionCheck());
    jclass cls = ZrJniHelper::getClassID("com/brellix/corvane/System", jvm().env());
    EXPECT_NE(cls, nullptr);
    jvm().env()->DeleteLocalRef(cls);
}

TEST_F(JniHelper, StringsConvertBetweenUtf8AndJava) {
    EXPECT_EQ(ZrJniHelper::jstring2string(nullptr), "");
    JNIEnv* env = jvm().env();
    struct Case {
        const char* utf8;
        jsize javaLength;
        const char* back; // what reading it again gives
    } cases[] = {
        {"", 0, ""},
        {"plain", 5, "plain"},
        {"caf\xC3\xA9", 4, "caf\xC3\xA9"},
        {"\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80!", 3, "\xF0\x9F\x98\x80!"},      // a surrogate pair in Java
        {"a\xFF" "b", 3, "a\xEF\xBF\xBD" "b"},              // a stray byte reads as U+FFFD
        {"\xC3", 1, "\xEF\xBF\xBD"},                        // a cut sequence
        {"\xED\xA0\x80", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // an encoded surrogate
        {"\xC0\x80", 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},         // an overlong zero
    };
    for (const Case& c : cases) {
        jstring s = ZrJniHelper::string2jstring(env, c.utf8);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(env->GetStringLength(s), c.javaLength) << c.utf8;
        EXPECT_EQ(ZrJniHelper::jstring2string(s), c.back) << c.utf8;
        env->DeleteLocalRef(s);
    }
    EXPECT_EQ(ZrJniHelper::string2jstring(env, nullptr), nullptr);
    // An unpaired surrogate from Java reads as U+FFFD.
    const jchar lone[] = {'x', 0xD800};
    jstring s = env->NewString(lone, 2);
    EXPECT_EQ(ZrJniHelper::jstring2string(s), "x\xEF\xBF\xBD");
    env->DeleteLocalRef(s);
}

TEST_F(JniHelper, WithoutAVirtualMachineEveryLookupFailsWithItsLine) {
    ZrJniHelper::setJavaVM(nullptr);
    ZrJniMethodInfo info{nullptr, nullptr, nullptr};
    EXPECT_FALSE(ZrJniHelper::getStaticMethodInfo(info, "com/brellix/corvane/System", "getStoreType", "()I"));
    EXPECT_EQ(zosGetStoreType(), 0);
    EXPECT_EQ(log.count("ZrJniHelper: Failed to get the environment using GetEnv()"), 2u);
    ZrJniHelper::setJavaVM(jvm().vm());
    EXPECT_TRUE(jvm().takeCalls().empty());
}

TEST_F(JniHelper, NativeThreadsAreAttachedOnceAndDetachedWhenTheyEnd) {
    const int kThreads = 8;
    const int kCallsPerThread = 125;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kCallsPerThread; ++i)
                if (zosIsOrientedPortrait() != 1) ++failures[size_t(t)];
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[size_t(t)], 0) << "thread " << t;

    const auto calls = jvm().takeCalls();
    ASSERT_EQ(calls.size(), size_t(kThreads * kCallsPerThread));
    std::map<std::string, int> perJavaThread;
    for (const auto& c : calls) ++perJavaThread[c.thread];
    // One Java thread per native thread, all its calls on it: attached once, not per call.
    EXPECT_EQ(perJavaThread.size(), size_t(kThreads));
    for (const auto& [name, count] : perJavaThread) {
        EXPECT_EQ(count, kCallsPerThread) << name;
        EXPECT_NE(name, "main#1");
    }
    // Their key destructors detached them: none is left alive in the JVM.
    EXPECT_EQ(jvm().aliveRecordedThreads(), 0);
    EXPECT_TRUE(log.lines().empty()) << nbtest::describe(log.lines());
}

TEST_F(JniHelper, AThreadTheVmCreatedIsNeverDetached) {
    // The main thread came with the JVM: a host call finds it attached and leaves it so.
    zosGetStoreType();
    std::thread([] { zosGetStoreType(); }).join();
    JNIEnv* env = nullptr;
    EXPECT_EQ(jvm().vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4), JNI_OK);
    EXPECT_EQ(env, jvm().env());
    const auto calls = jvm().takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].thread, "main#1");
    EXPECT_NE(calls[1].thread, "main#1");
}

} // namespace
