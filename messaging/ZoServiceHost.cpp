// ZoServiceHost: the production table of the managers' host calls.
// Depends on: platform/ZoOSInterface.h, messaging/ZoMessageAlert.h.
#include "messaging/ZoServiceHost.h"

#include "engine/core/Log.h"
#include "platform/ZoOSInterface.h"
#include "messaging/ZoMessageAlert.h"

namespace {
// Adapts the table's slot of four plain arguments to the alert class, which is handed ZoString
// objects. No zos function fits the slot: zosShowMessage takes three buttons.
void showOneButtonBox(const char* title, const char* text, const char* button, int tag) {
    ZoMessageAlert::showMessageBox(ZoString(title), ZoString(text), ZoString(button), tag);
}

// Gate for setCalls: one null among the sixteen pointers fails the table. A field added to
// SZoServiceHostCalls must be added here and in defaults() by hand, since the compiler does not
// point out a forgotten one.
bool complete(const SZoServiceHostCalls& c) {
    return c.showAdsBanner && c.hideAdsBanner && c.showAdsInterstitial && c.closeAdsInterstitial &&
           c.gcIsSupport && c.gcIsUserAuthenticated && c.gcUserAuthenticate && c.gcLeaderboardReportScore &&
           c.gcLeaderboardOpen && c.gcAchievementReportScore && c.gcAchievementOpen && c.showMessageBox &&
           c.logEventLevelPlayByLevel && c.logEventLevelPlayByGameType && c.logEventLevelEnd &&
           c.logEventProductUsed;
}
} // namespace

SZoServiceHostCalls ZoServiceHost::defaults() {
    // The struct has no initialisers, so each pointer is indeterminate until assigned below; a
    // forgotten field would hold garbage, which a null test may not catch.
    SZoServiceHostCalls c;
    c.showAdsBanner = &zosShowAdsBanner;
    c.hideAdsBanner = &zosHideAdsBanner;
    c.showAdsInterstitial = &zosShowAdsInterstitial;
    c.closeAdsInterstitial = &zosCloseAdsInterstitial;
    c.gcIsSupport = &zosGCIsSupport;
    c.gcIsUserAuthenticated = &zosGCIsUserAuthenticated;
    c.gcUserAuthenticate = &zosGCUserAuthenticate;
    c.gcLeaderboardReportScore = &zosGCLeaderboardReportScore;
    c.gcLeaderboardOpen = &zosGCLeaderboardOpen;
    c.gcAchievementReportScore = &zosGCAchievementReportScore;
    c.gcAchievementOpen = &zosGCAchievementOpen;
    c.showMessageBox = &showOneButtonBox;
    c.logEventLevelPlayByLevel = &zosLogEventLevelPlayByLevel;
    c.logEventLevelPlayByGameType = &zosLogEventLevelPlayByGameType;
    c.logEventLevelEnd = &zosLogEventLevelEnd;
    c.logEventProductUsed = &zosLogEventProductUsed;
    return c;
}

SZoServiceHostCalls ZoServiceHost::_calls = ZoServiceHost::defaults();

SZoServiceHostCalls ZoServiceHost::setCalls(const SZoServiceHostCalls& calls) {
    if (!complete(calls)) {
        ENG_WARN("ZoServiceHost", "a host call table with an empty entry is refused");
        return _calls;
    }
    // Copied before the overwrite, so that a test can hand the result back to setCalls and restore
    // the earlier table.
    SZoServiceHostCalls previous = _calls;
    _calls = calls;
    return previous;
}
