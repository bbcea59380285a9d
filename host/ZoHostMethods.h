// ZoHostMethods: every method of the host's managed classes that the library calls, with its
// class and signature, in one table. Each host call names its entry (ZoJniCall takes nothing
// else), so the table is the whole list, and a test checks it against the host's classes.
// Depends on: nothing.
#pragma once

#include <cstddef>

struct SZoHostMethod {
    const char* className; // "com/brellix/corvane/System"
    const char* name;
    const char* signature;
    // Called on the instance that the class's static "getInstance" returns, not statically.
    bool onInstance;
};

#define ZO_HOST_SYSTEM "com/brellix/corvane/System"
#define ZO_HOST_INTERACTION "com/brellix/corvane/uicontrol/Interaction"
#define ZO_HOST_CONTROL(name) "com/brellix/corvane/control/" name
#define ZO_HOST_TEXT "Ljava/lang/String;"
// The desktop host's own lifecycle class (the application reports to it).
#define ZO_HOST_DESKTOP_LAUNCHER "com/brellix/corvane/desktop/Launcher"

// X(id, class, method, signature, on the instance)
#define ZO_HOST_METHODS(X)                                                                                   \
    X(SystemGetExternalWritablePath, ZO_HOST_SYSTEM, "getExternalWritablePath", "()" ZO_HOST_TEXT, false)     \
    X(SystemGetStoreType, ZO_HOST_SYSTEM, "getStoreType", "()I", false)                                       \
    X(SystemGetAPKExpansionFiles, ZO_HOST_SYSTEM, "getAPKExpansionFiles", "(Z)" ZO_HOST_TEXT, false)          \
    X(SystemGetPackageName, ZO_HOST_SYSTEM, "getPackageName", "()" ZO_HOST_TEXT, false)                       \
    X(SystemIsDeviceTablet, ZO_HOST_SYSTEM, "isDeviceTablet", "()Z", false)                                   \
    X(SystemGetProduct, ZO_HOST_SYSTEM, "getProduct", "()" ZO_HOST_TEXT, false)                               \
    X(SystemCreateDirectory, ZO_HOST_SYSTEM, "createDirectory", "(" ZO_HOST_TEXT ")Z", false)                 \
    X(SystemDeleteDirectory, ZO_HOST_SYSTEM, "deleteDirectory", "(" ZO_HOST_TEXT ")Z", false)                 \
    X(SystemGetDeviceID, ZO_HOST_SYSTEM, "getDeviceID", "()" ZO_HOST_TEXT, false)                             \
    X(SystemGetApplicationName, ZO_HOST_SYSTEM, "getApplicationName", "()" ZO_HOST_TEXT, false)               \
    X(SystemIsOrientedPortrait, ZO_HOST_SYSTEM, "isOrientedPortrait", "()Z", false)                           \
    X(SystemGetScreenSize, ZO_HOST_SYSTEM, "getScreenSize", "()[F", false)                                    \
    X(SystemIsInternetAvailable, ZO_HOST_SYSTEM, "isInternetAvailable", "()Z", false)                         \
    X(SystemCheckInternetAvailable, ZO_HOST_SYSTEM, "checkInternetAvailable", "()V", false)                   \
    X(SystemAsynExecute, ZO_HOST_SYSTEM, "asynExecute", "(JJJJ)V", false)                                     \
    X(SystemExecuteInMainThread, ZO_HOST_SYSTEM, "executeInMainThread", "(JJ)V", false)                       \
    X(SystemShowExitMessage, ZO_HOST_SYSTEM, "showExitMessage", "()V", false)                                 \
    X(SystemGetAppVersion, ZO_HOST_SYSTEM, "getAppVersion", "()" ZO_HOST_TEXT, false)                         \
    X(SystemGetOSVersion, ZO_HOST_SYSTEM, "getOSVersion", "()" ZO_HOST_TEXT, false)                           \
    X(InteractionShowMessage, ZO_HOST_INTERACTION, "showMessage",                                             \
      "(" ZO_HOST_TEXT ZO_HOST_TEXT ZO_HOST_TEXT ZO_HOST_TEXT ZO_HOST_TEXT "I)V", false)                      \
    X(InteractionShowActiveIndicator, ZO_HOST_INTERACTION, "showActiveIndicator", "(Z" ZO_HOST_TEXT ")V",   \
      false)                                                                                                  \
    X(InteractionScheduleNotification, ZO_HOST_INTERACTION, "scheduleNotification",                          \
      "(I" ZO_HOST_TEXT "II)V", false)                                                                        \
    X(InteractionCancelNotification, ZO_HOST_INTERACTION, "cancelNotification", "(I)V", false)              \
    X(AdShowBanner, ZO_HOST_CONTROL("AdManager"), "showBannerAd", "(" ZO_HOST_TEXT ZO_HOST_TEXT ")V", true)   \
    X(AdHideBanner, ZO_HOST_CONTROL("AdManager"), "hideBannerAd", "(" ZO_HOST_TEXT ")V", true)                \
    X(AdShowInterstitial, ZO_HOST_CONTROL("AdManager"), "showInterstitial",                                  \
      "(" ZO_HOST_TEXT ZO_HOST_TEXT "Z)V", true)                                                              \
    X(AdEnableInterstitial, ZO_HOST_CONTROL("AdManager"), "enableInterstitialAd", "()V", true)               \
    X(AdDisableInterstitial, ZO_HOST_CONTROL("AdManager"), "disableInterstitialAd", "()V", true)             \
    X(AdFetchVideo, ZO_HOST_CONTROL("AdManager"), "fetchVideo", "()V", true)                                  \
    X(AdShowVideo, ZO_HOST_CONTROL("AdManager"), "showVideo", "()V", true)                                    \
    X(AdIsOfferWallAvailable, ZO_HOST_CONTROL("AdManager"), "isOfferWallAvailable", "()Z", true)             \
    X(AdShowOfferWall, ZO_HOST_CONTROL("AdManager"), "showOfferWall", "()V", true)                            \
    X(GameUpdateLeaderboardScore, ZO_HOST_CONTROL("GameManager"), "updateLeaderboardScore",                  \
      "(" ZO_HOST_TEXT "J)V", true)                                                                           \
    X(GameShowLeaderboard, ZO_HOST_CONTROL("GameManager"), "showLeaderboard", "()V", true)                   \
    X(GameUpdateAchievementProgress, ZO_HOST_CONTROL("GameManager"), "updateAchievementProgress",            \
      "(" ZO_HOST_TEXT "F)V", true)                                                                           \
    X(GameShowAchievements, ZO_HOST_CONTROL("GameManager"), "showAchievements", "()V", true)                 \
    X(PromotionShowMoreApps, ZO_HOST_CONTROL("PromotionManager"), "showMoreApps", "()V", true)               \
    X(PromotionShowNewsPrompt, ZO_HOST_CONTROL("PromotionManager"), "showNewsPrompt", "()V", true)           \
    X(PromotionShowRatingMessage, ZO_HOST_CONTROL("PromotionManager"), "showRatingMessage", "()V", true)     \
    X(PromotionNavigateURL, ZO_HOST_CONTROL("PromotionManager"), "navigateURL", "()V", true)                 \
    X(AnalysisLogEvent, ZO_HOST_CONTROL("AnalysisManager"), "logEvent",                                       \
      "(" ZO_HOST_TEXT ZO_HOST_TEXT ZO_HOST_TEXT ")V", false)                                                 \
    X(HelpshiftGetNotificationCount, ZO_HOST_CONTROL("HelpshiftManager"), "getNotificationCount", "()I",     \
      false)                                                                                                  \
    X(HelpshiftShowFAQ, ZO_HOST_CONTROL("HelpshiftManager"), "showFAQ", "()V", false)                        \
    X(HelpshiftReportIssue, ZO_HOST_CONTROL("HelpshiftManager"), "reportIssue", "()V", false)                \
    X(ABTestingSyncFile, ZO_HOST_CONTROL("ABTesting"), "syncFile", "(" ZO_HOST_TEXT ZO_HOST_TEXT "JJ)V",     \
      false)                                                                                                  \
    X(ABTestingSyncString, ZO_HOST_CONTROL("ABTesting"), "syncString", "(" ZO_HOST_TEXT ZO_HOST_TEXT "JJ)V", \
      false)                                                                                                  \
    X(DesktopOnCreate, ZO_HOST_DESKTOP_LAUNCHER, "onCreate", "()V", false)                                    \
    X(DesktopOnPause, ZO_HOST_DESKTOP_LAUNCHER, "onPause", "()V", false)                                      \
    X(DesktopOnResume, ZO_HOST_DESKTOP_LAUNCHER, "onResume", "()V", false)

enum class EZoHostMethod {
#define ZO_HOST_METHOD_ID(id, cls, name, sig, instance) id,
    ZO_HOST_METHODS(ZO_HOST_METHOD_ID)
#undef ZO_HOST_METHOD_ID
};

// The entry of one method.
const SZoHostMethod& zoHostMethod(EZoHostMethod id);
// The whole table, in the order above.
const SZoHostMethod* zoHostMethodTable(size_t* count);
