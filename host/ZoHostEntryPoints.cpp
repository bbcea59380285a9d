// The entry points: native methods of the host's classes, exported under their JNI names.
// Each converts its arguments, writes its trace line and calls the registered callback.
// The headers generated from the host's classes (hostapp/) declare them, so a signature that
// drifts from the Java side fails the build.
// Depends on: host/ZrJniHelper.h, platform/ZoOSInterface.h, platform/ZoHostCallbacks.h, the
// generated headers of hostapp/.
//
// NOTE: no exception may cross into the JVM: each entry point that calls into the program
// catches everything and logs it.
#include "platform/ZoHostCallbacks.h"
#include "platform/ZoOSInterface.h"
#include "host/ZrJniHelper.h"

#include "com_brellix_corvane_System.h"
#include "com_brellix_corvane_control_ABTesting.h"
#include "com_brellix_corvane_control_AdManager.h"
#include "com_brellix_corvane_control_GameManager.h"
#include "com_brellix_corvane_control_IdManager.h"
#include "com_brellix_corvane_control_PromotionManager.h"
#include "com_brellix_corvane_uicontrol_Interaction.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Lets the host's Java classes call into the program. Most methods look up a slot in the shared
// callback table and pass the event to callSlot, which ignores an empty slot and keeps exceptions
// from the callback away from the JVM. Two methods instead receive a native function pointer as a
// Java long and call it with the data that travelled with it, and two return a value to Java
// directly. The callbacks have to be registered before the events arrive, since an event that
// finds its slot empty is not kept for later.
const char* const kSystemTag = "ZoSystem";
const char* const kAdsTag = "ZoAds";
const char* const kGameCenterTag = "ZoGameCenter";

// The text goes through "%s", so a percent sign in it is not read as a format.
void trace(const char* tag, const char* text) { zoPlatformLogPrint(ZO_LOG_DEBUG, tag, "%s", text); }

// Looks the table up on each call, so callbacks registered later are seen. The pointer is not
// tested; the table has to exist whenever the host calls.
const SZoOSCallbackTable& slots() { return *zosGetCallbackTable(); }

const char* yesNo(jboolean value) { return value ? "true" : "false"; }

// Runs the body; an exception it throws is logged under the entry point's name, not passed on.
template <class F> void guarded(const char* entry, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        zoPlatformLogPrint(ZO_LOG_ERROR, "ZoHost", "%s: %s", entry, e.what());
    } catch (...) {
        // Takes whatever does not derive from std::exception, so that a thrown value of any type
        // ends here.
        zoPlatformLogPrint(ZO_LOG_ERROR, "ZoHost", "%s: unknown exception", entry);
    }
}

// An empty slot is skipped without a log line. The lambda refers to the arguments by reference,
// which holds because guarded runs it before callSlot returns. A result of the slot is dropped, so
// a callback whose answer matters cannot be called this way.
template <class Slot, class... A> void callSlot(const char* entry, Slot slot, A... args) {
    if (slot) guarded(entry, [&] { slot(args...); });
}

} // namespace

extern "C" {

// --- com.brellix.corvane.System --------------------------------------------------------------

JNIEXPORT void JNICALL Java_com_brellix_corvane_System_onAsynExeCallback(JNIEnv*, jclass, jlong fn, jlong data) {
    trace(kSystemTag, "Java_com_brellix_corvane_System_onAsynExeCallback() 1");
    // Without a function the data is not touched either, and the trace ends at 1.
    if (fn == 0) return;
    auto* function = reinterpret_cast<void (*)(void*)>(static_cast<intptr_t>(fn));
    void* argument = reinterpret_cast<void*>(static_cast<intptr_t>(data));
    trace(kSystemTag, "Java_com_brellix_corvane_System_onAsynExeCallback() 2");
    callSlot("onAsynExeCallback", function, argument);
    // Also written when the function threw, because callSlot has already caught the exception. A 3
    // in the trace therefore means that the call ended, not that it succeeded.
    trace(kSystemTag, "Java_com_brellix_corvane_System_onAsynExeCallback() 3");
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_System_onEnterBackground(JNIEnv*, jclass) {
    trace(kSystemTag, "Java_com_brellix_corvane_System_onEnterBackground() 1");
    // callSlot would skip an empty slot as well; leaving here shows it in the trace, which then
    // stops at 1.
    if (!slots().appEnterBackground) return;
    trace(kSystemTag, "Java_com_brellix_corvane_System_onEnterBackground() 2");
    callSlot("onEnterBackground", slots().appEnterBackground);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_System_onEnterForeground(JNIEnv*, jclass) {
    trace(kSystemTag, "Java_com_brellix_corvane_System_onEnterForeground() 1");
    if (!slots().appEnterForeground) return;
    trace(kSystemTag, "Java_com_brellix_corvane_System_onEnterForeground() 2");
    callSlot("onEnterForeground", slots().appEnterForeground);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_System_onInternetStateChange(JNIEnv*, jclass, jboolean connected) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kSystemTag, "Java_com_brellix_corvane_System_onInternetStateChange() result=%s",
                       yesNo(connected));
    // JNI_TRUE is 1, so the comparison turns the 8-bit jboolean into the bool the callback takes.
    callSlot("onInternetStateChange", slots().internetStateChanged, connected == 1);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_System_onReciveAlarmNotification(JNIEnv*, jclass, jboolean local,
                                                                                 jboolean newLaunch) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kSystemTag,
                       "Java_com_brellix_corvane_System_onReciveAlarmNotification() local=%s newLaunch=%s",
                       yesNo(local), yesNo(newLaunch));
    callSlot("onReciveAlarmNotification", slots().appReciveAlarmNotification, local == 1, newLaunch == 1);
}

// --- com.brellix.corvane.control.AdManager ---------------------------------------------------

JNIEXPORT void JNICALL Java_com_brellix_corvane_control_AdManager_onDidDismissInterstitial(JNIEnv*, jclass,
                                                                                          jstring text) {
    trace(kAdsTag, "Java_com_brellix_corvane_control_AdManager_onDidDismissInterstitial");
    // Tested before the conversion, so that no string is built when nobody is going to receive it.
    if (!slots().didDismissInterstitial) return;
    const std::string converted = ZrJniHelper::jstring2string(text);
    // The pointer is valid only until this method returns; a callback that needs the text later
    // has to copy it.
    callSlot("onDidDismissInterstitial", slots().didDismissInterstitial, converted.c_str());
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_control_AdManager_onDidFailToLoadInterstitial(JNIEnv*, jclass,
                                                                                             jstring text) {
    trace(kAdsTag, "Java_com_brellix_corvane_control_AdManager_onDidFailToLoadInterstitial");
    if (!slots().didFailToLoadInterstitial) return;
    const std::string converted = ZrJniHelper::jstring2string(text);
    callSlot("onDidFailToLoadInterstitial", slots().didFailToLoadInterstitial, converted.c_str());
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_control_AdManager_onVideoIsAvailable(JNIEnv*, jclass) {
    trace(kAdsTag, "Java_com_brellix_corvane_control_AdManager_onVideoIsAvailable");
    callSlot("onVideoIsAvailable", slots().videoIsAvailable);
}

// --- com.brellix.corvane.control.GameManager -------------------------------------------------

JNIEXPORT void JNICALL Java_com_brellix_corvane_control_GameManager_scoreReported(JNIEnv*, jclass, jint result) {
    trace(kGameCenterTag, "Java_com_brellix_corvane_control_GameManager_scoreReported");
    // The host's 1 is success; the callback takes "failed".
    callSlot("scoreReported", slots().gcScoreReported, result != 1 ? 1 : 0);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_control_GameManager_leaderboardViewClosed(JNIEnv*, jclass) {
    trace(kGameCenterTag, "Java_com_brellix_corvane_control_GameManager_leaderboardViewClosed");
    callSlot("leaderboardViewClosed", slots().gcLeaderboardViewClosed);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_control_GameManager_achievementViewClosed(JNIEnv*, jclass) {
    trace(kGameCenterTag, "Java_com_brellix_corvane_control_GameManager_achievementViewClosed");
    callSlot("achievementViewClosed", slots().gcAchievementViewClosed);
}

// --- com.brellix.corvane.uicontrol.Interaction -----------------------------------------------

JNIEXPORT void JNICALL Java_com_brellix_corvane_uicontrol_Interaction_onMessageBoxSelected(JNIEnv*, jclass,
                                                                                          jint button, jint tag) {
    // Button and tag keep this order all the way through the posted message to the delegate.
    callSlot("onMessageBoxSelected", slots().messageBoxSelected, int(button), int(tag));
}

// --- com.brellix.corvane.control.PromotionManager --------------------------------------------

JNIEXPORT jboolean JNICALL Java_com_brellix_corvane_control_PromotionManager_nativeShouldDisplayNews(JNIEnv*,
                                                                                                    jclass) {
    // Asks the program directly and not through a slot, because the host needs the answer as the
    // return value.
    const bool news = zosShouldDisplayNews();
    zoPlatformLogPrint(ZO_LOG_DEBUG, "ZoPromotion", "Java_com_brellix_corvane_control_PromotionManager_nativeShouldDisplayNews %d",
                       news ? 1 : 0);
    return news ? JNI_TRUE : JNI_FALSE;
}

// --- com.brellix.corvane.control.IdManager ---------------------------------------------------

JNIEXPORT jstring JNICALL Java_com_brellix_corvane_control_IdManager_getModuleFunctionID(JNIEnv* env, jclass, jint id,
                                                                                        jstring store) {
    trace("ZoIDManager", "Java_com_brellix_corvane_control_IdManager_getModuleFunctionID");
    // zcbGetZoID refuses an entry whose length is at least the size it is given, so 129 bytes
    // allow ids of up to 128 characters and the closing zero.
    char buffer[129];
    // Cleared first, so that an exception inside the guarded body still leaves an empty string to
    // return.
    std::memset(buffer, 0, sizeof buffer);
    guarded("getModuleFunctionID", [&] {
        const std::string storeText = ZrJniHelper::jstring2string(store);
        // The Amazon store has ids of its own; the test is exact ("Amazon" is another store).
        unsigned index = unsigned(id);
        // Both tests look at id and not at index, so a changed index is never changed again. For
        // "amazon", 13 becomes 15 and 14 becomes 16; with any other store 13 stays 13.
        if (storeText == "amazon" && id == 13) index = 15;
        if (storeText == "amazon" && id == 14) index = 16;
        // A negative id ends up here too: -1 becomes 4294967295 as unsigned, which is above the
        // last index, and the host gets an empty string.
        if (!zcbGetZoID(index, buffer, sizeof buffer)) buffer[0] = '\0';
    });
    return ZrJniHelper::string2jstring(env, buffer);
}

// --- com.brellix.corvane.control.ABTesting ---------------------------------------------------

JNIEXPORT void JNICALL Java_com_brellix_corvane_control_ABTesting_onResultCallback(JNIEnv*, jclass, jlong callback,
                                                                                  jlong userData, jstring result) {
    const char* const tag = "ZrABTesting";
    trace(tag, "Java_com_brellix_corvane_control_ABTesting_onResultCallback() 1");
    // Only the callback is required. A userData of 0 is passed on as a null pointer, which the
    // callback has to expect.
    if (callback == 0) return;
    auto* function = reinterpret_cast<ZoABTestCallback>(static_cast<intptr_t>(callback));
    void* data = reinterpret_cast<void*>(static_cast<intptr_t>(userData));
    trace(tag, "Java_com_brellix_corvane_control_ABTesting_onResultCallback() ");
    const std::string text = ZrJniHelper::jstring2string(result);
    zoPlatformLogPrint(ZO_LOG_DEBUG, tag, "Java_com_brellix_corvane_control_ABTesting_onResultCallback() 3 - %p - %p",
                       reinterpret_cast<void*>(function), data);
    // text lives until this method returns, so the callback must copy whatever it wants to keep.
    callSlot("onResultCallback", function, data, text.c_str());
    trace(tag, "Java_com_brellix_corvane_control_ABTesting_onResultCallback() 4");
}

} // extern "C"
