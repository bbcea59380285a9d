package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** A host whose ad manager has no getInstance. */
public final class AdManager {
    private AdManager() {}
    public void showBannerAd(String provider, String position) { Recorder.enter(provider, position); }
    public void fetchVideo() { Recorder.enter(); }
}
