package com.brellix.corvane.testing;

/** Loads a native library through Java, so that its load entry runs and its entry points bind. */
public final class Loader {
    private Loader() {}
    public static void load(String path) {
        java.lang.System.load(path);
    }
}
