// ZoSystem: the framework start-up and the queries that forward to the host.
// Depends on: core/ZoGlobalFun.h, core/ZoStringList.h; the engine's settings store and log;
// platform/ZoOSInterface.h.
#include "core/ZoGlobalFun.h"
#include "core/ZoStringList.h"
#include "core/ZoSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "platform/ZoOSInterface.h"

namespace {
const char* kTag = "ZoSystem";
const char* kPreviousVersionKey = "zoPreviousAppVersion";
// The host's texts are read into a buffer of this size: at most 128 characters.
constexpr unsigned kHostTextBuffer = 129;

// Filled by static initialisers of other files: plain zero-initialised storage, so a hook
// registered before this file's own initialisers ran is not lost.
ZoSystem::StartupHook g_startupHooks[2][ZoSystem::kMaxStartupHooks];
int g_startupHookCount[2];

void runStartupHooks(ZoSystem::EStartupStep step) {
    for (int i = 0; i < g_startupHookCount[step]; ++i)
        g_startupHooks[step][i]();
}

ZoString hostText(int (*ask)(char*, unsigned)) {
    char buffer[kHostTextBuffer] = {};
    ask(buffer, kHostTextBuffer);
    return ZoString(buffer);
}

SZoVersion hostVersion(int (*ask)(int*, int*, int*)) {
    SZoVersion v;
    ask(&v.major, &v.minor, &v.patch);
    return v;
}
} // namespace

int ZoSystem::_nDeviceType = 0;

bool ZoSystem::addStartupHook(EStartupStep step, StartupHook hook) {
    if (!hook || (step != kStartupHostCallbacks && step != kStartupSingletons)) return false;
    if (g_startupHookCount[step] == kMaxStartupHooks) {
        ENG_WARN(kTag, "start-up step %d already has %d hooks; one more is refused", step, kMaxStartupHooks);
        return false;
    }
    g_startupHooks[step][g_startupHookCount[step]++] = hook;
    return true;
}

void ZoSystem::initFramework(void* javaVM) {
    if (g_startupHookCount[kStartupHostCallbacks] == 0)
        ENG_WARN(kTag, "initFramework: no host callbacks are registered; host events will be dropped");
    runStartupHooks(kStartupHostCallbacks);
    zosInitialize(nullptr, static_cast<JavaVM*>(javaVM));
    ZoGlobalFun::setGlobalState(kZoGlobalState3, false);
    runStartupHooks(kStartupSingletons);
}

void ZoSystem::adapterScreenResolution(bool) {}
float ZoSystem::adapterValue(float value) { return value; }
float ZoSystem::getAdapterRatio() { return 0; }

int ZoSystem::getDeviceType() {
    if (_nDeviceType == 0) _nDeviceType = zosGetDeviceType();
    return _nDeviceType;
}

int ZoSystem::getStoreType() { return zosGetStoreType(); }
SZoVersion ZoSystem::getAppVersion() { return hostVersion(&zosGetAppVersion); }
SZoVersion ZoSystem::getOSVersion() { return hostVersion(&zosGetOSVersion); }
ZoString ZoSystem::getProductName() { return hostText(&zosGetProductName); }
ZoString ZoSystem::getDeviceID() { return hostText(&zosGetDeviceID); }
bool ZoSystem::isInternetAvailable(bool showMessage) { return zosIsInternetAvailable(showMessage) != 0; }
void ZoSystem::checkInternetAvailable() { zosCheckInternetAvailable(); }
void ZoSystem::navigateUserReview() { zosNavigateUserReview(); }
bool ZoSystem::isHeadphonePluggIn() { return zosIsHeadsetPluggedIn() != 0; }

SZoVersion ZoSystem::getPreviousAppVersion() {
    // NOTE: kept as three numbers rather than one packed int, so a field above 255 reads back
    // as itself.
    static bool s_known = false;
    static SZoVersion s_previous;
    if (s_known) return s_previous;
    s_known = true;

    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    ZoStringList fields;
    const int count = fields.split(ZoString(store->getStringForKey(kPreviousVersionKey, "0")), ZoString("."));
    if (count >= 1 && count <= 3) {
        int* const out[3] = {&s_previous.major, &s_previous.minor, &s_previous.patch};
        for (int i = 0; i < count; ++i)
            *out[i] = fields[i].asInt(false, 0);
    }

    const SZoVersion current = getAppVersion();
    store->setStringForKey(kPreviousVersionKey,
                           static_cast<const char*>(ZoString(0, "%d.%d.%d", current.major, current.minor, current.patch)));
    store->flush();
    return s_previous;
}
