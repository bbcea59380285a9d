// Host OS interface, first half: system and device queries, directories, hand-off of work to
// other threads, versions, dialogs, the busy indicator and local notifications. Each function
// looks its host method up on every call; nothing is cached.
// Depends on: host/ZoJniCall.h, platform/ZoOSInterface.h.
#include "platform/ZoOSInterface.h"
#include "host/ZoOSInterfaceCommon.h"

#include "host/ZoJniCall.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Reads leading decimal digits as atoi does, without its undefined overflow: the value is
// clamped to int. No digits give 0.
int leadingNumber(const char* text) {
    if (!text) return 0;
    errno = 0;
    // strtol skips leading blanks, takes a sign and stops at the first other character, so "12b"
    // gives 12. "3000000000" gives INT_MAX: a wide long holds it and the tests below clamp it,
    // while a 32-bit long is already saturated by strtol.
    const long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

int systemText(EZoHostMethod method, char* buf, unsigned size) {
    ZoJniCall call(method);
    if (!call.found()) return 0;
    return zoCopyToCallerBuffer(call.callString(), buf, size);
}
} // namespace

extern "C" {

void zosInitialize(const void*, JavaVM* vm) { ZrJniHelper::setJavaVM(vm); }

// --- "com/brellix/corvane/System" ------------------------------------------------------------

int zosGetStoreType() { return ZoJniCall(EZoHostMethod::SystemGetStoreType).callInt(); }

int zosGetExternalWritablePath(char* buf, unsigned size) {
    return systemText(EZoHostMethod::SystemGetExternalWritablePath, buf, size);
}

int zosGetExpandsionFile(bool flag, char* buf, unsigned size) {
    ZoJniCall call(EZoHostMethod::SystemGetAPKExpansionFiles);
    if (!call.found()) return 0;
    return zoCopyToCallerBuffer(call.callString(jboolean(flag ? JNI_TRUE : JNI_FALSE)), buf, size);
}

int zosGetBundleID(char* buf, unsigned size) { return systemText(EZoHostMethod::SystemGetPackageName, buf, size); }

int zosGetDeviceType() {
    const bool tablet = ZoJniCall(EZoHostMethod::SystemIsDeviceTablet).callBool() == 1;
    std::string product;
    {
        ZoJniCall call(EZoHostMethod::SystemGetProduct);
        product = call.callString();
    }
    if (product == "google_sdk") return 10;
    return tablet ? 13 : 12;
}

int zosCreateDirectory(const char* path) {
    ZoJniCall call(EZoHostMethod::SystemCreateDirectory);
    return call.callBool(call.text(path));
}

int zosDeleteDirectory(const char* path) {
    ZoJniCall call(EZoHostMethod::SystemDeleteDirectory);
    return call.callBool(call.text(path));
}

int zosGetDeviceID(char* buf, unsigned size) {
    ZoJniCall call(EZoHostMethod::SystemGetDeviceID);
    if (!call.found()) return 0;
    const std::string id = call.callString();
    if (id.empty()) return 0;
    return zoCopyToCallerBuffer(id, buf, size);
}

int zosGetProductName(char* buf, unsigned size) { return systemText(EZoHostMethod::SystemGetApplicationName, buf, size); }

int zosIsOrientedPortrait() { return ZoJniCall(EZoHostMethod::SystemIsOrientedPortrait).callBool(); }

void zosGetScreenSize(float* width, float* height) {
    ZoJniCall call(EZoHostMethod::SystemGetScreenSize);
    auto array = static_cast<jfloatArray>(call.callObject());
    if (!array) return;
    JNIEnv* env = call.env();
    // NOTE: a host array of fewer than two floats must not be read past its end; it writes
    // nothing, as a missing method does.
    if (env->GetArrayLength(array) < 2) {
        zoPlatformLogPrint(ZO_LOG_DEBUG, "ZoSystem", "getScreenSize returned fewer than 2 values");
        return;
    }
    jfloat* values = env->GetFloatArrayElements(array, nullptr);
    if (!values) {
        ZrJniHelper::clearException(env, "GetFloatArrayElements");
        return;
    }
    const float first = values[0];
    const float second = values[1];
    const bool portrait = zosIsOrientedPortrait() == 1;
    if (width) *width = portrait ? first : second;
    if (height) *height = portrait ? second : first;
    env->ReleaseFloatArrayElements(array, values, 0);
}

int zosIsInternetAvailable(bool showMessage) {
    ZoJniCall call(EZoHostMethod::SystemIsInternetAvailable);
    if (!call.found()) return 0;
    const int connected = call.callBool();
    if (showMessage && !connected)
        zosShowMessage("", "Internet is not available.", "OK", nullptr, nullptr, 0);
    return connected;
}

void zosCheckInternetAvailable() { ZoJniCall(EZoHostMethod::SystemCheckInternetAvailable).callVoid(); }

void zosAsynExecute(void* work, void* workData, void* done, void* doneData) {
    ZoJniCall(EZoHostMethod::SystemAsynExecute)
        .callVoid(ZoJniCall::widen(work), ZoJniCall::widen(workData), ZoJniCall::widen(done),
                  ZoJniCall::widen(doneData));
}

void zosExecuteInMainThread(void* fn, void* data, bool) {
    if (ZoJniCall(EZoHostMethod::SystemExecuteInMainThread).callVoid(ZoJniCall::widen(fn), ZoJniCall::widen(data)) ||
        !fn)
        return;
    // The host did not take it: the runner is called here instead, so the work is not lost.
    // NOTE: the runner only hands the work to the engine's own queue, which any thread may do.
    reinterpret_cast<void (*)(void*)>(fn)(data);
}

void zosExitAppsMessage() { ZoJniCall(EZoHostMethod::SystemShowExitMessage).callVoid(); }

int zrGetVersion(bool app, int* major, int* minor, int* patch) {
    int* const outputs[3] = {major, minor, patch};
    for (int* out : outputs)
        if (out) *out = 0;
    ZoJniCall call(app ? EZoHostMethod::SystemGetAppVersion : EZoHostMethod::SystemGetOSVersion);
    if (!call.found()) return 0;
    const std::string text = call.callString();
    // Part i of the text split at "." gives output i; further parts are ignored.
    size_t start = 0;
    for (int i = 0; i < 3 && !text.empty() && start <= text.size(); ++i) {
        size_t dot = text.find('.', start);
        if (dot == std::string::npos) dot = text.size();
        if (outputs[i]) *outputs[i] = leadingNumber(text.substr(start, dot - start).c_str());
        start = dot + 1;
    }
    return 1;
}


// --- "com/brellix/corvane/uicontrol/Interaction" ---------------------------------------------

void zosShowMessage(const char* title, const char* message, const char* button1, const char* button2,
                    const char* button3, int tag) {
    if (zoMessageBoxTakenOver(title, message, button1, button2, button3, tag)) return;
    ZoJniCall call(EZoHostMethod::InteractionShowMessage);
    if (!call.found()) return;
    call.callVoid(call.textOrEmpty(title), call.textOrEmpty(message), call.textOrEmpty(button1),
                  call.textOrEmpty(button2), call.textOrEmpty(button3), jint(tag));
}

int zosShowActiveIndicator(bool show, const char* text) {
    ZoJniCall call(EZoHostMethod::InteractionShowActiveIndicator);
    if (!call.found()) return 0;
    call.callVoid(jboolean(show ? JNI_TRUE : JNI_FALSE), call.textOrEmpty(text));
    return 1;
}

void zosScheduleLocalNotification(int fireTime, const char* idText, const char* message, int repeatType) {
    ZoJniCall call(EZoHostMethod::InteractionScheduleNotification);
    if (!call.found()) return;
    call.callVoid(jint(leadingNumber(idText)), call.text(message), jint(fireTime), jint(repeatType));
}

void zosCancelLocalNotification(const char* idText) {
    ZoJniCall(EZoHostMethod::InteractionCancelNotification).callVoid(jint(leadingNumber(idText)));
}

// --- answered at once ------------------------------------------------------------------------

void zosShowTextIndicator(const char*, float) {}
int zosDisableBackupToRemote() { return 1; }
int zosIsHeadsetPluggedIn() { return 0; }
void zosSetMultipleTouch(bool) {}
int zosGetMultipleTouch() { return 1; }

} // extern "C"
