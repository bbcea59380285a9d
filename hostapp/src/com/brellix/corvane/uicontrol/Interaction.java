package com.brellix.corvane.uicontrol;

import com.brellix.corvane.desktop.Dialogs;
import com.brellix.corvane.desktop.Host;
import com.brellix.corvane.desktop.Notifications;

/** The host's dialogs, busy indicator and local notifications on the desktop. */
public final class Interaction {
    private Interaction() {}

    /**
     * A Swing dialog with the title, the message and the buttons that are not empty. The
     * chosen button's index (0 for button1) and the tag reach the library on the engine
     * thread. Without a display nothing can be shown or answered: the box is only logged.
     */
    public static void showMessage(String title, String message, String button1, String button2,
                                   String button3, int tag) {
        if (!Dialogs.available()) {
            Host.log("Interaction.showMessage(tag %d): no display; not shown: %s", tag, message);
            return;
        }
        Dialogs.choose(title == null || title.isEmpty() ? "Numbrook" : title, message,
                       new String[] {button1, button2, button3},
                       button -> Host.onEngineThread(() -> onMessageBoxSelected(button, tag)));
    }

    public static void showActiveIndicator(boolean show, String text) {
        if (!Dialogs.available()) {
            Host.log("Interaction.showActiveIndicator(%b, %s): no display", show, text);
            return;
        }
        Dialogs.indicator(show, text);
    }

    public static void scheduleNotification(int id, String message, int fireTime, int repeatType) {
        Notifications.schedule(id, message, fireTime, repeatType);
    }

    public static void cancelNotification(int id) {
        Notifications.cancel(id);
    }

    public static native void onMessageBoxSelected(int button, int tag);
}
