package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** Test double of the host's analytics. */
public final class AnalysisManager {
    private AnalysisManager() {}
    public static void logEvent(String name, String key, String value) { Recorder.enter(name, key, value); }
}
