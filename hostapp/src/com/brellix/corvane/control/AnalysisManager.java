package com.brellix.corvane.control;

import com.brellix.corvane.desktop.Host;

/** Analytics on the desktop: no service; every event is recorded in the host's log. */
public final class AnalysisManager {
    private AnalysisManager() {}

    public static void logEvent(String name, String key, String value) {
        Host.log("AnalysisManager.logEvent %s: %s=%s", name, key, value);
    }
}
