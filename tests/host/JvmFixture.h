// Test helper: a real JVM inside the test process, running a test double of the host's
// managed classes (tests/host/java). The JVM is created once per process, on first use, with
// -Xcheck:jni; its output goes through a vfprintf hook so that a JNI misuse warning fails the
// test that caused it. The double records each host call (class path, method, signature,
// arguments, thread) and answers what the test set by "Class.method" (simple class name).
// Depends on: jni.h, libjvm (JNI::JVM), gtest.
//
// NOTE: a second JVM cannot be made in one process, so a test program uses one class path for
// all its tests: NB_HOST_TEST_CLASSPATH, set by tests/host/CMakeLists.txt.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace nbtest {

struct HostCall {
    std::string cls;    // "com/brellix/corvane/System"
    std::string method; // "getScreenSize"
    std::string sig;    // "()[F"
    std::string thread; // Java thread name + "#" + id
    std::vector<std::string> args; // String.valueOf of each; "<null>" for null

    // "com/brellix/corvane/System.getScreenSize()[F [a, b]" for failure messages.
    std::string text() const {
        std::string out = cls + "." + method + sig + " [";
        for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
        return out + "]";
    }
};

class Jvm {
public:
    // The process's JVM, created on the first call.
    static Jvm& get() {
        static Jvm jvm;
        return jvm;
    }

    JavaVM* vm() const { return mVm; }
    // The environment of the thread that created the JVM (the test's main thread).
    JNIEnv* env() const { return mEnv; }

    // --- the double -------------------------------------------------------------------------
    void reset() { callStatic("reset", "()V"); }
    // value (UTF-8) nullptr removes the answer; "<null>" makes a text or array answer null.
    void setAnswer(const std::string& key, const char* value) {
        jstring k = mEnv->NewStringUTF(key.c_str());
        jbyteArray v = nullptr;
        if (value) {
            const jsize n = jsize(std::strlen(value));
            v = mEnv->NewByteArray(n);
            mEnv->SetByteArrayRegion(v, 0, n, reinterpret_cast<const jbyte*>(value));
        }
        callStatic("setAnswer", "(Ljava/lang/String;[B)V", k, v);
        mEnv->DeleteLocalRef(k);
        if (v) mEnv->DeleteLocalRef(v);
    }
    void setThrows(const std::string& key, bool on) {
        jstring k = mEnv->NewStringUTF(key.c_str());
        callStatic("setThrows", "(Ljava/lang/String;Z)V", k, jboolean(on ? JNI_TRUE : JNI_FALSE));
        mEnv->DeleteLocalRef(k);
    }
    std::vector<HostCall> takeCalls() {
        std::vector<HostCall> out;
        jmethodID m = mEnv->GetStaticMethodID(mRecorder, "takeCalls", "()[[B");
        auto array = static_cast<jobjectArray>(mEnv->CallStaticObjectMethod(mRecorder, m));
        failOnException("Recorder.takeCalls");
        const jsize n = array ? mEnv->GetArrayLength(array) : 0;
        for (jsize i = 0; i < n; ++i) {
            // Standard UTF-8 bytes, not the JVM's modified UTF-8.
            auto line = static_cast<jbyteArray>(mEnv->GetObjectArrayElement(array, i));
            std::string bytes(size_t(mEnv->GetArrayLength(line)), '\0');
            mEnv->GetByteArrayRegion(line, 0, jsize(bytes.size()), reinterpret_cast<jbyte*>(&bytes[0]));
            out.push_back(parse(bytes.c_str()));
            mEnv->DeleteLocalRef(line);
        }
        if (array) mEnv->DeleteLocalRef(array);
        return out;
    }
    // Threads that made a recorded call and are still alive in the JVM (a native thread that
    // was attached and never detached stays alive).
    int aliveRecordedThreads() {
        jmethodID m = mEnv->GetStaticMethodID(mRecorder, "aliveThreads", "()I");
        const jint n = mEnv->CallStaticIntMethod(mRecorder, m);
        failOnException("Recorder.aliveThreads");
        return n;
    }

    // Loads a native library through Java (java.lang.System.load), so that its JNI_OnLoad runs
    // and its Java_* entry points bind to the double's native methods.
    void loadLibrary(const std::string& path) {
        jclass loader = mEnv->FindClass("com/brellix/corvane/testing/Loader");
        ASSERT_NE(loader, nullptr) << "no Loader class on the class path";
        jmethodID m = mEnv->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V");
        jstring p = mEnv->NewStringUTF(path.c_str());
        mEnv->CallStaticVoidMethod(loader, m, p);
        failOnException("Loader.load");
        mEnv->DeleteLocalRef(p);
        mEnv->DeleteLocalRef(loader);
    }

    // What the JVM printed (the -Xcheck:jni reports among it) since the last take.
    std::string takeOutput() {
        std::lock_guard<std::mutex> lock(outputMutex());
        std::string out;
        out.swap(output());
        return out;
    }

    // Fails the test when a Java exception is pending on the main thread, and clears it.
    void failOnException(const char* what) {
        if (!mEnv->ExceptionCheck()) return;
        mEnv->ExceptionDescribe();
        mEnv->ExceptionClear();
        ADD_FAILURE() << "Java exception pending after " << what;
    }

private:
    Jvm() {
        JavaVMOption options[4];
        std::string classPath = std::string("-Djava.class.path=") + NB_HOST_TEST_CLASSPATH;
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[0].extraInfo = nullptr;
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[1].extraInfo = nullptr;
        options[2].optionString = const_cast<char*>("vfprintf");
        options[2].extraInfo = reinterpret_cast<void*>(&Jvm::vfprintfHook);
        options[3].optionString = const_cast<char*>("-Djava.awt.headless=true");
        options[3].extraInfo = nullptr;
        JavaVMInitArgs args;
        args.version = JNI_VERSION_1_8;
        args.nOptions = 4;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        const jint rc = JNI_CreateJavaVM(&mVm, &env, &args);
        if (rc != JNI_OK) {
            std::fprintf(stderr, "JNI_CreateJavaVM failed: %d\n", int(rc));
            std::abort();
        }
        mEnv = static_cast<JNIEnv*>(env);
        jclass local = mEnv->FindClass("com/brellix/corvane/testing/Recorder");
        if (!local) {
            std::fprintf(stderr, "the test double is not on the class path: %s\n", NB_HOST_TEST_CLASSPATH);
            std::abort();
        }
        mRecorder = static_cast<jclass>(mEnv->NewGlobalRef(local));
        mEnv->DeleteLocalRef(local);
    }

    template <typename... A> void callStatic(const char* name, const char* sig, A... args) {
        jmethodID m = mEnv->GetStaticMethodID(mRecorder, name, sig);
        mEnv->CallStaticVoidMethod(mRecorder, m, args...);
        failOnException(name);
    }

    static HostCall parse(const char* line) {
        std::vector<std::string> fields;
        std::string field;
        for (const char* p = line; *p; ++p) {
            if (*p == '\x1f') {
                fields.push_back(field);
                field.clear();
            } else {
                field += *p;
            }
        }
        fields.push_back(field);
        HostCall call;
        if (fields.size() < 4) return call;
        call.cls = fields[0];
        call.method = fields[1];
        call.sig = fields[2];
        call.thread = fields[3];
        call.args.assign(fields.begin() + 4, fields.end());
        return call;
    }

    static std::mutex& outputMutex() {
        static std::mutex m;
        return m;
    }
    static std::string& output() {
        static std::string s;
        return s;
    }
    static jint JNICALL vfprintfHook(FILE* stream, const char* format, va_list args) {
        char text[4096];
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(text, sizeof text, format, copy);
        va_end(copy);
        {
            std::lock_guard<std::mutex> lock(outputMutex());
            output() += text;
        }
        std::fputs(text, stream ? stream : stderr);
        return n;
    }

    JavaVM* mVm = nullptr;
    JNIEnv* mEnv = nullptr;
    jclass mRecorder = nullptr;
};

// Base of the JVM tests: a fresh double for each test, and a failure for any -Xcheck:jni
// report or Java exception left behind on the main thread.
class JvmTest : public ::testing::Test {
protected:
    static Jvm& jvm() { return Jvm::get(); }
    void SetUp() override {
        jvm().reset();
        jvm().takeOutput();
    }
    void TearDown() override {
        jvm().failOnException("the test");
        const std::string out = jvm().takeOutput();
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << "the JVM reported:\n" << out;
        EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << "the JVM reported:\n" << out;
    }
};

} // namespace nbtest
