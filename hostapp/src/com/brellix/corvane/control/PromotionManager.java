package com.brellix.corvane.control;

import com.brellix.corvane.desktop.Host;

/**
 * Promotion on the desktop: no store, no news service and no link to open, so every request
 * is recorded in the host's log (the news prompt with the library's answer whether news may
 * be shown).
 */
public final class PromotionManager {
    private static final PromotionManager instance = new PromotionManager();

    private PromotionManager() {}

    public static PromotionManager getInstance() {
        return instance;
    }

    public void showMoreApps() {
        Host.log("PromotionManager.showMoreApps: no store on the desktop");
    }

    public void showNewsPrompt() {
        Host.log("PromotionManager.showNewsPrompt: news may be shown: %b; no news service on the desktop",
                 nativeShouldDisplayNews());
    }

    public void showRatingMessage() {
        Host.log("PromotionManager.showRatingMessage: no store page to rate on the desktop");
    }

    public void navigateURL() {
        Host.log("PromotionManager.navigateURL: no link on the desktop");
    }

    public static native boolean nativeShouldDisplayNews();
}
