package com.brellix.corvane.uicontrol;

import com.brellix.corvane.testing.Recorder;

/** Test double of the host's dialogs, indicator and notifications. */
public final class Interaction {
    private Interaction() {}

    public static void showMessage(String title, String message, String button1, String button2,
                                   String button3, int tag) {
        Recorder.enter(title, message, button1, button2, button3, tag);
    }
    public static void showActiveIndicator(boolean show, String text) { Recorder.enter(show, text); }
    public static void scheduleNotification(int id, String message, int fireTime, int repeatType) {
        Recorder.enter(id, message, fireTime, repeatType);
    }
    public static void cancelNotification(int id) { Recorder.enter(id); }

    public static native void onMessageBoxSelected(int button, int tag);
}
