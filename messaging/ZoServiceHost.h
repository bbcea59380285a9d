// ZoServiceHost: the host calls of the framework's service managers (ads, game centre,
// statistics) gathered in one table. The managers call the host only through it, so a test
// can put recording functions in place and watch the requests; the default table holds the
// zos functions themselves.
// Depends on: platform/ZoOSInterface.h.
//
// NOTE: engine thread only, like the managers; swap the table only between deliveries.
#pragma once

struct SZoServiceHostCalls {
    // advertising
    void (*showAdsBanner)(int provider, int position);
    void (*hideAdsBanner)(int provider);
    void (*showAdsInterstitial)(int kind, int provider, bool flag);
    void (*closeAdsInterstitial)();
    // game centre
    int (*gcIsSupport)();
    int (*gcIsUserAuthenticated)();
    void (*gcUserAuthenticate)();
    void (*gcLeaderboardReportScore)(const char* leaderboardId, int score);
    void (*gcLeaderboardOpen)(const char* leaderboardId, int scope);
    void (*gcAchievementReportScore)(const char* achievementId, int percent);
    void (*gcAchievementOpen)();
    // a framework message box with a title and one button
    void (*showMessageBox)(const char* title, const char* text, const char* button, int tag);
    // analytics
    void (*logEventLevelPlayByLevel)(int first, int second);
    void (*logEventLevelPlayByGameType)(const char* gameType);
    void (*logEventLevelEnd)(int result);
    void (*logEventProductUsed)(const char* product, int count);
};

class ZoServiceHost {
public:
    // The table in use.
    static const SZoServiceHostCalls& calls() { return _calls; }
    // Puts a table in place and returns the one it replaces. A null entry is refused: the
    // whole table stays as it was and the call returns the current one.
    static SZoServiceHostCalls setCalls(const SZoServiceHostCalls& calls);
    // The production table: the host interface's functions.
    static SZoServiceHostCalls defaults();

private:
    static SZoServiceHostCalls _calls;
};
