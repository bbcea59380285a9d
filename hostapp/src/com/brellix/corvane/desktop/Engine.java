package com.brellix.corvane.desktop;

/**
 * The native half of the desktop host (app/desktop/ in the library): the run entry and what
 * the host asks of the engine while it runs.
 */
final class Engine {
    private Engine() {}

    /** Runs the game on the calling thread until it ends; answers the process exit code. */
    static native int run(String[] args);

    /** Runs the task on the engine thread in a coming frame; callable from any thread. */
    static native void runOnEngineThread(Runnable task);

    /** Ends the run the way closing the window does: through the background, which saves. */
    static native void requestQuit();

    /**
     * SIGINT, SIGTERM and SIGHUP back to their default action (ending the process). For the
     * JVM's shutdown, whose own handlers would only wait for it to finish.
     */
    static native void restoreDefaultSignals();

    /**
     * Ends the process with the code at once, without the JVM's shutdown: for after the run has
     * ended, when nothing is left to save. The library's own files are flushed first.
     */
    static native void exitProcess(int code);

    /** The window: width and height in pixels, then in points. */
    static native float[] windowSize();

    /**
     * The game window's place and size on the screen in pixels: x, y, width, height. Exact
     * on the engine thread; elsewhere as last seen there. Width 0 when there is no window.
     */
    static native int[] windowBounds();

    /**
     * Makes the shown dialog the game window's own (transient for it) in the window manager's
     * eyes. False when that cannot be done (no X11 window, no AWT native interface).
     */
    static native boolean makeDialogOfGame(java.awt.Window dialog);

    /**
     * Sets the static String field awtAppClassName of AWT's toolkit class, which names the X11
     * class of the windows it makes from then on. False when the class has no such field.
     */
    static native boolean setToolkitClassName(Class<?> toolkitClass, String name);

    /** The writable folder, ending in "/". */
    static native String writablePath();

    /** One line in the platform log. */
    static native void log(int priority, String tag, String text);

    /**
     * A dialog of the host opened or closed. While one is open, the game window losing the
     * focus to it is not the application going to the background.
     */
    static native void dialogOpened();
    static native void dialogClosed();
}
