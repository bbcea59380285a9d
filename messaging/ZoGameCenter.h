// ZoGameCenter: keeps leaderboard scores and achievement percentages by id, reports them
// to the host's game centre, handles the sign-in, and opens the host's leaderboard or
// achievement view. The singleton listens to the message dispatch from its creation on.
// Depends on: messaging/ZoMessageDispatchListener.h, messaging/ZoServiceHost.h (its host
// calls), messaging/ZoMessageDispatch.h, core/ZoString.h.
//
// NOTE: engine thread only; the host's answers arrive as posted messages (44 score
// reported, 47 and 48 view closed, 49 sign-in result).
#pragma once

#include "core/ZoString.h"
#include "messaging/ZoMessageDispatchListener.h"

#include <map>

class ZoGameCenter : public ZoMessageDispatchListener {
public:
    // A score, or the int it is bound to.
    struct SScoreValue {
        int value = 0;
        int* bound = nullptr;
        int get() const { return bound ? *bound : value; }
        void set(int v) { (bound ? *bound : value) = v; }
    };

    enum ESignIn : int { kSignInUnknown = 0, kSignedIn = 1, kSignInFailed = 2 };
    enum EBoard : int { kBoardNone = 0, kBoardLeaderboard = 1, kBoardAchievements = 2 };

    // The singleton; on creation it adds itself to the dispatch with order 0.
    static ZoGameCenter* shareGameCenter();

    // An instance of its own does not listen until a module adds it to the dispatch.
    ZoGameCenter() = default;

    bool isUserAuthen() const;
    void userAuthenticate();

    void setLeaderboardDefaultID(const ZoString& id) { m_defaultLeaderboard = id; }
    const ZoString& getLeaderboardDefaultID() const { return m_defaultLeaderboard; }

    // 0 for an unknown id; achievements read within 0..100.
    int getLeaderboardScore(const ZoString& id);
    int getAchievementScore(const ZoString& id);
    // The entry is created when needed. The int must outlive the binding.
    void bindLeaderboardScoreValue(const ZoString& id, int* value);
    void bindAchievementScoreValue(const ZoString& id, int* value);
    // Writes through the binding when there is one; achievements are clamped to 0..100.
    void setLeaderboardScore(const ZoString& id, int value);
    void setAchievementScore(const ZoString& id, int value);

    // Reports every value (skipping zeros unless they are to be reported), signing in first
    // when the sign-in is still unknown. With `open`, the view follows the report.
    void reportLeadboardScore(bool open);
    void reportAchievementScore(bool open);
    // Opens the view that a report asked for, unless one is open already.
    void openBoard();

    int onZoMessageProcess(SZoMessageInfo& info) override;

    // Values of 0 are skipped by the reports unless this is on (off at creation).
    void setReportZeroScore(bool report) { m_bReportZeros = report; }
    bool isReportZeroScore() const { return m_bReportZeros; }
    void setLeaderboardScope(int scope) { m_nLeaderboardScope = scope; }

    int getSignInState() const { return m_nSignIn; }
    int getPendingBoard() const { return m_nPendingBoard; }
    bool isBoardOpen() const { return m_bBoardOpen; }

private:
    using ScoreMap = std::map<ZoString, SScoreValue>;

    bool isSupported() const;
    // The common start of both reports; true when the caller goes on to report.
    bool beginReport(bool open, bool& pendingFlag, bool& openFlag);
    void onSignInResult(bool failed);

    ScoreMap m_leaderboards;
    ScoreMap m_achievements;
    ZoString m_defaultLeaderboard;
    int m_nPendingBoard = kBoardNone;
    bool m_bLeaderboardPending = false;
    bool m_bAchievementPending = false;
    bool m_bLeaderboardOpen = false;
    bool m_bAchievementOpen = false;
    bool m_bBoardOpen = false;
    int m_nLeaderboardScope = 0;
    bool m_bReportZeros = false;
    int m_nSignIn = kSignInUnknown;
};
