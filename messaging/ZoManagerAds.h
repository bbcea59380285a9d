// ZoManagerAds: shows and hides ads when messages arrive, following a table of rules.
// It reacts only where a module registers it with the message dispatch.
// Depends on: messaging/ZoMessageDispatchListener.h, messaging/SZoSwitchAds.h,
// messaging/ZoServiceHost.h (its host calls).
#pragma once

#include "messaging/SZoSwitchAds.h"
#include "messaging/ZoMessageDispatchListener.h"

#include <vector>

class ZoManagerAds : public ZoMessageDispatchListener {
public:
    // The singleton, created with an empty table.
    static ZoManagerAds* shareAds();

    ZoManagerAds() = default;

    bool isBannerType(EZoAdsType type) const { return type >= kZoAdsBannerTopLeft && type <= kZoAdsBannerBottomRight; }

    // The rules are walked in the order they were added.
    void addSwitchAds(const SZoSwitchAds& rule) { m_rules.push_back(rule); }
    void clearSwitchAds() { m_rules.clear(); }
    const std::vector<SZoSwitchAds>& getSwitchAds() const { return m_rules; }

    // For every rule: the first matching hide id that its filter allows hides the banner
    // (or closes the interstitial); every matching show id that the filter allows shows
    // the banner, while an interstitial is asked for at most once per rule and message.
    int onZoMessageProcess(SZoMessageInfo& info) override;

private:
    void hide(const SZoSwitchAds& rule);
    void requestInterstitial(const SZoSwitchAds& rule, const SZoMessageInfo& info);

    std::vector<SZoSwitchAds> m_rules;
};
