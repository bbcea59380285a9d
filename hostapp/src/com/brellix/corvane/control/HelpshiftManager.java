package com.brellix.corvane.control;

import com.brellix.corvane.desktop.Host;

/** Customer support on the desktop: no service; requests are logged and nothing is waiting. */
public final class HelpshiftManager {
    private HelpshiftManager() {}

    public static int getNotificationCount() {
        return 0;
    }

    public static void showFAQ() {
        Host.log("HelpshiftManager.showFAQ: no support service on the desktop");
    }

    public static void reportIssue() {
        Host.log("HelpshiftManager.reportIssue: no support service on the desktop");
    }
}
