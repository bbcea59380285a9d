// The zcb callbacks: host events turned into numbered messages on the dispatch, and the
// registration of all of them into the callback table. Declarations only; host/ implements
// them and is the only room that includes this.
// Depends on: platform/ZoOSInterface.h.
#pragma once

#include "platform/ZoOSInterface.h"

extern "C" {

// Registers every callback with its zcb function, in the order the start-up relies on.
void zoSetAllCallbackFunctions();

void zcbMessageBoxSelected(int button, int tag);            // posts 23 (button, tag)
int zcbMessageBoxFilterTest(const char* title, const char* message, const char* button1,
                            const char* button2, const char* button3, int tag); // sends 24
void zcbAppEnterBackground();                               // sends 19
void zcbAppEnterForeground();                               // sends 18 once the view exists
void zcbAppReciveAlarmNotification(bool local, bool newLaunch); // posts 71
void zcbInternetStateChanged(bool connected);               // posts 51
void zcbGCScoreReported(int failed);                        // posts 44
void zcbGCLeaderboardViewClosed();                          // posts 47
void zcbGCAchievementViewClosed();                          // posts 48
void zcbGCUserAuthenticated(int failed);                    // posts 49
void zcbVideoIsAvailable();                                 // posts 68
// The text from the host is not used; the parameter matches the slot.
void zcbDidDismissInterstitial(const char* text);           // posts 72
void zcbDidFailToLoadInterstitial(const char* text);        // posts 73
int zcbShouldDisplayInterstitial(const char* location);     // 1 whatever it is given
void zcbHelpshiftSessionClosed();                           // would post 69
void zcbHeadphonePluggedIn(int plugged);                    // would post 67
void zcbMoreAppsEvent(int event);                           // does nothing
void zcbLevelAdEvent(int event);                            // does nothing

// The identifier table: 0 for a null buffer, an index above 45, an empty entry or an entry
// whose length is at least size; otherwise the entry with its zero is copied and 1 returned.
int zcbGetZoID(unsigned index, char* buf, unsigned size);

} // extern "C"
