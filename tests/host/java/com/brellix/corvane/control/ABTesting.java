package com.brellix.corvane.control;

import com.brellix.corvane.testing.Recorder;

/** Test double of the host's A/B testing. */
public final class ABTesting {
    private ABTesting() {}
    public static void syncFile(String first, String second, long callback, long userData) {
        Recorder.enter(first, second, callback, userData);
    }
    public static void syncString(String first, String second, long callback, long userData) {
        Recorder.enter(first, second, callback, userData);
    }

    public static native void onResultCallback(long callback, long userData, String result);
}
