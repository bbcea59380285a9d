package com.brellix.corvane.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The answers of the home screen's "more" button and the game's RATE button on the desktop:
 * the About box (the resources' about.txt with the version and the saved-data folder filled
 * in) and a thank-you that names where to send feedback when the deployment gives a place.
 */
public final class About {
    private About() {}

    static final String TEXT_FILE = "about.txt";

    /** Opens the About box; without a display it is only logged. */
    public static void show() {
        String text = text();
        if (!Dialogs.available()) {
            Host.log("About: no display; not shown");
            return;
        }
        Host.log("About box shown");
        Dialogs.inform("About Numbrook", text, () -> Host.log("About box closed"));
    }

    /** Thanks the player for rating. */
    public static void thank() {
        String place = feedbackPlace();
        String text = "Thank you for playing Numbrook!";
        if (!place.isEmpty()) text += "\n\nTell us what you think: " + place;
        Host.log("rating: the player is thanked (feedback place: %s)", place.isEmpty() ? "none" : place);
        if (!Dialogs.available()) return;
        Dialogs.inform("Numbrook", text, () -> {});
    }

    /** The About text with its fields filled in; a short one (and a log line) without the file. */
    static String text() {
        String template = null;
        Path file = Dialogs.findResource(TEXT_FILE);
        if (file != null) {
            try {
                template = new String(Files.readAllBytes(file), StandardCharsets.UTF_8).strip();
            } catch (IOException e) {
                Host.warn("cannot read %s: %s", file, e);
            }
        } else {
            Host.warn("no %s among the resources", TEXT_FILE);
        }
        if (template == null) template = "Numbrook {version}\n\nSaved data\n{saved-data}";
        return template.replace("{version}", BuildInfo.VERSION)
                       .replace("{saved-data}", Host.writableFolder().toString());
    }

    /** NB_FEEDBACK_PLACE of the environment, else the build's; empty: none. */
    static String feedbackPlace() {
        String place = java.lang.System.getenv("NB_FEEDBACK_PLACE");
        if (place == null || place.isBlank()) place = BuildInfo.FEEDBACK_PLACE;
        return place == null ? "" : place.strip();
    }
}
