package com.brellix.corvane.desktop;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.security.SecureRandom;
import java.util.Collections;
import java.util.List;

/** What the managed classes share: the engine thread, the host's log, the window, small files. */
public final class Host {
    private Host() {}

    private static final String TAG = "NumbrookHost";
    private static final int LOG_DEBUG = 3;
    private static final int LOG_WARN = 5;
    private static volatile boolean nativeLog = true;

    /** Runs the task on the engine thread in a coming frame. */
    public static void onEngineThread(Runnable task) {
        Engine.runOnEngineThread(task);
    }

    /** Ends the run through the engine's quit path (the background first, which saves). */
    public static void quit() {
        Engine.requestQuit();
    }

    /** One line in the host's log (the platform log of the library). */
    public static void log(String format, Object... args) {
        write(LOG_DEBUG, args.length == 0 ? format : String.format(format, args));
    }

    public static void warn(String format, Object... args) {
        write(LOG_WARN, args.length == 0 ? format : String.format(format, args));
    }

    private static void write(int priority, String text) {
        if (nativeLog) {
            try {
                Engine.log(priority, TAG, text);
                return;
            } catch (UnsatisfiedLinkError e) {
                nativeLog = false; // the library is not loaded (yet): stderr it is
            }
        }
        java.lang.System.err.println(TAG + ": " + text);
    }

    /** The window's width and height in pixels. */
    public static float[] windowPixels() {
        float[] size = Engine.windowSize();
        return new float[] {size[0], size[1]};
    }

    /** The window's width and height in points. */
    public static float[] windowPoints() {
        float[] size = Engine.windowSize();
        return new float[] {size[2], size[3]};
    }

    private static final String WINDOW_CLASS = "numbrook";
    private static boolean toolkitNamed; // under Host.class

    /**
     * Gives the host's own windows (its dialogs) the game window's X11 class "numbrook", name
     * and class alike, so a desktop groups them with the game and its menu entry. AWT takes the
     * class from the program's main class and offers no setting for it, so the library sets
     * the toolkit's field through JNI (an --add-opens of sun.awt.X11 instead would cost the
     * JVM's start its archived module graph). Starts the toolkit when it is not running yet.
     */
    public static synchronized void nameToolkit() {
        if (toolkitNamed || java.awt.GraphicsEnvironment.isHeadless()) return;
        toolkitNamed = true;
        try {
            java.awt.Toolkit toolkit = java.awt.Toolkit.getDefaultToolkit();
            if (!toolkit.getClass().getName().equals("sun.awt.X11.XToolkit")) return;
            if (!Engine.setToolkitClassName(toolkit.getClass(), WINDOW_CLASS))
                warn("the host's windows keep AWT's class name: the toolkit has no awtAppClassName");
        } catch (RuntimeException | LinkageError e) {
            warn("the host's windows keep AWT's class name: %s", e);
        }
    }

    /** The writable folder. */
    public static Path writableFolder() {
        return Paths.get(Engine.writablePath());
    }

    /** A file of the host in the writable folder. */
    public static Path file(String name) {
        return writableFolder().resolve(name);
    }

    /** The file's lines; none when it does not exist. Other failures are logged. */
    public static List<String> readLines(Path path) {
        try {
            return Files.readAllLines(path, StandardCharsets.UTF_8);
        } catch (NoSuchFileException e) {
            return Collections.emptyList();
        } catch (IOException | RuntimeException e) {
            warn("cannot read %s: %s", path, e);
            return Collections.emptyList();
        }
    }

    private static final SecureRandom random = new SecureRandom();
    private static final String LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

    /**
     * Replaces the file's contents as a whole: written beside it under a name of its own,
     * synced, and renamed over it, so a crash leaves the old file or the new one, never half
     * of one. The temporary file is created exclusively and no link is followed, so a link
     * planted beside the file cannot redirect the write. False (and a log line) when it could
     * not be written; the old file is then kept.
     */
    public static synchronized boolean writeAtomically(Path path, String text) {
        Path tmp = null;
        try {
            Path folder = path.toAbsolutePath().getParent();
            Files.createDirectories(folder);
            byte[] bytes = text.getBytes(StandardCharsets.UTF_8);
            for (int tries = 0; tmp == null; ++tries) {
                StringBuilder name = new StringBuilder(path.getFileName() + ".tmp-");
                for (int i = 0; i < 6; ++i) name.append(LETTERS.charAt(random.nextInt(LETTERS.length())));
                Path candidate = folder.resolve(name.toString());
                try (FileChannel out = FileChannel.open(candidate, StandardOpenOption.CREATE_NEW,
                        StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS)) {
                    tmp = candidate;
                    for (ByteBuffer buffer = ByteBuffer.wrap(bytes); buffer.hasRemaining();) out.write(buffer);
                    out.force(true);
                } catch (FileAlreadyExistsException e) {
                    if (tries >= 100) throw e;
                }
            }
            try {
                Files.move(tmp, path, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(tmp, path, StandardCopyOption.REPLACE_EXISTING);
            }
            syncFolder(folder);
            return true;
        } catch (IOException | RuntimeException e) {
            warn("cannot write %s: %s", path, e);
            try {
                if (tmp != null) Files.deleteIfExists(tmp);
            } catch (IOException ignored) {
                // a leftover temporary file is harmless
            }
            return false;
        }
    }

    /** Makes a rename in the folder durable; some file systems cannot, the file is in place anyway. */
    private static void syncFolder(Path folder) {
        try (FileChannel dir = FileChannel.open(folder, StandardOpenOption.READ)) {
            dir.force(true);
        } catch (IOException | RuntimeException ignored) {
            // nothing more to do
        }
    }
}
