package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** A host whose promotion manager has its instance but no news prompt. */
public final class PromotionManager {
    private static final PromotionManager instance = new PromotionManager();
    private PromotionManager() {}
    public static PromotionManager getInstance() { Recorder.enter(); return instance; }
    public void showMoreApps() { Recorder.enter(); }
}
