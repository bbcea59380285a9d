package com.brellix.corvane.control;

import com.brellix.corvane.desktop.Host;

/**
 * Advertising on the desktop: there is no ad network, so every request is recorded in the
 * host's log. An interstitial reports at once that it was dismissed, so the game goes on as
 * after an advert on a phone. No video and no offer wall are ever available.
 */
public final class AdManager {
    private static final AdManager instance = new AdManager();
    private volatile boolean interstitialsEnabled = true;

    private AdManager() {}

    public static AdManager getInstance() {
        return instance;
    }

    public void showBannerAd(String provider, String position) {
        Host.log("AdManager.showBannerAd provider=%s position=%s: no banner on the desktop", provider, position);
    }

    public void hideBannerAd(String provider) {
        Host.log("AdManager.hideBannerAd provider=%s", provider);
    }

    public void showInterstitial(String provider, String kind, boolean flag) {
        Host.log("AdManager.showInterstitial provider=%s kind=%s flag=%b%s: reported dismissed", provider, kind,
                 flag, interstitialsEnabled ? "" : " (interstitials disabled)");
        Host.onEngineThread(() -> onDidDismissInterstitial("desktop"));
    }

    public void enableInterstitialAd() {
        interstitialsEnabled = true;
        Host.log("AdManager.enableInterstitialAd");
    }

    public void disableInterstitialAd() {
        interstitialsEnabled = false;
        Host.log("AdManager.disableInterstitialAd");
    }

    public void fetchVideo() {
        Host.log("AdManager.fetchVideo: no video on the desktop");
    }

    public void showVideo() {
        Host.log("AdManager.showVideo: no video on the desktop");
    }

    public boolean isOfferWallAvailable() {
        Host.log("AdManager.isOfferWallAvailable: no");
        return false;
    }

    public void showOfferWall() {
        Host.log("AdManager.showOfferWall: no offer wall on the desktop");
    }

    public static native void onDidDismissInterstitial(String text);
    public static native void onDidFailToLoadInterstitial(String text);
    public static native void onVideoIsAvailable();
}
