// The host OS interface: the plain functions through which the library asks the host's
// managed side for a service (system, device, dialogs, notifications, ads, game centre,
// analytics, support, promotion, A/B testing), the callback table that the host's events
// fill, and the delegates. Declarations only, in the bottom room of the tree so that every
// room above the engine may call the host; the implementations are in host/ (JNI, the page).
// The platform log comes with it.
// Depends on: platform/ZoPlatformLog.h.
//
// NOTE: zosInitialize must precede every other host call; a call before it finds no
// environment and gives its not-available answer (0, nothing, outputs untouched).
#pragma once

#include "platform/ZoPlatformLog.h"

// The virtual machine is only passed through here, so jni.h is not needed (its own
// declaration, as the desktop JDK spells it).
struct JavaVM_;
typedef JavaVM_ JavaVM;

class ZoOSMessageBoxDelegate {
public:
    virtual ~ZoOSMessageBoxDelegate() = default;
    virtual void messageBoxSelected(int button, int tag) = 0;
};

class ZoOSGameCenterDelegate {
public:
    virtual ~ZoOSGameCenterDelegate() = default;
    virtual void onScoreReported(int failed) = 0;
};

// Callback signatures, one per kind of host event.
typedef void (*ZoCallbackVoid)();
typedef void (*ZoCallbackInt)(int value);
typedef void (*ZoCallbackBool)(bool value);
typedef void (*ZoCallbackText)(const char* text);
typedef void (*ZoCallbackMessageBoxSelected)(int button, int tag);
typedef int (*ZoCallbackMessageBoxFilterTest)(const char* title, const char* message,
                                              const char* button1, const char* button2,
                                              const char* button3, int tag);
typedef void (*ZoCallbackAlarmNotification)(bool local, bool newLaunch);
typedef int (*ZoCallbackShouldDisplayInterstitial)(const char* location);
typedef int (*ZoCallbackGetZoID)(unsigned index, char* buf, unsigned size);
typedef void (*ZoABTestCallback)(void* userData, const char* result);

// One slot per host event, null until registered. Registered once at start-up and read
// without a lock afterwards.
struct SZoOSCallbackTable {
    ZoCallbackMessageBoxSelected messageBoxSelected = nullptr;
    ZoCallbackMessageBoxFilterTest messageBoxFilterTest = nullptr;
    ZoCallbackVoid appEnterBackground = nullptr;
    ZoCallbackVoid appEnterForeground = nullptr;
    ZoCallbackAlarmNotification appReciveAlarmNotification = nullptr;
    ZoCallbackBool internetStateChanged = nullptr;
    ZoCallbackInt gcScoreReported = nullptr;
    ZoCallbackVoid gcLeaderboardViewClosed = nullptr;
    ZoCallbackVoid gcAchievementViewClosed = nullptr;
    ZoCallbackInt gcUserAuthenticated = nullptr;
    ZoCallbackVoid videoIsAvailable = nullptr;
    ZoCallbackText didDismissInterstitial = nullptr;
    ZoCallbackText didFailToLoadInterstitial = nullptr;
    ZoCallbackShouldDisplayInterstitial shouldDisplayInterstitial = nullptr;
};

extern "C" {

// --- set-up, callbacks and delegates ------------------------------------------------------
void zosInitialize(const void* reserved, JavaVM* vm);
// Adds the listener that hands answered message boxes (23) and reported scores (44) to the
// delegates. Each call adds one more.
void zosSetupOSInterfaceEx();

void zosSetCallbackMessageBoxSelected(ZoCallbackMessageBoxSelected fn);
void zosSetCallbackMessageBoxFilterTest(ZoCallbackMessageBoxFilterTest fn);
void zosSetCallbackAppEnterBackground(ZoCallbackVoid fn);
void zosSetCallbackAppEnterForeground(ZoCallbackVoid fn);
void zosSetCallbackAppReciveAlarmNotification(ZoCallbackAlarmNotification fn);
void zosSetCallbackInternetStateChanged(ZoCallbackBool fn);
void zosSetCallbackGCScoreReported(ZoCallbackInt fn);
void zosSetCallbackGCLeaderboardViewClosed(ZoCallbackVoid fn);
void zosSetCallbackGCAchievementViewClosed(ZoCallbackVoid fn);
void zosSetCallbackGCUserAuthenticated(ZoCallbackInt fn);
void zosSetCallbackVideoIsAvailable(ZoCallbackVoid fn);
void zosSetCallbackDidDismissInterstitial(ZoCallbackText fn);
void zosSetCallbackDidFailToLoadInterstitial(ZoCallbackText fn);
void zosSetCallbackShouldDisplayInterstitial(ZoCallbackShouldDisplayInterstitial fn);
// These accept a function and keep nothing.
void zosSetCallbackMoreApps(ZoCallbackInt fn);
void zosSetCallbackShowLevelAd(ZoCallbackInt fn);
void zosSetCallbackHelpshiftSessionClosed(ZoCallbackVoid fn);
void zosSetCallbackHeadphonePlugInChanged(ZoCallbackInt fn);
void zosSetCallbackGetZoID(ZoCallbackGetZoID fn);

// Not owned: the object must stay alive while it is set.
void zosSetMessageBoxDelegate(ZoOSMessageBoxDelegate* delegate);
void zosSetGameCenterDelegate(ZoOSGameCenterDelegate* delegate);
void zosSetMoreGameDelegate(void* delegate);

// What the entry points and the listener read.
const SZoOSCallbackTable* zosGetCallbackTable();
ZoOSMessageBoxDelegate* zosGetMessageBoxDelegate();
ZoOSGameCenterDelegate* zosGetGameCenterDelegate();
void* zosGetMoreGameDelegate();
// The news flag: true until zosStopNewsPrompt, true again after zosShowNewsPrompt.
bool zosShouldDisplayNews();

// --- system and device ("com/brellix/corvane/System") -------------------------------------
// Functions that return text copy it with its zero into buf only when size > its length,
// and then return 1; otherwise they copy nothing and return 0.
int zosGetStoreType();
int zosGetExternalWritablePath(char* buf, unsigned size);
int zosGetExpandsionFile(bool flag, char* buf, unsigned size);
int zosGetBundleID(char* buf, unsigned size);
int zosGetDeviceType();
int zosCreateDirectory(const char* path);
int zosDeleteDirectory(const char* path);
int zosGetDeviceID(char* buf, unsigned size);
int zosGetProductName(char* buf, unsigned size);
int zosIsOrientedPortrait();
void zosGetScreenSize(float* width, float* height);
int zosIsInternetAvailable(bool showMessage);
void zosCheckInternetAvailable();
void zosAsynExecute(void* work, void* workData, void* done, void* doneData);
void zosExecuteInMainThread(void* fn, void* data, bool flag);
void zosExitAppsMessage();
int zrGetVersion(bool app, int* major, int* minor, int* patch);
int zosGetOSVersion(int* major, int* minor, int* patch);
int zosGetAppVersion(int* major, int* minor, int* patch);

// --- dialogs, indicators, notifications ("com/brellix/corvane/uicontrol/Interaction") ------
void zosShowMessage(const char* title, const char* message, const char* button1,
                    const char* button2, const char* button3, int tag);
int zosShowActiveIndicator(bool show, const char* text);
void zosScheduleLocalNotification(int fireTime, const char* idText, const char* message,
                                  int repeatType);
void zosCancelLocalNotification(const char* idText);

// --- answered at once, without the host ----------------------------------------------------
void zosShowTextIndicator(const char* text, float seconds);
int zosDisableBackupToRemote();
int zosIsHeadsetPluggedIn();
void zosSetMultipleTouch(bool enable);
int zosGetMultipleTouch();

// --- advertising ("com/brellix/corvane/control/AdManager") ---------------------------------
void zosShowAdsBanner(int provider, int position);
void zosHideAdsBanner(int provider);
void zosShowAdsInterstitial(int kind, int provider, bool flag);
void zosSetAdsEnable(bool enable);
void zosFetchVideo();
void zosShowVideo();
int zosIsOfferWallAvaialble();
void zosShowOfferWall();
void zosCloseAdsInterstitial();
int zosIsAdsEnable();
int zosCanShowLevelAd();
int zosCanShowMoreApps();

// --- game centre ("com/brellix/corvane/control/GameManager") -------------------------------
void zosGCLeaderboardReportScore(const char* leaderboardId, int score);
void zosGCLeaderboardOpen(const char* leaderboardId, int scope);
void zosGCAchievementReportScore(const char* achievementId, int percent);
void zosGCAchievementOpen();
int zosGCIsSupport();
int zosGCIsUserAuthenticated();
void zosGCUserAuthenticate();

// --- promotion ("com/brellix/corvane/control/PromotionManager") ----------------------------
void zosShowMoreApps();
void zosShowNewsPrompt();
void zosNavigateUserReview();
void zosNavigateURL();
void zosStopNewsPrompt();

// --- analytics ("com/brellix/corvane/control/AnalysisManager") -----------------------------
void zrLogEvent(const char* name, const char* key, const char* value);
// pairCount key/value text pairs follow; a pair with a null text is skipped.
void zosLogEvent(const char* name, int pairCount, ...);
void zosLogEventLevelPlayByLevel(int first, int second);
void zosLogEventLevelPlayByGameType(const char* gameType);
void zosLogEventLevelEnd(int result);
void zosLogEventProductUsed(const char* product, int count);

// --- customer support ("com/brellix/corvane/control/HelpshiftManager") ---------------------
int zosHelpshiftGetNotificationCount();
void zosHelpshiftShowFAQ();
void zosHelpshiftReportIssue();

// --- A/B testing ("com/brellix/corvane/control/ABTesting") ---------------------------------
// The host answers later through onResultCallback, which calls callback(userData, result).
void zosABTestSyncFile(const char* first, const char* second, ZoABTestCallback callback,
                       void* userData);
void zosABTestSyncString(const char* first, const char* second, ZoABTestCallback callback,
                         void* userData);

} // extern "C"
