// The ads manager's rule table: which messages show and hide which ad, the filters' veto,
// banner positions, and at most one interstitial per rule and message.
#include "messaging/ZoManagerAds.h"
#include "tests/messaging/service_test_support.h"

namespace {

using svctest::Calls;

// Feeds messages to an ads manager and compares the ad requests that come out as text. SetUp
// registers ads as a listener, a test adds rules, post queues messages, frame delivers them, and
// take returns the requests made. Nothing can be expected from take before frame has run. The
// rules differ in type, provider, message lists and filter, and each test varies one or two of
// these.
class AdsManager : public svctest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        listen(&ads);
    }
    // Builds a rule without a filter; a test that wants one assigns it to the result before adding
    // the rule. The lists are taken by value and moved in, so braced lists can be passed directly.
    static SZoSwitchAds rule(EZoAdsType type, int provider, std::vector<int> show, std::vector<int> hide = {}) {
        SZoSwitchAds r;
        r.type = type;
        r.provider = provider;
        r.showMessages = std::move(show);
        r.hideMessages = std::move(hide);
        return r;
    }
    ZoManagerAds ads;
};

TEST_F(AdsManager, EmptyTableAsksNothing) {
    for (int id : {12, 14, 100, 200}) post(id, value(1), value(1));
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(AdsManager, EachTypeMakesItsRequest) {
    struct Case {
        EZoAdsType type;
        // Sent as the message's second argument. It matters only for kZoAdsInterstitialDefault,
        // where a non-null value turns the last part of the request to true; the game over and
        // medium cases pass value(9) and still expect false.
        void* param2;
        std::string expected;
    };
    // Provider 4 is the second number of an interstitial request but the first of a banner
    // request, whose second number is the position, 1 to 6.
    const std::vector<Case> cases = {
        {kZoAdsInterstitialDefault, nullptr, "showAdsInterstitial(0,4,false)"},
        {kZoAdsInterstitialDefault, value(9), "showAdsInterstitial(0,4,true)"},
        {kZoAdsInterstitialGameOver, value(9), "showAdsInterstitial(1,4,false)"},
        {kZoAdsInterstitialLevelUp, nullptr, "showAdsInterstitial(2,4,false)"},
        {kZoAdsBannerTopLeft, nullptr, "showAdsBanner(4,1)"},
        {kZoAdsBannerTop, nullptr, "showAdsBanner(4,2)"},
        {kZoAdsBannerTopRight, nullptr, "showAdsBanner(4,3)"},
        {kZoAdsBannerBottomLeft, nullptr, "showAdsBanner(4,4)"},
        {kZoAdsBannerBottom, nullptr, "showAdsBanner(4,5)"},
        {kZoAdsBannerBottomRight, value(9), "showAdsBanner(4,6)"},
        {kZoAdsInterstitialMedium, value(9), "showAdsInterstitial(3,4,false)"},
    };
    for (const Case& c : cases) {
        // Without this the rules of earlier cases would also answer message 100, and take would
        // return more than one request.
        ads.clearSwitchAds();
        ads.addSwitchAds(rule(c.type, 4, {100}));
        post(100, nullptr, c.param2);
        frame();
        EXPECT_EQ(take(), Calls{c.expected}) << "type " << c.type;
    }
    ads.clearSwitchAds();
    ads.addSwitchAds(rule(static_cast<EZoAdsType>(12), 4, {100}));
    post(100);
    frame();
    EXPECT_TRUE(take().empty()) << "a type outside the table asks for nothing";
}

TEST_F(AdsManager, BannerTypesAreThreeToEight) {
    // Runs from -1 to 10 so that both edges are crossed: 2 and 9 must be refused, 3 and 8
    // accepted.
    for (int t = -1; t <= 10; ++t)
        EXPECT_EQ(ads.isBannerType(static_cast<EZoAdsType>(t)), t >= 3 && t <= 8) << t;
}

TEST_F(AdsManager, RulesTableWithFiltersInTableOrder) {
    // A top-right banner shown on 100 only when the message carries a first argument, and
    // hidden on 101; an interstitial on 100 and 102 (listed twice), closed on 101.
    std::vector<std::string> asked;
    SZoSwitchAds banner = rule(kZoAdsBannerTopRight, 2, {100}, {101});
    // A hide is let through whatever the message carries; a show needs a first argument. The call
    // is recorded before the answer, so vetoed shows appear in asked as well.
    banner.filter = [&asked](SZoMessageInfo& m, bool show) {
        asked.push_back(std::to_string(m.messageId) + (show ? "+" : "-"));
        return !show || m.param1 != nullptr;
    };
    ads.addSwitchAds(banner);
    ads.addSwitchAds(rule(kZoAdsInterstitialGameOver, 6, {102, 100, 102}, {101, 101}));

    // All five messages wait for the one frame below and are handled in the order posted; within a
    // message the banner rule answers first because it was added first. Message 103 is in no list
    // and gives no request.
    post(100, value(1));
    post(100);
    post(102);
    post(101);
    post(103);
    frame();
    EXPECT_EQ(take(), (Calls{"showAdsBanner(2,3)", "showAdsInterstitial(1,6,false)", // 100 with argument
                             "showAdsInterstitial(1,6,false)",                     // 100 without: banner vetoed
                             "showAdsInterstitial(1,6,false)",                     // 102 listed twice: once
                             "hideAdsBanner(2)", "closeAdsInterstitial()"}));      // 101 listed twice: once
    // The filter is consulted only when its own rule lists the message: twice for 100, once for
    // 101, and not for 102, which belongs to the interstitial rule alone.
    EXPECT_EQ(asked, (std::vector<std::string>{"100+", "100+", "101-"}));
}

TEST_F(AdsManager, AVetoingFilterStopsShowAndHide) {
    SZoSwitchAds interstitial = rule(kZoAdsInterstitialDefault, 1, {100}, {101});
    // Refuses both directions, so neither the show on 100 nor the close on 101 may come out.
    interstitial.filter = [](SZoMessageInfo&, bool) { return false; };
    ads.addSwitchAds(interstitial);
    post(100, nullptr, value(1));
    post(101);
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(AdsManager, BannerListedTwiceIsShownForEachEntry) {
    // Unlike an interstitial, the show list of a banner is walked to its end.
    ads.addSwitchAds(rule(kZoAdsBannerBottom, 3, {100, 100}));
    post(100);
    frame();
    EXPECT_EQ(take(), (Calls{"showAdsBanner(3,5)", "showAdsBanner(3,5)"}));
}

// With one message in both lists the order decides the end state: hide then show leaves the banner
// visible, while the reverse would leave it hidden.
TEST_F(AdsManager, HideComesBeforeShowWithinARule) {
    ads.addSwitchAds(rule(kZoAdsBannerTop, 1, {100}, {100}));
    post(100);
    frame();
    EXPECT_EQ(take(), (Calls{"hideAdsBanner(1)", "showAdsBanner(1,2)"}));
}

TEST_F(AdsManager, SingletonStartsEmptyAndDoesNotListen) {
    ZoManagerAds* shared = ZoManagerAds::shareAds();
    EXPECT_EQ(shared, ZoManagerAds::shareAds());
    EXPECT_TRUE(shared->getSwitchAds().empty());
    shared->addSwitchAds(rule(kZoAdsBannerTop, 1, {100}));
    post(100);
    frame();
    EXPECT_TRUE(take().empty()) << "the singleton reacts only where a module registers it";
    // The singleton outlives this test, so a rule left in it would break the check for an empty
    // table when the test is repeated in the same process.
    shared->clearSwitchAds();
}

} // namespace
