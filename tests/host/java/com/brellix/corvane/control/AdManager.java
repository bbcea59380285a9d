package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** Test double of the host's ad manager (reached through getInstance). */
public final class AdManager {
    private static final AdManager instance = new AdManager();
    private AdManager() {}

    public static AdManager getInstance() {
        Recorder.enter();
        return Recorder.flag("AdManager.getInstance", true) ? instance : null;
    }
    public void showBannerAd(String provider, String position) { Recorder.enter(provider, position); }
    public void hideBannerAd(String provider) { Recorder.enter(provider); }
    public void showInterstitial(String provider, String kind, boolean flag) { Recorder.enter(provider, kind, flag); }
    public void enableInterstitialAd() { Recorder.enter(); }
    public void disableInterstitialAd() { Recorder.enter(); }
    public void fetchVideo() { Recorder.enter(); }
    public void showVideo() { Recorder.enter(); }
    public boolean isOfferWallAvailable() { Recorder.enter(); return Recorder.flag("AdManager.isOfferWallAvailable", true); }
    public void showOfferWall() { Recorder.enter(); }

    public static native void onDidDismissInterstitial(String text);
    public static native void onDidFailToLoadInterstitial(String text);
    public static native void onVideoIsAvailable();
}
