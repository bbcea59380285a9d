// ZrJniHelper: the library's own small layer over JNI. Keeps the virtual machine, gives each
// thread its environment (attaching a thread on first use and detaching it when it ends),
// looks host classes and methods up by name with one log line per failure, and converts
// managed strings to UTF-8 text. Every host call goes through it.
// Depends on: jni.h, platform/ZoPlatformLog.h.
//
// NOTE: nothing is cached; each call looks its class up again and the caller deletes
// info.classID afterwards.
// NOTE: a failed lookup or a host method that throws leaves a Java exception pending, and
// any further JNI call would then be undefined. The helper clears it after a failed lookup
// and callers clear it after each Call...Method (clearException), with one log line.
#pragma once

#include <jni.h>

#include <string>

typedef struct ZrJniMethodInfo_ {
    JNIEnv* env;
    jclass classID;
    jmethodID methodID;
} ZrJniMethodInfo;

class ZrJniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // A local reference to the class of the slash-separated path, or null. A null env means
    // the calling thread's environment.
    static jclass getClassID(const char* className, JNIEnv* env = nullptr);
    static bool getStaticMethodInfo(ZrJniMethodInfo_& info, const char* className,
                                    const char* methodName, const char* signature);
    static bool getMethodInfo(ZrJniMethodInfo_& info, const char* className,
                              const char* methodName, const char* signature);
    // UTF-8 bytes of the text; "" for null or when no environment can be had. The reference
    // itself is left to the caller.
    static std::string jstring2string(jstring text);

    // A new local string of the UTF-8 text (a malformed byte reads as U+FFFD); null for null.
    // NOTE: built from UTF-16, not with NewStringUTF, whose "modified UTF-8" would mangle a
    // character outside the basic plane.
    static jstring string2jstring(JNIEnv* env, const char* text);

    // Clears a pending Java exception and logs it in one line under "ZrJniHelper", naming
    // `what`. True when there was one: the call it followed has then failed.
    static bool clearException(JNIEnv* env, const char* what);

private:
    static JavaVM* m_psJavaVM;
};
