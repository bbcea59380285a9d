package com.brellix.corvane.desktop;

import com.brellix.corvane.System;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.SystemTray;
import java.awt.TrayIcon;
import java.awt.image.BufferedImage;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Timer;
import java.util.TimerTask;

/**
 * Local notifications on the desktop. They are kept in "notifications.txt" in the writable
 * folder (one "id fireTime repeatType message" line each), so a reminder scheduled as the game
 * closes is still there when it starts again. One that falls due while the game runs is shown
 * through the system tray's message when the desktop has a tray (else the host's log), and
 * reported to the game as a local notification received while running.
 * Repeat type 3 repeats daily and 4 weekly; any other fires once.
 */
public final class Notifications {
    private Notifications() {}

    private static final String FILE = "notifications.txt";
    private static final long CHECK_MILLIS = 1000;

    private static final class Entry {
        final int id;
        long fireTime; // seconds since the epoch
        final int repeatType;
        final String message;

        Entry(int id, long fireTime, int repeatType, String message) {
            this.id = id;
            this.fireTime = fireTime;
            this.repeatType = repeatType;
            this.message = message;
        }
    }

    private static final Object lock = new Object();
    private static List<Entry> entries; // guarded by lock; null until loaded
    private static Timer timer;
    private static boolean stopped;     // guarded by lock; no start after the stop
    private static TrayIcon trayIcon;   // AWT event thread only

    /**
     * Starts the clock that shows due notifications (the game has started). Nothing once
     * stopped: the host starts it on a thread of its own, which may come after the run's end.
     */
    public static void start() {
        synchronized (lock) {
            if (timer != null || stopped) return;
            load();
            timer = new Timer("notifications", true);
            timer.schedule(new TimerTask() {
                @Override
                public void run() {
                    fireDue(java.lang.System.currentTimeMillis() / 1000);
                }
            }, CHECK_MILLIS, CHECK_MILLIS);
        }
    }

    public static void stop() {
        synchronized (lock) {
            stopped = true;
            if (timer != null) timer.cancel();
            timer = null;
        }
    }

    /** A notification with the same id is replaced. */
    public static void schedule(int id, String message, int fireTime, int repeatType) {
        synchronized (lock) {
            load();
            entries.removeIf(e -> e.id == id);
            entries.add(new Entry(id, fireTime, repeatType, message == null ? "" : message));
            save();
        }
        Host.log("notification %d scheduled for %d (repeat type %d)", id, fireTime, repeatType);
    }

    public static void cancel(int id) {
        boolean removed;
        synchronized (lock) {
            load();
            removed = entries.removeIf(e -> e.id == id);
            if (removed) save();
        }
        Host.log("notification %d %s", id, removed ? "cancelled" : "cancelled (none was scheduled)");
    }

    /** Shows and reports every notification due at `now`; repeating ones move on. */
    static void fireDue(long now) {
        List<Entry> due = new ArrayList<>();
        synchronized (lock) {
            load();
            for (Entry e : new ArrayList<>(entries)) {
                if (e.fireTime > now) continue;
                due.add(e);
                long period = period(e.repeatType);
                if (period == 0) {
                    entries.remove(e);
                } else {
                    while (e.fireTime <= now) e.fireTime += period;
                }
            }
            if (!due.isEmpty()) save();
        }
        for (Entry e : due) {
            show(e.message);
            Host.onEngineThread(() -> System.onReciveAlarmNotification(true, false));
        }
    }

    private static long period(int repeatType) {
        switch (repeatType) {
        case 3: return 86400;
        case 4: return 7 * 86400;
        default: return 0;
        }
    }

    // Called with lock held.
    private static void load() {
        if (entries != null) return;
        entries = new ArrayList<>();
        Path path = Host.file(FILE);
        for (String line : Host.readLines(path)) {
            String[] f = line.split(" ", 4);
            try {
                entries.add(new Entry(Integer.parseInt(f[0]), Long.parseLong(f[1]), Integer.parseInt(f[2]),
                                      f.length > 3 ? f[3] : ""));
            } catch (RuntimeException e) {
                Host.warn("%s: a malformed line skipped", path);
            }
        }
    }

    // Called with lock held.
    private static void save() {
        StringBuilder text = new StringBuilder();
        for (Entry e : entries) {
            // One line each: a line break in the message would start a new entry.
            String message = e.message.replace('\n', ' ').replace('\r', ' ');
            text.append(e.id).append(' ').append(e.fireTime).append(' ').append(e.repeatType).append(' ')
                .append(message).append('\n');
        }
        Host.writeAtomically(Host.file(FILE), text.toString());
    }

    private static void show(String message) {
        Host.log("notification: %s", message);
        if (!Dialogs.available()) return;
        java.awt.EventQueue.invokeLater(() -> {
            try {
                if (!SystemTray.isSupported()) return; // the log line above is all there is
                if (trayIcon == null) {
                    trayIcon = new TrayIcon(icon(), "Numbrook");
                    trayIcon.setImageAutoSize(true);
                    SystemTray.getSystemTray().add(trayIcon);
                }
                trayIcon.displayMessage("Numbrook", message, TrayIcon.MessageType.INFO);
            } catch (Exception e) {
                Host.warn("the notification could not be shown in the tray: %s", e);
            }
        });
    }

    private static BufferedImage icon() {
        BufferedImage image = new BufferedImage(16, 16, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = image.createGraphics();
        g.setColor(new Color(0xF5, 0x7A, 0x4E));
        g.fillRoundRect(1, 1, 14, 14, 5, 5);
        g.dispose();
        return image;
    }
}
