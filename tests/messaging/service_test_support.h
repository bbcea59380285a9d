// Shared by the service manager tests: a host call table that records every request as a
// text ("showAdsBanner(2,3)"), with answers the test sets, and a fixture that starts from
// a clean engine, puts the recorder in place and drives the dispatch frame by frame.
#pragma once

#include "engine/core/Director.h"
#include "messaging/ZoMessageDispatch.h"
#include "messaging/ZoServiceHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace svctest {

struct HostState {
    std::vector<std::string> calls;
    int supported = 1;
    int authenticated = 1;
    // What gcUserAuthenticate does to `authenticated` (the host signs in at once).
    int authenticateResult = 1;
};

inline HostState& host() {
    static HostState state;
    return state;
}

inline std::string text(const char* s) { return s ? std::string("\"") + s + "\"" : std::string("null"); }

inline void record(const std::string& call) { host().calls.push_back(call); }

inline SZoServiceHostCalls recordingCalls() {
    SZoServiceHostCalls c;
    c.showAdsBanner = [](int p, int pos) { record("showAdsBanner(" + std::to_string(p) + "," + std::to_string(pos) + ")"); };
    c.hideAdsBanner = [](int p) { record("hideAdsBanner(" + std::to_string(p) + ")"); };
    c.showAdsInterstitial = [](int kind, int p, bool flag) {
        record("showAdsInterstitial(" + std::to_string(kind) + "," + std::to_string(p) + "," + (flag ? "true" : "false") + ")");
    };
    c.closeAdsInterstitial = [] { record("closeAdsInterstitial()"); };
    c.gcIsSupport = [] { return host().supported; };
    c.gcIsUserAuthenticated = [] { return host().authenticated; };
    c.gcUserAuthenticate = [] {
        record("gcUserAuthenticate()");
        host().authenticated = host().authenticateResult;
    };
    c.gcLeaderboardReportScore = [](const char* id, int v) { record("gcLeaderboardReportScore(" + text(id) + "," + std::to_string(v) + ")"); };
    c.gcLeaderboardOpen = [](const char* id, int scope) { record("gcLeaderboardOpen(" + text(id) + "," + std::to_string(scope) + ")"); };
    c.gcAchievementReportScore = [](const char* id, int v) { record("gcAchievementReportScore(" + text(id) + "," + std::to_string(v) + ")"); };
    c.gcAchievementOpen = [] { record("gcAchievementOpen()"); };
    c.showMessageBox = [](const char* title, const char* body, const char* button, int tag) {
        record("showMessageBox(" + text(title) + "," + text(body) + "," + text(button) + "," + std::to_string(tag) + ")");
    };
    c.logEventLevelPlayByLevel = [](int a, int b) { record("logEventLevelPlayByLevel(" + std::to_string(a) + "," + std::to_string(b) + ")"); };
    c.logEventLevelPlayByGameType = [](const char* t) { record("logEventLevelPlayByGameType(" + text(t) + ")"); };
    c.logEventLevelEnd = [](int r) { record("logEventLevelEnd(" + std::to_string(r) + ")"); };
    c.logEventProductUsed = [](const char* p, int n) { record("logEventProductUsed(" + text(p) + "," + std::to_string(n) + ")"); };
    return c;
}

using Calls = std::vector<std::string>;

// Each test's listener is its own manager instance, added to the dispatch the way a module
// registers one, and removed again at the end.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        host() = HostState();
        m_previous = ZoServiceHost::setCalls(recordingCalls());
    }
    void TearDown() override {
        for (ZoMessageDispatchListener* l : m_listeners)
            ZoMessageDispatch::shareDispatch()->removeListener(l);
        frame();
        ZoServiceHost::setCalls(m_previous);
    }
    void listen(ZoMessageDispatchListener* listener, int order = 0) {
        ZoMessageDispatch::shareDispatch()->addListener(listener, order);
        m_listeners.push_back(listener);
    }
    static void post(int id, void* p1 = nullptr, void* p2 = nullptr) {
        ZoMessageDispatch::shareDispatch()->postMessage(id, p1, p2);
    }
    static void send(int id, void* p1 = nullptr, void* p2 = nullptr) {
        ZoMessageDispatch::shareDispatch()->sendMessage(id, p1, p2);
    }
    static void frame(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng::Director::getInstance()->stepFrame(1.0f / 60.0f);
    }
    // The recorded calls since the last take.
    static Calls take() {
        Calls out;
        out.swap(host().calls);
        return out;
    }
    static void* value(intptr_t v) { return reinterpret_cast<void*>(v); }

private:
    SZoServiceHostCalls m_previous{};
    std::vector<ZoMessageDispatchListener*> m_listeners;
};

} // namespace svctest
