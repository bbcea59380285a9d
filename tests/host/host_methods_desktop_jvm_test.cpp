// Every host method the library calls (the table in host/ZoHostMethods.h, which every host
// call goes through) exists in the desktop host's jar, with its signature: a missing class,
// method or "getInstance" would make the call fail at every use, logging each time.
#include "host/ZoHostMethods.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace {

// The entries that the classes on the JVM's class path do not answer, as "class.method sig".
std::vector<std::string> missingMethods(JNIEnv* env, const SZoHostMethod* table, size_t count) {
    std::vector<std::string> missing;
    for (size_t i = 0; i < count; ++i) {
        const SZoHostMethod& m = table[i];
        // The full name, such as "com/brellix/corvane/System.getStoreType()I", starts each line
        // reported for this entry, so the check at the end of the loop can recognise a line
        // already added for it.
        const std::string name = std::string(m.className) + "." + m.name + m.signature;
        jclass cls = env->FindClass(m.className);
        if (!cls) {
            // A failed FindClass leaves a Java exception pending, and JNI allows hardly any
            // further call until it is cleared, so it goes before the next entry is looked up.
            env->ExceptionClear();
            missing.push_back(name + " (no class)");
            continue;
        }
        bool found = false;
        // An instance entry needs two things: a static "getInstance" that takes nothing and
        // returns the class itself, such as "()Lcom/brellix/corvane/System;", and the method
        // proper, looked up as a non-static one.
        if (m.onInstance) {
            const std::string getter = std::string("()L") + m.className + ";";
            const bool hasGetter = env->GetStaticMethodID(cls, "getInstance", getter.c_str()) != nullptr;
            // The outcome is already held in hasGetter, so the NoSuchMethodError can be dropped
            // here; GetMethodID must not run while it is pending.
            env->ExceptionClear();
            found = hasGetter && env->GetMethodID(cls, m.name, m.signature) != nullptr;
            if (!hasGetter) missing.push_back(name + " (no getInstance)");
        } else {
            found = env->GetStaticMethodID(cls, m.name, m.signature) != nullptr;
        }
        if (env->ExceptionCheck()) env->ExceptionClear();
        // An entry without "getInstance" has had its line pushed above and still has found false.
        // The prefix test on the last line keeps it from being reported twice.
        if (!found && (missing.empty() || missing.back().rfind(name, 0) != 0)) missing.push_back(name);
        // No return to Java frees the local references here, so without this each class looked up
        // would hold one until the thread detaches.
        env->DeleteLocalRef(cls);
    }
    return missing;
}

class DesktopHostJar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The option holds a bare pointer into this string, so the string has to outlive the call
        // that creates the JVM.
        static std::string classPath = std::string("-Djava.class.path=") + NB_HOST_TEST_CLASSPATH;
        JavaVMOption options[2];
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[0].extraInfo = nullptr;
        options[1].optionString = const_cast<char*>("-Djava.awt.headless=true");
        options[1].extraInfo = nullptr;
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // With JNI_FALSE an option the JVM does not know makes its creation fail instead of being
        // passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        // A failed assertion leaves only this function, and jni then stays null; that is why each
        // test checks jni first.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &env, &args), JNI_OK);
        jni = static_cast<JNIEnv*>(env);
    }
    static JavaVM* vm;
    static JNIEnv* jni;
};
JavaVM* DesktopHostJar::vm = nullptr;
JNIEnv* DesktopHostJar::jni = nullptr;

TEST_F(DesktopHostJar, AnswersEveryMethodTheLibraryCalls) {
    ASSERT_NE(jni, nullptr);
    size_t count = 0;
    const SZoHostMethod* table = zoHostMethodTable(&count);
    // An empty table would have nothing missing and pass, so a lower bound on its size is checked
    // first.
    ASSERT_GT(count, 40u);
    const std::vector<std::string> missing = missingMethods(jni, table, count);
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "the desktop host lacks:" << list;
}

// The walk itself finds each kind of gap.
TEST_F(DesktopHostJar, ReportsAMissingClassMethodSignatureOrGetInstance) {
    ASSERT_NE(jni, nullptr);
    // Gaps are reported in table order, so missing[0] to missing[4] answer to the first five rows,
    // and the sixth adds nothing.
    const SZoHostMethod wrong[] = {
        {"com/brellix/corvane/NoSuchClass", "getStoreType", "()I", false},
        {"com/brellix/corvane/System", "noSuchMethod", "()V", false},
        {"com/brellix/corvane/System", "getStoreType", "()J", false},                       // other signature
        {"com/brellix/corvane/System", "getStoreType", "()I", true},                        // no getInstance
        {"com/brellix/corvane/control/PromotionManager", "showMoreApps", "()V", false},     // not static
        {"com/brellix/corvane/control/PromotionManager", "showMoreApps", "()V", true},      // present
    };
    const std::vector<std::string> missing = missingMethods(jni, wrong, std::size(wrong));
    ASSERT_EQ(missing.size(), 5u);
    EXPECT_NE(missing[0].find("(no class)"), std::string::npos) << missing[0];
    EXPECT_NE(missing[1].find("noSuchMethod"), std::string::npos) << missing[1];
    EXPECT_NE(missing[2].find("()J"), std::string::npos) << missing[2];
    EXPECT_NE(missing[3].find("(no getInstance)"), std::string::npos) << missing[3];
    EXPECT_NE(missing[4].find("PromotionManager.showMoreApps"), std::string::npos) << missing[4];
}

} // namespace
