// ZoGameCenter: scores and achievements, the reports with their sign-in, and the views.
// Depends on: messaging/ZoServiceHost.h, messaging/ZoMessageDispatch.h.
#include "messaging/ZoGameCenter.h"

#include "messaging/ZoMessageDispatch.h"
#include "messaging/ZoServiceHost.h"

#include <algorithm>

namespace {
// Bounds a percentage to 0..100: 130 becomes 100, and -5 becomes 0.
int clampPercent(int value) { return std::min(100, std::max(0, value)); }
} // namespace

// The first call creates the object and registers it as a listener, so messages 44 and 47 to 49
// have no effect here before then. It is never deleted, and later calls don't register it again.
ZoGameCenter* ZoGameCenter::shareGameCenter() {
    static ZoGameCenter* const instance = [] {
        ZoGameCenter* gc = new ZoGameCenter();
        ZoMessageDispatch::shareDispatch()->addListener(gc, 0);
        return gc;
    }();
    return instance;
}

bool ZoGameCenter::isSupported() const { return ZoServiceHost::calls().gcIsSupport() != 0; }

bool ZoGameCenter::isUserAuthen() const {
    return isSupported() && ZoServiceHost::calls().gcIsUserAuthenticated() != 0;
}

void ZoGameCenter::userAuthenticate() {
    if (isSupported()) ZoServiceHost::calls().gcUserAuthenticate();
}

// Looks up with find, since operator[] would add an entry that later reports would walk over. An
// unknown id gives 0.
int ZoGameCenter::getLeaderboardScore(const ZoString& id) {
    const auto it = m_leaderboards.find(id);
    return it == m_leaderboards.end() ? 0 : it->second.get();
}

int ZoGameCenter::getAchievementScore(const ZoString& id) {
    const auto it = m_achievements.find(id);
    return it == m_achievements.end() ? 0 : clampPercent(it->second.get());
}

// Stores the address, not the number, so the int must outlive its use here. A new id gets an entry
// and joins later reports.
void ZoGameCenter::bindLeaderboardScoreValue(const ZoString& id, int* value) { m_leaderboards[id].bound = value; }

void ZoGameCenter::bindAchievementScoreValue(const ZoString& id, int* value) { m_achievements[id].bound = value; }

void ZoGameCenter::setLeaderboardScore(const ZoString& id, int value) { m_leaderboards[id].set(value); }

// Clamps on writing; the readers clamp again because a bound int can change without passing
// through here.
void ZoGameCenter::setAchievementScore(const ZoString& id, int value) { m_achievements[id].set(clampPercent(value)); }

// True means the caller may report now. The two references are the caller's own flags, which
// onSignInResult uses to repeat the report with the same open choice.
bool ZoGameCenter::beginReport(bool open, bool& pendingFlag, bool& openFlag) {
    if (!isSupported()) return false;
    openFlag = open;
    pendingFlag = false;
    if (isUserAuthen()) return true;
    if (m_nSignIn == kSignInUnknown) {
        // The report runs again when the sign-in result (49) arrives.
        pendingFlag = true;
        // The flag is set before this call because a host may answer before it returns.
        ZoServiceHost::calls().gcUserAuthenticate();
    } else if (open) {
        ZoServiceHost::calls().showMessageBox("Logon", "Please log into Game Center using the Game Center app!",
                                              "OK", 0);
    }
    return false;
}

void ZoGameCenter::reportLeadboardScore(bool open) {
    if (!beginReport(open, m_bLeaderboardPending, m_bLeaderboardOpen)) return;
    // Set before the scores go out, so that a confirmation finds which view to open.
    if (open) m_nPendingBoard = kBoardLeaderboard;
    bool reported = false;
    for (const auto& entry : m_leaderboards) {
        const int value = entry.second.get();
        // With scores 0 and 500 and zeros off, only 500 is sent and the view waits for 44; with
        // all scores 0 it opens directly below.
        if (!m_bReportZeros && value == 0) continue;
        ZoServiceHost::calls().gcLeaderboardReportScore(entry.first, value);
        reported = true;
    }
    // After a report the view opens when the host confirms it (44).
    if (!reported && open) openBoard();
}

void ZoGameCenter::reportAchievementScore(bool open) {
    if (!beginReport(open, m_bAchievementPending, m_bAchievementOpen)) return;
    for (const auto& entry : m_achievements) {
        const int value = clampPercent(entry.second.get());
        if (!m_bReportZeros && value == 0) continue;
        ZoServiceHost::calls().gcAchievementReportScore(entry.first, value);
    }
    if (open) {
        m_nPendingBoard = kBoardAchievements;
        openBoard();
    }
}

// While a view is open this returns early and keeps m_nPendingBoard for a later call.
void ZoGameCenter::openBoard() {
    if (!isSupported() || m_bBoardOpen) return;
    if (m_nPendingBoard == kBoardLeaderboard) {
        m_bBoardOpen = true;
        ZoMessageDispatch::shareDispatch()->postMessage(45, nullptr, nullptr);
        const char* id = m_defaultLeaderboard.getLength() > 0 ? static_cast<const char*>(m_defaultLeaderboard) : nullptr;
        ZoServiceHost::calls().gcLeaderboardOpen(id, m_nLeaderboardScope);
    } else if (m_nPendingBoard == kBoardAchievements) {
        m_bBoardOpen = true;
        ZoMessageDispatch::shareDispatch()->postMessage(46, nullptr, nullptr);
        ZoServiceHost::calls().gcAchievementOpen();
    }
    // Uses up the request: if three scores bring three confirmations, only the first opens a view.
    m_nPendingBoard = kBoardNone;
}

// If the first answer is a failure, a later success doesn't run the waiting reports.
void ZoGameCenter::onSignInResult(bool failed) {
    // The first answer decides for the rest of the process.
    if (m_nSignIn == kSignInUnknown) m_nSignIn = failed ? kSignInFailed : kSignedIn;
    if (m_nSignIn != kSignedIn) return;
    if (m_bLeaderboardPending) {
        m_bLeaderboardPending = false;
        reportLeadboardScore(m_bLeaderboardOpen);
    }
    if (m_bAchievementPending) {
        m_bAchievementPending = false;
        reportAchievementScore(m_bAchievementOpen);
    }
}

int ZoGameCenter::onZoMessageProcess(SZoMessageInfo& info) {
    switch (info.messageId) {
    case 44:
        openBoard();
        break;
    case 47:
    case 48:
        m_bBoardOpen = false;
        break;
    case 49:
        // The result travels as a pointer value: 0 arrives as null and means success.
        onSignInResult(info.param1 != nullptr);
        break;
    default:
        break;
    }
    return 0;
}
