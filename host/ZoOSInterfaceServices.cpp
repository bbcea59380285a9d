// Host OS interface, second half: advertising, the game centre, promotion, analytics,
// customer support and A/B testing. The ad, game-centre and promotion managers are reached
// through their class's "getInstance"; the others are static.
// Depends on: host/ZoJniCall.h, platform/ZoOSInterface.h.
#include "platform/ZoOSInterface.h"

#include "host/ZoJniCall.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
// Turns engine requests for ads, scores, promotion, analytics, support and A/B tests into host
// calls. The usual path maps integer codes to the host's texts, builds a ZoJniCall for one method,
// gives up if it is not found, then converts the arguments and calls. Level events also share
// state: a level start fills the level text and start time, which the later end and product events
// read. Some questions are answered here with constants and never reach the host.
const char* const kAdsTag = "ZoAds";
const char* const kGameCenterTag = "ZoGameCenter";
const char* const kPromotionTag = "ZoPromotion";
const char* const kAmazonStore = "amazon";
const int kAmazonStoreType = 4;

// NOTE: written by the engine thread, read by the host's nativeShouldDisplayNews entry point
// on a host thread: an atomic byte, not a plain bool.
std::atomic<bool> g_newsFlag{true};

// Shared by every level event: the level text (at most 64 characters) and the level's start
// in whole seconds since the epoch. Engine thread only.
char g_levelText[65];
time_t g_levelStart = 0;

// Provider names by code; 3 is "amazon" on the Amazon store. Another code gives `other`.
const char* providerName(int code, const char* other) {
    // The store type matters for code 3 alone: store type 4 gives "amazon" and another gives
    // "admob". That lookup is a host call of its own, made each time. The results are string
    // literals, so callers may keep the pointer.
    switch (code) {
    case 1: return "admob";
    case 2: return "flurry";
    case 3: return zosGetStoreType() == kAmazonStoreType ? kAmazonStore : "admob";
    case 4: return "tapjoy";
    case 5: return "playhaven";
    case 6: return "chartboost";
    case 7: return "mopub";
    default: return other;
    }
}

const char* getProvider(int code) { return providerName(code, "Default"); }

const char* positionName(int code) {
    static const char* const kNames[] = {"top-left", "top", "top-right", "bottom-left", "bottom", "bottom-right"};
    // Codes count from 1 while the array counts from 0: code 5 reads kNames[4], "bottom". Codes 0
    // and 7 fall outside the range and give empty text.
    return (code >= 1 && code <= 6) ? kNames[code - 1] : "";
}

const char* interstitialKindName(int kind) {
    switch (kind) {
    case 1: return "gameover";
    case 2: return "levelup";
    case 3: return "medium";
    default: return "Default";
    }
}

ZoJniCall adManager(EZoHostMethod method) { return ZoJniCall(method, kAdsTag); }

ZoJniCall promotionManager(EZoHostMethod method) { return ZoJniCall(method, kPromotionTag); }

// The caller must have filled g_levelText already, because the event sends it.
void startLevel() {
    g_levelStart = time(nullptr);
    // The 2 counts key and value pairs, not arguments, and must match the list, since zosLogEvent
    // walks it blindly. Each pair becomes a separate zrLogEvent call, so one level start sends
    // two.
    zosLogEvent("Level_Play", 2, "Level started", "1", "Level", g_levelText);
}
} // namespace

extern "C" {

// --- advertising -----------------------------------------------------------------------------

void zosShowAdsBanner(int provider, int position) {
    const char* positionText = positionName(position);
    // An unknown code becomes empty text here, whereas getProvider would give "Default". The name
    // is settled before the banner call is built, so the store lookup for code 3 is over by then.
    const char* providerText = providerName(provider, "");
    ZoJniCall call = adManager(EZoHostMethod::AdShowBanner);
    if (!call.found()) return;
    call.callVoid(call.text(providerText), call.text(positionText));
}

void zosHideAdsBanner(int provider) {
    const char* providerText = getProvider(provider);
    ZoJniCall call = adManager(EZoHostMethod::AdHideBanner);
    if (!call.found()) return;
    call.callVoid(call.text(providerText));
}

void zosShowAdsInterstitial(int kind, int provider, bool flag) {
    const char* providerText = getProvider(provider);
    zoPlatformLogPrint(ZO_LOG_DEBUG, kAdsTag, "zosShowAdsInterstitial AdProvider %s", providerText);
    const char* kindText = interstitialKindName(kind);
    ZoJniCall call = adManager(EZoHostMethod::AdShowInterstitial);
    if (!call.found()) return;
    // The order is provider, kind, flag, the reverse of this function's first two parameters: kind
    // 2 with provider 6 sends "chartboost", "levelup".
    call.callVoid(call.text(providerText), call.text(kindText), jboolean(flag ? JNI_TRUE : JNI_FALSE));
}

void zosSetAdsEnable(bool enable) {
    // The choice is made by picking one of two host methods; no argument carries the flag.
    adManager(enable ? EZoHostMethod::AdEnableInterstitial : EZoHostMethod::AdDisableInterstitial).callVoid();
}

void zosFetchVideo() { adManager(EZoHostMethod::AdFetchVideo).callVoid(); }
void zosShowVideo() { adManager(EZoHostMethod::AdShowVideo).callVoid(); }
int zosIsOfferWallAvaialble() { return adManager(EZoHostMethod::AdIsOfferWallAvailable).callBool(); }
void zosShowOfferWall() { adManager(EZoHostMethod::AdShowOfferWall).callVoid(); }

void zosCloseAdsInterstitial() {}
int zosIsAdsEnable() { return 1; }
int zosCanShowLevelAd() { return 0; }
int zosCanShowMoreApps() { return 1; }

// --- game centre -----------------------------------------------------------------------------

void zosGCLeaderboardReportScore(const char* leaderboardId, int score) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kGameCenterTag, "zosGCLeaderboardReportScore");
    ZoJniCall call(EZoHostMethod::GameUpdateLeaderboardScore, kGameCenterTag);
    if (!call.found()) return;
    // textOrEmpty stands in for a null id, and the cast fixes the score's JNI type as a 64-bit
    // integer.
    call.callVoid(call.textOrEmpty(leaderboardId), jlong(score));
}

void zosGCLeaderboardOpen(const char*, int) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kGameCenterTag, "zosGCLeaderboardOpen");
    // Both parameters are ignored: the host is not told which leaderboard was asked for.
    ZoJniCall(EZoHostMethod::GameShowLeaderboard).callVoid();
}

void zosGCAchievementReportScore(const char* achievementId, int percent) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kGameCenterTag, "zosGCAchievementReportScore");
    ZoJniCall call(EZoHostMethod::GameUpdateAchievementProgress);
    if (!call.found()) return;
    // The percentage is converted but neither scaled nor clamped: 50 is sent as 50.0.
    call.callVoid(call.textOrEmpty(achievementId), jfloat(percent));
}

void zosGCAchievementOpen() {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kGameCenterTag, "zosGCAchievementOpen");
    ZoJniCall(EZoHostMethod::GameShowAchievements).callVoid();
}

int zosGCIsSupport() { return 1; }

int zosGCIsUserAuthenticated() {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kGameCenterTag, "zosGCIsUserAuthenticated");
    return 1;
}

void zosGCUserAuthenticate() {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kGameCenterTag, "zosGCUserAuthenticate");
    // The desktop has no sign-in: report a successful one at once.
    if (ZoCallbackInt authenticated = zosGetCallbackTable()->gcUserAuthenticated) authenticated(0);
}

// --- promotion -------------------------------------------------------------------------------

void zosShowMoreApps() {
    zoPlatformLogPrint(ZO_LOG_DEBUG, kPromotionTag, "You pressed show more apps button");
    promotionManager(EZoHostMethod::PromotionShowMoreApps).callVoid();
}

void zosShowNewsPrompt() {
    ZoJniCall call = promotionManager(EZoHostMethod::PromotionShowNewsPrompt);
    if (!call.found()) return;
    // Raised before the host call, so that a host thread asking during the prompt already sees
    // true. If the method is not found, the flag keeps its earlier value.
    g_newsFlag.store(true);
    call.callVoid();
}

void zosNavigateUserReview() { promotionManager(EZoHostMethod::PromotionShowRatingMessage).callVoid(); }
void zosNavigateURL() { promotionManager(EZoHostMethod::PromotionNavigateURL).callVoid(); }
// Tells the host nothing directly; the change is seen when zosShouldDisplayNews is next asked.
void zosStopNewsPrompt() { g_newsFlag.store(false); }

bool zosShouldDisplayNews() { return g_newsFlag.load(); }

// --- analytics -------------------------------------------------------------------------------

void zrLogEvent(const char* name, const char* key, const char* value) {
    // zosLogEvent calls this once per pair and has already dropped pairs with a null key or value.
    // Each call looks the method up afresh.
    ZoJniCall call(EZoHostMethod::AnalysisLogEvent);
    if (!call.found()) return;
    call.callVoid(call.text(name), call.text(key), call.text(value));
}

void zosLogEventLevelPlayByLevel(int first, int second) {
    std::memset(g_levelText, 0, sizeof g_levelText);
    // Levels 3 and 12 give "3_12". Even two of the longest 32-bit numbers need just 23 characters,
    // so the text is not cut.
    std::snprintf(g_levelText, sizeof g_levelText, "%d_%d", first, second);
    startLevel();
}

void zosLogEventLevelPlayByGameType(const char* gameType) {
    std::memset(g_levelText, 0, sizeof g_levelText);
    // strncpy writes no terminator when it copies the full 64 characters; the zero left by memset
    // in the last byte ends the text. A null game type leaves the text empty, and the level still
    // starts.
    if (gameType) std::strncpy(g_levelText, gameType, sizeof g_levelText - 1);
    startLevel();
}

void zosLogEventLevelEnd(int result) {
    char duration[32];
    // Both times are whole seconds, so the decimals are zeros: a start at 100 and an end at 165
    // give "65.00". The start time is not reset, so a pause followed by a completion measures both
    // from the same start. A level start must come first.
    std::snprintf(duration, sizeof duration, "%.2f", difftime(time(nullptr), g_levelStart));
    const char* resultText = result == 2 ? "Level completed" : result == 3 ? "Level pause" : "Level failed";
    // The outcome is sent as a key with the value "1", between the level and the duration.
    zosLogEvent("Level_End", 3, "Level", g_levelText, resultText, "1", "Level duration", duration);
}

void zosLogEventProductUsed(const char* product, int count) {
    char name[132];
    // The cut at 126 characters leaves exact room for the five of "_Used" and the terminator in
    // 132 bytes, so the suffix survives a long product name. A null product gives "_Used".
    std::snprintf(name, sizeof name, "%.126s_Used", product ? product : "");
    char countText[16];
    std::snprintf(countText, sizeof countText, "%d", count);
    // The current level text is the key and the count its value: "Hint" used 3 times in level
    // "3_12" logs "Hint_Used" with "3_12" set to "3".
    zosLogEvent(name, 1, g_levelText, countText);
}

// --- customer support ------------------------------------------------------------------------

int zosHelpshiftGetNotificationCount() { return ZoJniCall(EZoHostMethod::HelpshiftGetNotificationCount).callInt(); }
void zosHelpshiftShowFAQ() { ZoJniCall(EZoHostMethod::HelpshiftShowFAQ).callVoid(); }
void zosHelpshiftReportIssue() { ZoJniCall(EZoHostMethod::HelpshiftReportIssue).callVoid(); }

// --- A/B testing -----------------------------------------------------------------------------

void zosABTestSyncFile(const char* first, const char* second, ZoABTestCallback callback, void* userData) {
    zoPlatformLogPrint(ZO_LOG_DEBUG, "DiVav ABTesting", "sync file");
    ZoJniCall call(EZoHostMethod::ABTestingSyncFile);
    // On this path the callback is not run and the caller gets no result, so it must not wait for
    // one.
    if (!call.found()) {
        zoPlatformLogPrint(ZO_LOG_DEBUG, "DiVav ABTesting", "not syncfile()");
        return;
    }
    zoPlatformLogPrint(ZO_LOG_DEBUG, "DiVav ABTesting", "syncfile()");
    // printf's %p takes an object pointer, so the function pointer is converted once for the log
    // lines and the call.
    void* const fn = reinterpret_cast<void*>(callback);
    zoPlatformLogPrint(ZO_LOG_DEBUG, "ZrABTesting", "zosABTestSyncFile()  - %p - %p", fn, userData);
    // A Java method has no pointer parameters, so the callback and its data go through
    // ZoJniCall::widen. Nothing here copies or owns userData; its lifetime stays the caller's
    // concern.
    call.callVoid(call.text(first), call.text(second), ZoJniCall::widen(fn), ZoJniCall::widen(userData));
    zoPlatformLogPrint(ZO_LOG_DEBUG, "ZrABTesting", "zosABTestSyncFile() %p - %p", fn, userData);
}

void zosABTestSyncString(const char* first, const char* second, ZoABTestCallback callback, void* userData) {
    ZoJniCall call(EZoHostMethod::ABTestingSyncString);
    // As with the file variant, a missing method ends the request without running the callback,
    // but here no log line tells of it.
    if (!call.found()) return;
    call.callVoid(call.text(first), call.text(second), ZoJniCall::widen(reinterpret_cast<void*>(callback)),
                  ZoJniCall::widen(userData));
}

} // extern "C"
