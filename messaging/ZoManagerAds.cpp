// ZoManagerAds: the rule walk and the host requests of each ad type.
// Depends on: messaging/ZoServiceHost.h.
#include "messaging/ZoManagerAds.h"

#include "messaging/ZoServiceHost.h"

namespace {
bool allows(const SZoSwitchAds& rule, SZoMessageInfo& info, bool show) {
    return !rule.filter || rule.filter(info, show);
}
} // namespace

ZoManagerAds* ZoManagerAds::shareAds() {
    static ZoManagerAds* const instance = new ZoManagerAds();
    return instance;
}

void ZoManagerAds::hide(const SZoSwitchAds& rule) {
    if (isBannerType(rule.type))
        ZoServiceHost::calls().hideAdsBanner(rule.provider);
    else
        ZoServiceHost::calls().closeAdsInterstitial();
}

void ZoManagerAds::requestInterstitial(const SZoSwitchAds& rule, const SZoMessageInfo& info) {
    const SZoServiceHostCalls& host = ZoServiceHost::calls();
    switch (rule.type) {
    case kZoAdsInterstitialDefault:
        host.showAdsInterstitial(0, rule.provider, info.param2 != nullptr);
        return;
    case kZoAdsInterstitialGameOver:
        host.showAdsInterstitial(1, rule.provider, false);
        return;
    case kZoAdsInterstitialLevelUp:
        host.showAdsInterstitial(2, rule.provider, false);
        return;
    case kZoAdsInterstitialMedium:
        host.showAdsInterstitial(3, rule.provider, false);
        return;
    default: // banners are shown by the caller; other types ask for nothing
        return;
    }
}

int ZoManagerAds::onZoMessageProcess(SZoMessageInfo& info) {
    // NOTE: a filter may add or remove rules; walk by index over the table as it is now.
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const SZoSwitchAds rule = m_rules[i];
        for (int id : rule.hideMessages) {
            if (id == info.messageId && allows(rule, info, false)) {
                hide(rule);
                break;
            }
        }
        for (int id : rule.showMessages) {
            if (id != info.messageId || !allows(rule, info, true)) continue;
            if (isBannerType(rule.type)) {
                ZoServiceHost::calls().showAdsBanner(rule.provider, rule.type - 2);
                continue;
            }
            // At most one interstitial per rule and message.
            requestInterstitial(rule, info);
            break;
        }
    }
    return 0;
}
