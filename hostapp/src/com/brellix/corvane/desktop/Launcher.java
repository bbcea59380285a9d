package com.brellix.corvane.desktop;

import com.brellix.corvane.System;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The desktop host's start: checks for a display, loads libnumbrook.so and runs the game on
 * this (the JVM's main) thread with the command line's options. While the game runs the
 * engine reports the application's lifecycle here, and the host reports it to the library's
 * entry points as a phone's host does.
 */
public final class Launcher {
    private Launcher() {}

    /** How long a signal's shutdown waits for the run to end (and save) before the JVM exits. */
    private static final long QUIT_WAIT_MS = 3000;
    /**
     * How long after the launch the host's windows get the game's class (Host.nameToolkit),
     * which starts AWT's toolkit.
     */
    private static final long TOOLKIT_DELAY_MS = 500;

    private static final Object runLock = new Object();
    private static boolean running; // Engine.run has been entered and has not returned; under runLock
    private static final CountDownLatch runEnded = new CountDownLatch(1);

    public static void main(String[] args) {
        boolean headless = false;
        for (String arg : args) headless |= arg.equals("--headless");
        // Read in every run, so the class-data archive (made by a headless run) holds the
        // classes of the environment's reading too.
        String display = java.lang.System.getenv("DISPLAY");
        if (headless) {
            java.lang.System.setProperty("java.awt.headless", "true");
        } else if (isEmpty(display)) {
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
        // NOTE: the JVM owns SIGINT, SIGTERM and SIGHUP: it runs its shutdown hooks and exits,
        // while the engine's loop would never see a quit. The hook ends the run the way closing
        // the window does, so the game is saved before the JVM exits.
        Runtime.getRuntime().addShutdownHook(new Thread(Launcher::quitOnShutdown, "numbrook-quit-at-shutdown"));
        synchronized (runLock) {
            running = true;
        }
        int code = 1;
        try {
            code = Engine.run(args);
        } finally {
            synchronized (runLock) {
                running = false;
            }
            onDestroy();
            runEnded.countDown();
        }
        // NOTE: not System.exit: the JVM's own exit waits up to 300 ms for threads that sit in
        // native code (AWT's toolkit thread once a dialog was shown), and longer for a busy
        // compiler thread. Everything is saved and closed by now, so the process ends at once.
        java.lang.System.out.flush();
        java.lang.System.err.flush();
        // The build makes the host's class-data archive in the JVM's own exit
        // (hostapp/MakeClassArchive.cmake), so that run ends through it.
        if (Boolean.getBoolean("numbrook.exitThroughJvm")) java.lang.System.exit(code);
        Engine.exitProcess(code);
    }

    /**
     * The shutdown hook. After a normal end the run is over and this returns at once; after a
     * signal it asks the engine to quit (its thread saves on the way out) and waits, bounded,
     * for the run to end on the main thread.
     */
    private static void quitOnShutdown() {
        synchronized (runLock) {
            if (!running) return;
            // Under the lock: the run cannot end (and the engine go away) while this is asked.
            Engine.requestQuit();
        }
        // While the JVM shuts down its own handlers would only wait for this hook: a second
        // signal now ends the process at once.
        Engine.restoreDefaultSignals();
        try {
            if (!runEnded.await(QUIT_WAIT_MS, TimeUnit.MILLISECONDS))
                java.lang.System.err.println("numbrook: the game did not end within " + QUIT_WAIT_MS
                        + " ms of the shutdown; exiting without waiting for it");
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static boolean isEmpty(String s) {
        return s == null || s.isEmpty();
    }

    // --- the application's lifecycle, called by the engine on its thread ---------------------

    /** The game has launched (its writable folder is known). */
    static void onCreate() {
        // Off the engine thread, which draws the first frame meanwhile: the notifications'
        // classes and file, and later AWT's toolkit.
        Thread start = new Thread(() -> {
            Notifications.start();
            try {
                Thread.sleep(TOOLKIT_DELAY_MS);
            } catch (InterruptedException e) {
                return;
            }
            Host.nameToolkit();
        }, "numbrook-toolkit");
        start.setDaemon(true);
        start.start();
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
