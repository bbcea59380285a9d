package com.brellix.corvane.control;

import com.brellix.corvane.desktop.About;
import com.brellix.corvane.desktop.Host;

/**
 * Promotion on the desktop: no store and no news service. The "more" button opens the About
 * box; the rating page is a thank-you, with where to send feedback when the deployment names
 * a place. The news prompt is logged with the library's answer whether news may be shown.
 */
public final class PromotionManager {
    private static final PromotionManager instance = new PromotionManager();

    private PromotionManager() {}

    public static PromotionManager getInstance() {
        return instance;
    }

    public void showMoreApps() {
        About.show();
    }

    public void showNewsPrompt() {
        Host.log("PromotionManager.showNewsPrompt: news may be shown: %b; no news service on the desktop",
                 nativeShouldDisplayNews());
    }

    public void showRatingMessage() {
        About.thank();
    }

    public void navigateURL() {
        Host.log("PromotionManager.navigateURL: no link on the desktop");
    }

    public static native boolean nativeShouldDisplayNews();
}
