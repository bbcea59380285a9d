// SZoSwitchAds: one rule of the ads manager: what to show, from which provider, on which
// messages, and when to hide it again.
// Depends on: messaging/EZoAdsType.h, messaging/SZoMessageInfo.h.
#pragma once

#include "messaging/EZoAdsType.h"
#include "messaging/SZoMessageInfo.h"

#include <functional>
#include <vector>

struct SZoSwitchAds {
    // Answers for (message, show); false vetoes the action. Empty allows it.
    using Filter = std::function<bool(SZoMessageInfo& message, bool show)>;

    EZoAdsType type = kZoAdsInterstitialDefault;
    int provider = 0; // the host's ad provider code
    Filter filter;
    std::vector<int> showMessages;
    std::vector<int> hideMessages;
};
