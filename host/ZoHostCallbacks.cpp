// The zcb callbacks: each host event becomes a numbered message on the dispatch; and the
// listener that hands answered message boxes and reported scores to the delegates.
// Depends on: platform/ZoHostCallbacks.h, messaging/ZoMessageDispatch.h, messaging/EZoMessageId.h,
// engine/core/Director.h (the foreground guard).
#include "platform/ZoHostCallbacks.h"

#include "engine/core/Director.h"
#include "messaging/EZoMessageId.h"
#include "messaging/SZoMessageFilterTestInfo.h"
#include "messaging/ZoMessageDispatch.h"

#include <cstdint>

namespace {

// Small integers travel in the message's pointer arguments as values.
void* asArg(intptr_t value) { return reinterpret_cast<void*>(value); }
// Undoes asArg. An int, negative ones included, survives the way through the pointer: -1 comes
// back as -1. It must not be used on an argument that holds a real address.
int argAsInt(void* arg) { return static_cast<int>(reinterpret_cast<intptr_t>(arg)); }

// For events whose sender needs no answer. The arguments travel as plain values, so nothing of the
// caller's has to outlive the call.
void post(int id, intptr_t first = 0, intptr_t second = 0) {
    ZoMessageDispatch::shareDispatch()->postMessage(id, asArg(first), asArg(second));
}

// For events that must be handled before the caller goes on, or that need a result. `first` may
// point to a local object of the caller, which a posted message could not rely on.
int send(int id, void* first = nullptr) {
    return ZoMessageDispatch::shareDispatch()->sendMessage(id, first, nullptr);
}

} // namespace

extern "C" {

// The host's entry points call through the table's slots and skip an empty one, so a callback left
// out of this list loses its event without any message.
void zoSetAllCallbackFunctions() {
    // NOTE: the start-up relies on this order; it registers before zosInitialize.
    zosSetCallbackMessageBoxSelected(zcbMessageBoxSelected);
    zosSetCallbackMessageBoxFilterTest(zcbMessageBoxFilterTest);
    zosSetCallbackGetZoID(zcbGetZoID);
    zosSetCallbackAppEnterBackground(zcbAppEnterBackground);
    zosSetCallbackAppEnterForeground(zcbAppEnterForeground);
    zosSetCallbackAppReciveAlarmNotification(zcbAppReciveAlarmNotification);
    zosSetCallbackGCScoreReported(zcbGCScoreReported);
    zosSetCallbackGCLeaderboardViewClosed(zcbGCLeaderboardViewClosed);
    zosSetCallbackGCAchievementViewClosed(zcbGCAchievementViewClosed);
    zosSetCallbackGCUserAuthenticated(zcbGCUserAuthenticated);
    zosSetCallbackMoreApps(zcbMoreAppsEvent);
    zosSetCallbackShowLevelAd(zcbLevelAdEvent);
    zosSetCallbackVideoIsAvailable(zcbVideoIsAvailable);
    zosSetCallbackHelpshiftSessionClosed(zcbHelpshiftSessionClosed);
    zosSetCallbackShouldDisplayInterstitial(zcbShouldDisplayInterstitial);
    zosSetCallbackDidDismissInterstitial(zcbDidDismissInterstitial);
    zosSetCallbackDidFailToLoadInterstitial(zcbDidFailToLoadInterstitial);
    zosSetCallbackHeadphonePlugInChanged(zcbHeadphonePluggedIn);
    zosSetCallbackInternetStateChanged(zcbInternetStateChanged);
}

// The delegates are looked up for each message, so one that is set or removed later takes effect
// at once, and a message without a delegate is dropped. param1 and param2 must keep the order in
// which zcbMessageBoxSelected and zcbGCScoreReported post them.
void zosSetupOSInterfaceEx() {
    ZoMessageDispatch::shareDispatch()->addListener(
        [](SZoMessageInfo& info) {
            if (info.messageId == kZoMsgMessageBoxAnswered) {
                if (ZoOSMessageBoxDelegate* delegate = zosGetMessageBoxDelegate())
                    delegate->messageBoxSelected(argAsInt(info.param1), argAsInt(info.param2));
            } else if (info.messageId == kZoMsgGCScoreReported) {
                if (ZoOSGameCenterDelegate* delegate = zosGetGameCenterDelegate())
                    delegate->onScoreReported(argAsInt(info.param1));
            }
            return 0;
        },
        0);
}

void zcbMessageBoxSelected(int button, int tag) { post(kZoMsgMessageBoxAnswered, button, tag); }

int zcbMessageBoxFilterTest(const char* title, const char* message, const char* button1, const char* button2,
                            const char* button3, int tag) {
    // The info lives on this stack frame and the host waits for the answer, so the message is
    // sent, not posted. Null texts become empty ones, and any result other than 0 is returned as
    // 1.
    SZoMessageFilterTestInfo info;
    info.title = title ? title : "";
    info.message = message ? message : "";
    info.button1 = button1 ? button1 : "";
    info.button2 = button2 ? button2 : "";
    info.button3 = button3 ? button3 : "";
    info.tag = tag;
    return send(kZoMsgMessageBoxFilterTest, &info) != 0 ? 1 : 0;
}

// Sent so that the handlers have run before the host goes on; a posted message might be left
// waiting while the app is already in the background.
void zcbAppEnterBackground() { send(kZoMsgEnterBackground); }

void zcbAppEnterForeground() {
    // A foreground report before the engine has its drawing surface is dropped.
    if (!eng::Director::getInstance()->getPlatform()) return;
    send(kZoMsgEnterForeground);
}

void zcbAppReciveAlarmNotification(bool local, bool newLaunch) {
    // The first argument is 1 for a local notification and 2 for any other, never 0. A local one
    // that did not launch the app is posted as 1, 0.
    post(kZoMsgAlarmNotification, local ? 1 : 2, newLaunch ? 1 : 0);
}

void zcbInternetStateChanged(bool connected) { post(kZoMsgInternetStateChanged, connected ? 1 : 0); }
void zcbGCScoreReported(int failed) { post(kZoMsgGCScoreReported, failed); }
void zcbGCLeaderboardViewClosed() { post(kZoMsgLeaderboardClosed); }
void zcbGCAchievementViewClosed() { post(kZoMsgAchievementClosed); }
void zcbGCUserAuthenticated(int failed) { post(kZoMsgGCSignInResult, failed); }
void zcbVideoIsAvailable() { post(kZoMsgVideoAdAvailable); }
// The entry point frees its converted text as soon as this returns, so a posted message could not
// carry the pointer.
void zcbDidDismissInterstitial(const char*) { post(kZoMsgInterstitialDismissed); }
void zcbDidFailToLoadInterstitial(const char*) { post(kZoMsgInterstitialFailed); }
int zcbShouldDisplayInterstitial(const char*) { return 1; }
void zcbHelpshiftSessionClosed() { post(kZoMsgSupportSessionClosed); }
void zcbHeadphonePluggedIn(int plugged) { post(kZoMsgHeadphones, plugged); }
// Registered although empty: the slot is filled and the event ends here.
void zcbMoreAppsEvent(int) {}
void zcbLevelAdEvent(int) {}

} // extern "C"
