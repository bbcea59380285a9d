package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** Test double of the host's promotion manager (reached through getInstance). */
public final class PromotionManager {
    private static final PromotionManager instance = new PromotionManager();
    private PromotionManager() {}

    public static PromotionManager getInstance() {
        Recorder.enter();
        return Recorder.flag("PromotionManager.getInstance", true) ? instance : null;
    }
    public void showMoreApps() { Recorder.enter(); }
    public void showNewsPrompt() { Recorder.enter(); }
    public void showRatingMessage() { Recorder.enter(); }
    public void navigateURL() { Recorder.enter(); }

    public static native boolean nativeShouldDisplayNews();
}
