package com.brellix.corvane.control;

import com.brellix.corvane.desktop.Host;

/**
 * A/B testing on the desktop: no service. Each request is logged and answered on the engine
 * thread with an empty result, so a caller waiting for it goes on with its defaults.
 */
public final class ABTesting {
    private ABTesting() {}

    public static void syncFile(String first, String second, long callback, long userData) {
        Host.log("ABTesting.syncFile %s %s: no service on the desktop; answered empty", first, second);
        Host.onEngineThread(() -> onResultCallback(callback, userData, ""));
    }

    public static void syncString(String first, String second, long callback, long userData) {
        Host.log("ABTesting.syncString %s %s: no service on the desktop; answered empty", first, second);
        Host.onEngineThread(() -> onResultCallback(callback, userData, ""));
    }

    public static native void onResultCallback(long callback, long userData, String result);
}
