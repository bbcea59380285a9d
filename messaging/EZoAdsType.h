// EZoAdsType: what an ads rule shows: an interstitial of a kind, or a banner at a position.
// Depends on: nothing.
#pragma once

enum EZoAdsType : int {
    kZoAdsInterstitialDefault = 0,  // the host's flag tells whether the message had a second argument
    kZoAdsInterstitialGameOver = 1,
    kZoAdsInterstitialLevelUp = 2,
    kZoAdsBannerTopLeft = 3,        // banners 3 to 8: position type - 2
    kZoAdsBannerTop = 4,
    kZoAdsBannerTopRight = 5,
    kZoAdsBannerBottomLeft = 6,
    kZoAdsBannerBottom = 7,
    kZoAdsBannerBottomRight = 8,
    kZoAdsInterstitialMedium = 9,
};
