// The callback table and the delegates: what the host's events and questions
// reach. Slots are registered once at start-up, never cleared, and read without a lock.
// Depends on: platform/ZoOSInterface.h.
#include "platform/ZoOSInterface.h"

namespace {
// Keeps the function pointers and delegates that let host code reach the engine. The setters store
// a pointer and the getters hand it back, so this code calls nothing itself. Readers such as
// zoMessageBoxTakenOver and zosGCUserAuthenticate fetch the table when something happens and test
// their slot for null first. The stores are plain writes, so registration has to be finished
// before another thread starts reading.
SZoOSCallbackTable g_callbacks;
ZoOSMessageBoxDelegate* g_messageBoxDelegate = nullptr;
ZoOSGameCenterDelegate* g_gameCenterDelegate = nullptr;
// Untyped, so whoever reads it must cast back to the type that was registered.
void* g_moreGameDelegate = nullptr;
} // namespace

extern "C" {

void zosSetCallbackMessageBoxSelected(ZoCallbackMessageBoxSelected fn) { g_callbacks.messageBoxSelected = fn; }
// While this slot is null, zoMessageBoxTakenOver answers false and the dialog goes to the host; a
// filter that returns nonzero keeps it from being shown.
void zosSetCallbackMessageBoxFilterTest(ZoCallbackMessageBoxFilterTest fn) { g_callbacks.messageBoxFilterTest = fn; }
void zosSetCallbackAppEnterBackground(ZoCallbackVoid fn) { g_callbacks.appEnterBackground = fn; }
void zosSetCallbackAppEnterForeground(ZoCallbackVoid fn) { g_callbacks.appEnterForeground = fn; }
void zosSetCallbackAppReciveAlarmNotification(ZoCallbackAlarmNotification fn) {
    g_callbacks.appReciveAlarmNotification = fn;
}
void zosSetCallbackInternetStateChanged(ZoCallbackBool fn) { g_callbacks.internetStateChanged = fn; }
void zosSetCallbackGCScoreReported(ZoCallbackInt fn) { g_callbacks.gcScoreReported = fn; }
void zosSetCallbackGCLeaderboardViewClosed(ZoCallbackVoid fn) { g_callbacks.gcLeaderboardViewClosed = fn; }
void zosSetCallbackGCAchievementViewClosed(ZoCallbackVoid fn) { g_callbacks.gcAchievementViewClosed = fn; }
// zosGCUserAuthenticate reads this slot during its own call, so register before asking for
// sign-in.
void zosSetCallbackGCUserAuthenticated(ZoCallbackInt fn) { g_callbacks.gcUserAuthenticated = fn; }
void zosSetCallbackVideoIsAvailable(ZoCallbackVoid fn) { g_callbacks.videoIsAvailable = fn; }
void zosSetCallbackDidDismissInterstitial(ZoCallbackText fn) { g_callbacks.didDismissInterstitial = fn; }
void zosSetCallbackDidFailToLoadInterstitial(ZoCallbackText fn) { g_callbacks.didFailToLoadInterstitial = fn; }
void zosSetCallbackShouldDisplayInterstitial(ZoCallbackShouldDisplayInterstitial fn) {
    g_callbacks.shouldDisplayInterstitial = fn;
}

// Nothing consults these events, so nothing is kept.
void zosSetCallbackMoreApps(ZoCallbackInt) {}
void zosSetCallbackShowLevelAd(ZoCallbackInt) {}
void zosSetCallbackHelpshiftSessionClosed(ZoCallbackVoid) {}
void zosSetCallbackHeadphonePlugInChanged(ZoCallbackInt) {}
void zosSetCallbackGetZoID(ZoCallbackGetZoID) {}

// Keeps the bare pointer without taking ownership: the delegate must outlive its use through the
// getter.
void zosSetMessageBoxDelegate(ZoOSMessageBoxDelegate* delegate) { g_messageBoxDelegate = delegate; }
void zosSetGameCenterDelegate(ZoOSGameCenterDelegate* delegate) { g_gameCenterDelegate = delegate; }
void zosSetMoreGameDelegate(void* delegate) { g_moreGameDelegate = delegate; }

// Gives the address of the live table, not a copy, so a pointer kept by the caller also sees slots
// registered later.
const SZoOSCallbackTable* zosGetCallbackTable() { return &g_callbacks; }
ZoOSMessageBoxDelegate* zosGetMessageBoxDelegate() { return g_messageBoxDelegate; }
ZoOSGameCenterDelegate* zosGetGameCenterDelegate() { return g_gameCenterDelegate; }
void* zosGetMoreGameDelegate() { return g_moreGameDelegate; }

} // extern "C"
