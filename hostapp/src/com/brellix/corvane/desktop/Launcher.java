package com.brellix.corvane.desktop;

import com.brellix.corvane.System;

/**
 * The desktop host's start: checks for a display, loads libnumbrook.so and runs the game on
 * this (the JVM's main) thread with the command line's options. While the game runs the
 * engine reports the application's lifecycle here, and the host reports it to the library's
 * entry points as a phone's host does.
 */
public final class Launcher {
    private Launcher() {}

    public static void main(String[] args) {
        boolean headless = false;
        for (String arg : args) headless |= arg.equals("--headless");
        if (headless) {
            java.lang.System.setProperty("java.awt.headless", "true");
        } else if (isEmpty(java.lang.System.getenv("DISPLAY"))) {
            java.lang.System.err.println("numbrook: no display to open the game's window on (DISPLAY is not set).");
            java.lang.System.err.println("numbrook: run it in a desktop session, or add --headless to run without a window.");
            java.lang.System.exit(1);
        }
        try {
            // Inside this package System is the host's class.
            java.lang.System.loadLibrary("numbrook");
        } catch (UnsatisfiedLinkError e) {
            java.lang.System.err.println("numbrook: cannot load the game library: " + e.getMessage());
            java.lang.System.exit(1);
        }
        int code = Engine.run(args);
        onDestroy();
        // NOTE: an exit, not a return: the AWT threads of a dialog shown once would keep the
        // JVM alive after the game has ended.
        java.lang.System.exit(code);
    }

    private static boolean isEmpty(String s) {
        return s == null || s.isEmpty();
    }

    // --- the application's lifecycle, called by the engine on its thread ---------------------

    /** The game has launched (its writable folder is known). */
    static void onCreate() {
        Notifications.start();
    }

    /** The window was minimised, lost the focus or is closing. */
    static void onPause() {
        System.onEnterBackground();
    }

    /** The window is back. */
    static void onResume() {
        System.onEnterForeground();
    }

    private static void onDestroy() {
        Notifications.stop();
    }
}
