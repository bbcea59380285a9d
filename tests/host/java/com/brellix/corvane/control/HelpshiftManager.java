package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** Test double of the host's customer support. */
public final class HelpshiftManager {
    private HelpshiftManager() {}
    public static int getNotificationCount() { Recorder.enter(); return Recorder.number("HelpshiftManager.getNotificationCount", 0); }
    public static void showFAQ() { Recorder.enter(); }
    public static void reportIssue() { Recorder.enter(); }
}
