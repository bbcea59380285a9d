package com.brellix.corvane;

import com.brellix.corvane.testing.Recorder;

/** A host whose system class lacks every method but the application version. */
public final class System {
    private System() {}
    public static String getAppVersion() { Recorder.enter(); return Recorder.text("System.getAppVersion", "10.0.1.5"); }
}
