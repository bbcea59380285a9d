// Host OS interface in a browser page: the page's script (web/page.js, the object
// Module.numbrookHost) answers what the phone's managed side would. Dialogs are HTML dialogs
// whose answer comes back through the message-box-selected slot; versions, screen and
// device facts come from the page; the internet check asks the browser; ads, notifications,
// analytics and the other services are recorded (a log line, and the page's record list) as
// the desktop host records them. Without the page's object every call gives the host's
// not-available answer (0, nothing, outputs untouched).
// Depends on: platform/ZoOSInterface.h, engine/core/FileUtils.h, emscripten.
#include "platform/ZoOSInterface.h"
#include "host/ZoOSInterfaceCommon.h"

#include "engine/core/FileUtils.h"

#include <emscripten.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

const char* const kSystemTag = "ZoSystem";
const char* const kAdsTag = "ZoAds";
const char* const kGameCenterTag = "ZoGameCenter";
const char* const kPromotionTag = "ZoPromotion";
const char* const kAnalysisTag = "ZoAnalysis";
const char* const kInteractionTag = "ZoInteraction";

// The page's text answer for `what`, copied with its zero when it fits: 1; else 0.
EM_JS(int, nb_page_text, (const char* what, char* buf, unsigned size), {
    const host = Module.numbrookHost;
    if (!host || !host.text) return 0;
    const text = host.text(UTF8ToString(what));
    if (typeof text !== "string" || !buf || size <= lengthBytesUTF8(text)) return 0;
    stringToUTF8(text, buf, size);
    return 1;
});

// The page's number for `what`, or `fallback`.
EM_JS(int, nb_page_number, (const char* what, int fallback), {
    const host = Module.numbrookHost;
    if (!host || !host.number) return fallback;
    const n = host.number(UTF8ToString(what));
    return typeof n === "number" && isFinite(n) ? (n | 0) : fallback;
});

EM_JS(int, nb_page_screen_size, (float* width, float* height), {
    const host = Module.numbrookHost;
    if (!host || !host.screenSize) return 0;
    const size = host.screenSize();
    if (width) HEAPF32[width >> 2] = size[0];
    if (height) HEAPF32[height >> 2] = size[1];
    return 1;
});

// Three version numbers the page parsed from its text ("1.2.3"): 1, or 0 when it has none.
EM_JS(int, nb_page_version, (int app, int* out), {
    const host = Module.numbrookHost;
    if (!host || !host.version) return 0;
    const parts = host.version(app ? "app" : "os");
    if (!parts) return 0;
    for (let i = 0; i < 3; ++i) HEAP32[(out >> 2) + i] = parts[i] | 0;
    return 1;
});

EM_JS(int, nb_page_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(int, nb_page_show_message, (const char* title, const char* message, const char* b1,
                                  const char* b2, const char* b3, int tag), {
    const host = Module.numbrookHost;
    if (!host || !host.showMessage) return 0;
    const text = (p) => p ? UTF8ToString(p) : null;
    host.showMessage(text(title), text(message), [text(b1), text(b2), text(b3)], tag);
    return 1;
});

EM_JS(int, nb_page_indicator, (int show, const char* text), {
    const host = Module.numbrookHost;
    if (!host || !host.indicator) return 0;
    host.indicator(!!show, text ? UTF8ToString(text) : "");
    return 1;
});

// A service call the page records: its name and up to two texts and a number.
EM_JS(void, nb_page_record, (const char* call, const char* first, const char* second, int number), {
    const host = Module.numbrookHost;
    if (!host || !host.record) return;
    host.record(UTF8ToString(call), first ? UTF8ToString(first) : null,
                second ? UTF8ToString(second) : null, number);
});

void record(const char* tag, const char* call, const char* first = nullptr,
            const char* second = nullptr, int number = 0) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, tag, "%s %s %s %d", call, first ? first : "-",
                       second ? second : "-", number);
    nb_page_record(call, first, second, number);
}

std::atomic<bool> g_newsFlag{true};

// The page's own boxes (About, the thanks for rating): an answer no part of the game waits for.
const int kHostBoxTag = 0x4e48;
#ifdef NB_FEEDBACK_PLACE
const char* const kFeedbackPlace = NB_FEEDBACK_PLACE;
#else
const char* const kFeedbackPlace = "";
#endif

void replaceAll(std::string& text, const std::string& field, const std::string& value) {
    for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

// The resources' About text with the version and the place of the saved data filled in.
std::string aboutText() {
    std::string text = eng::FileUtils::getInstance()->getStringFromFile("about.txt");
    if (text.empty()) {
        zoPlatformLogPrint(ZO_LOG_WARN, kPromotionTag, "about.txt is missing; a short About box is shown");
        text = "Numbrook {version}\n\nSaved data\n{saved-data}";
    }
    int major = 0, minor = 0, patch = 0;
    zrGetVersion(true, &major, &minor, &patch);
    replaceAll(text, "{version}", std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch));
    replaceAll(text, "{saved-data}", "This browser keeps it for this page's address (local storage and IndexedDB).");
    return text;
}

using WorkFn = void (*)(void*);

struct AsyncWork {
    WorkFn work;
    void* workData;
    WorkFn done;
    void* doneData;
};

// The page has one thread: the work runs after the current frame, then its completion.
void runAsyncWork(void* arg) {
    AsyncWork* w = static_cast<AsyncWork*>(arg);
    if (w->work) w->work(w->workData);
    if (w->done) w->done(w->doneData);
    delete w;
}

void runInMainThread(void* arg) {
    AsyncWork* w = static_cast<AsyncWork*>(arg);
    if (w->work) w->work(w->workData);
    delete w;
}

} // namespace

extern "C" {

// --- the page's answers into the library (called from web/page.js) -------------------------

EMSCRIPTEN_KEEPALIVE void nbPageMessageBoxSelected(int button, int tag) {
    if (ZoCallbackMessageBoxSelected selected = zosGetCallbackTable()->messageBoxSelected)
        selected(button, tag);
}

EMSCRIPTEN_KEEPALIVE void nbPageInternetStateChanged(int online) {
    if (ZoCallbackBool changed = zosGetCallbackTable()->internetStateChanged) changed(online != 0);
}

// --- set-up ------------------------------------------------------------------------------

void zosInitialize(const void*, JavaVM*) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kSystemTag, "host interface: the web page");
}

// --- system and device -------------------------------------------------------------------

int zosGetStoreType() { return nb_page_number("storeType", 0); }

int zosGetExternalWritablePath(char* buf, unsigned size) {
    const std::string path = eng::FileUtils::getInstance()->getWritablePath();
    if (!buf || size <= path.size()) return 0;
    std::snprintf(buf, size, "%s", path.c_str());
    return 1;
}

// A page has no expansion files.
int zosGetExpandsionFile(bool, char*, unsigned) { return 0; }
int zosGetBundleID(char* buf, unsigned size) { return nb_page_text("bundleId", buf, size); }
// 12 a phone, 13 a tablet, as the page judges by its screen.
int zosGetDeviceType() { return nb_page_number("tablet", 0) ? 13 : 12; }

int zosCreateDirectory(const char* path) {
    if (!path || !*path) return 0;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec) ? 1 : 0;
}

int zosDeleteDirectory(const char* path) {
    if (!path || !*path) return 0;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    return ec ? 0 : 1;
}

int zosGetDeviceID(char* buf, unsigned size) { return nb_page_text("deviceId", buf, size); }
int zosGetProductName(char* buf, unsigned size) { return nb_page_text("productName", buf, size); }
int zosIsOrientedPortrait() { return nb_page_number("portrait", 0); }
void zosGetScreenSize(float* width, float* height) { nb_page_screen_size(width, height); }

int zosIsInternetAvailable(bool showMessage) {
    const int connected = nb_page_online();
    if (showMessage && !connected)
        zosShowMessage("", "Internet is not available.", "OK", nullptr, nullptr, 0);
    return connected;
}

// The browser knows at once; the answer arrives as the host's would, through the slot.
void zosCheckInternetAvailable() { nbPageInternetStateChanged(nb_page_online()); }

void zosAsynExecute(void* work, void* workData, void* done, void* doneData) {
    auto* w = new AsyncWork{reinterpret_cast<WorkFn>(work), workData, reinterpret_cast<WorkFn>(done), doneData};
    emscripten_async_call(runAsyncWork, w, 0);
}

void zosExecuteInMainThread(void* fn, void* data, bool) {
    auto* w = new AsyncWork{reinterpret_cast<WorkFn>(fn), data, nullptr, nullptr};
    emscripten_async_call(runInMainThread, w, 0);
}

void zosExitAppsMessage() { record(kSystemTag, "showExitMessage"); }

int zrGetVersion(bool app, int* major, int* minor, int* patch) {
    int* const outputs[3] = {major, minor, patch};
    for (int* out : outputs)
        if (out) *out = 0;
    int parts[3] = {0, 0, 0};
    if (!nb_page_version(app ? 1 : 0, parts)) return 0;
    for (int i = 0; i < 3; ++i)
        if (outputs[i]) *outputs[i] = parts[i];
    return 1;
}


// --- dialogs, indicators, notifications --------------------------------------------------

void zosShowMessage(const char* title, const char* message, const char* button1, const char* button2,
                    const char* button3, int tag) {
    if (zoMessageBoxTakenOver(title, message, button1, button2, button3, tag)) return;
    nb_page_show_message(title, message, button1, button2, button3, tag);
}

int zosShowActiveIndicator(bool show, const char* text) { return nb_page_indicator(show, text); }

void zosScheduleLocalNotification(int fireTime, const char* idText, const char* message, int repeatType) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kInteractionTag, "scheduleNotification at %d repeat %d", fireTime,
                       repeatType);
    record(kInteractionTag, "scheduleNotification", idText, message, fireTime);
}

void zosCancelLocalNotification(const char* idText) { record(kInteractionTag, "cancelNotification", idText); }

void zosShowTextIndicator(const char*, float) {}
int zosDisableBackupToRemote() { return 1; }
int zosIsHeadsetPluggedIn() { return 0; }
void zosSetMultipleTouch(bool) {}
int zosGetMultipleTouch() { return 1; }

// --- advertising -------------------------------------------------------------------------

void zosShowAdsBanner(int provider, int position) {
    record(kAdsTag, "showBannerAd", std::to_string(provider).c_str(), nullptr, position);
}
void zosHideAdsBanner(int provider) { record(kAdsTag, "hideBannerAd", nullptr, nullptr, provider); }
void zosShowAdsInterstitial(int kind, int provider, bool flag) {
    record(kAdsTag, "showInterstitial", std::to_string(kind).c_str(), flag ? "true" : "false", provider);
}
void zosSetAdsEnable(bool enable) { record(kAdsTag, enable ? "enableInterstitialAd" : "disableInterstitialAd"); }
void zosFetchVideo() { record(kAdsTag, "fetchVideo"); }
void zosShowVideo() { record(kAdsTag, "showVideo"); }
int zosIsOfferWallAvaialble() { return 0; }
void zosShowOfferWall() { record(kAdsTag, "showOfferWall"); }
void zosCloseAdsInterstitial() {}
int zosIsAdsEnable() { return 1; }
int zosCanShowLevelAd() { return 0; }
int zosCanShowMoreApps() { return 1; }

// --- game centre -------------------------------------------------------------------------

void zosGCLeaderboardReportScore(const char* leaderboardId, int score) {
    record(kGameCenterTag, "updateLeaderboardScore", leaderboardId, nullptr, score);
}
void zosGCLeaderboardOpen(const char* leaderboardId, int scope) {
    record(kGameCenterTag, "showLeaderboard", leaderboardId, nullptr, scope);
}
void zosGCAchievementReportScore(const char* achievementId, int percent) {
    record(kGameCenterTag, "updateAchievementProgress", achievementId, nullptr, percent);
}
void zosGCAchievementOpen() { record(kGameCenterTag, "showAchievements"); }
int zosGCIsSupport() { return 1; }
int zosGCIsUserAuthenticated() { return 1; }
void zosGCUserAuthenticate() {
    // A page has no sign-in: report a successful one at once, as the desktop does.
    if (ZoCallbackInt authenticated = zosGetCallbackTable()->gcUserAuthenticated) authenticated(0);
}

// --- promotion ---------------------------------------------------------------------------

void zosShowMoreApps() {
    record(kPromotionTag, "showMoreApps");
    nb_page_show_message("About Numbrook", aboutText().c_str(), "Close", nullptr, nullptr, kHostBoxTag);
}
void zosShowNewsPrompt() {
    g_newsFlag.store(true);
    record(kPromotionTag, "showNewsPrompt");
}
void zosNavigateUserReview() {
    record(kPromotionTag, "showRatingMessage");
    std::string text = "Thank you for playing Numbrook!";
    if (*kFeedbackPlace) text += std::string("\n\nTell us what you think: ") + kFeedbackPlace;
    nb_page_show_message("Numbrook", text.c_str(), "Close", nullptr, nullptr, kHostBoxTag);
}
void zosNavigateURL() { record(kPromotionTag, "navigateURL"); }
void zosStopNewsPrompt() { g_newsFlag.store(false); }
bool zosShouldDisplayNews() { return g_newsFlag.load(); }

// --- analytics ---------------------------------------------------------------------------

void zrLogEvent(const char* name, const char* key, const char* value) {
    record(kAnalysisTag, name ? name : "", key, value);
}

void zosLogEventLevelPlayByLevel(int first, int second) {
    record(kAnalysisTag, "levelPlayByLevel", std::to_string(first).c_str(), nullptr, second);
}
void zosLogEventLevelPlayByGameType(const char* gameType) {
    record(kAnalysisTag, "levelPlayByGameType", gameType);
}
void zosLogEventLevelEnd(int result) { record(kAnalysisTag, "levelEnd", nullptr, nullptr, result); }
void zosLogEventProductUsed(const char* product, int count) {
    record(kAnalysisTag, "productUsed", product, nullptr, count);
}

// --- customer support and A/B testing: no such service in a page -------------------------

int zosHelpshiftGetNotificationCount() { return 0; }
void zosHelpshiftShowFAQ() { record(kSystemTag, "showFAQ"); }
void zosHelpshiftReportIssue() { record(kSystemTag, "reportIssue"); }

void zosABTestSyncFile(const char* first, const char* second, ZoABTestCallback, void*) {
    record(kSystemTag, "abTestSyncFile", first, second);
}
void zosABTestSyncString(const char* first, const char* second, ZoABTestCallback, void*) {
    record(kSystemTag, "abTestSyncString", first, second);
}

} // extern "C"
