package com.brellix.corvane;

import com.brellix.corvane.desktop.Dialogs;
import com.brellix.corvane.desktop.Host;
import com.brellix.corvane.desktop.BuildInfo;
import java.io.IOException;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.nio.file.FileVisitResult;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.SimpleFileVisitor;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Enumeration;
import java.util.List;
import java.util.UUID;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * The host's system services on the desktop: store, device, paths, connectivity, threads, the
 * exit prompt and versions; and the library's entry points for the host's events.
 * NOTE: in this package System is this class; the JVM's is written java.lang.System.
 */
public final class System {
    private System() {}

    private static final String DEVICE_ID_FILE = "device-id";
    // Work handed off by the library: daemon threads, so a run that ends is not held up.
    private static final ExecutorService workers = Executors.newCachedThreadPool(task -> {
        Thread thread = new Thread(task, "numbrook-worker");
        thread.setDaemon(true);
        return thread;
    });
    private static final Object deviceIdLock = new Object();

    /** No store on a desktop: 0, which is none of the stores the library tells apart. */
    public static int getStoreType() {
        return 0;
    }

    /** The desktop has one writable folder; the external one is the same. */
    public static String getExternalWritablePath() {
        return Host.writableFolder().toString();
    }

    /** No expansion files on a desktop. */
    public static String getAPKExpansionFiles(boolean main) {
        Host.log("System.getAPKExpansionFiles(%b): none on the desktop", main);
        return "";
    }

    public static String getPackageName() {
        return "com.brellix.numbrook";
    }

    /** A tablet is a window whose shorter side is at least 600 points, as phones count it. */
    public static boolean isDeviceTablet() {
        float[] points = Host.windowPoints();
        return Math.min(points[0], points[1]) >= 600;
    }

    /** The operating system and the processor, e.g. "linux_amd64". */
    public static String getProduct() {
        String os = java.lang.System.getProperty("os.name", "desktop").toLowerCase().replace(' ', '_');
        return os + "_" + java.lang.System.getProperty("os.arch", "");
    }

    public static boolean createDirectory(String path) {
        if (path == null || path.isEmpty()) return false;
        try {
            Files.createDirectories(Paths.get(path));
            return true;
        } catch (IOException | RuntimeException e) {
            Host.warn("System.createDirectory(%s): %s", path, e);
            return false;
        }
    }

    /** Deletes the folder with everything in it; links are removed, never followed. */
    public static boolean deleteDirectory(String path) {
        if (path == null || path.isEmpty()) return false;
        Path dir = Paths.get(path).toAbsolutePath().normalize();
        if (dir.getParent() == null) {
            Host.warn("System.deleteDirectory(%s): refusing to delete a file system's root", path);
            return false;
        }
        try {
            Files.walkFileTree(dir, new SimpleFileVisitor<Path>() {
                @Override
                public FileVisitResult visitFile(Path file, BasicFileAttributes attrs) throws IOException {
                    Files.delete(file);
                    return FileVisitResult.CONTINUE;
                }

                @Override
                public FileVisitResult postVisitDirectory(Path d, IOException failure) throws IOException {
                    if (failure != null) throw failure;
                    Files.delete(d);
                    return FileVisitResult.CONTINUE;
                }
            });
            return true;
        } catch (NoSuchFileException e) {
            return true; // nothing to delete
        } catch (IOException | RuntimeException e) {
            Host.warn("System.deleteDirectory(%s): %s", path, e);
            return false;
        }
    }

    /** A random id made on the first call and kept in "device-id" in the writable folder. */
    public static String getDeviceID() {
        synchronized (deviceIdLock) {
            Path file = Host.file(DEVICE_ID_FILE);
            List<String> lines = Host.readLines(file);
            if (!lines.isEmpty()) {
                String id = lines.get(0).trim();
                try {
                    UUID.fromString(id);
                    return id;
                } catch (IllegalArgumentException e) {
                    Host.warn("%s holds no id; a new one is made", file);
                }
            }
            String id = UUID.randomUUID().toString();
            // Not kept means a new id next time; the game still gets one now.
            Host.writeAtomically(file, id + "\n");
            return id;
        }
    }

    public static String getApplicationName() {
        return "Numbrook";
    }

    public static boolean isOrientedPortrait() {
        float[] pixels = Host.windowPixels();
        return pixels[1] >= pixels[0];
    }

    /** The window in pixels, shorter side first, as a phone reports its screen upright. */
    public static float[] getScreenSize() {
        float[] pixels = Host.windowPixels();
        return new float[] {Math.min(pixels[0], pixels[1]), Math.max(pixels[0], pixels[1])};
    }

    /** Connected means some network interface other than the loopback is up. */
    public static boolean isInternetAvailable() {
        try {
            Enumeration<NetworkInterface> all = NetworkInterface.getNetworkInterfaces();
            while (all != null && all.hasMoreElements()) {
                NetworkInterface ni = all.nextElement();
                if (ni.isUp() && !ni.isLoopback()) return true;
            }
        } catch (SocketException e) {
            Host.warn("System.isInternetAvailable: %s", e);
        }
        return false;
    }

    /** Asks on a worker thread and reports the state on the engine thread. */
    public static void checkInternetAvailable() {
        workers.execute(() -> {
            boolean connected = isInternetAvailable();
            Host.onEngineThread(() -> onInternetStateChange(connected));
        });
    }

    /** The work on a worker thread, then the completion on the same thread. */
    public static void asynExecute(long work, long workData, long done, long doneData) {
        workers.execute(() -> {
            onAsynExeCallback(work, workData);
            onAsynExeCallback(done, doneData);
        });
    }

    /** Delivered on the engine thread, the desktop's main thread of the game. */
    public static void executeInMainThread(long fn, long data) {
        Host.onEngineThread(() -> onAsynExeCallback(fn, data));
    }

    /** Asks whether to leave; leaving goes through the engine's quit path, which saves. */
    public static void showExitMessage() {
        if (!Dialogs.available()) {
            Host.log("System.showExitMessage: no display to ask on; the game goes on");
            return;
        }
        Host.log("exit prompt shown");
        // Enter leaves (the first button), Escape stays.
        Dialogs.choose("Numbrook", "Leave Numbrook?", new String[] {"Leave", "Stay"}, 1, index -> {
            Host.log("exit prompt answered: %s", index == 0 ? "leave" : "stay");
            if (index == 0) Host.quit();
        });
    }

    public static String getAppVersion() {
        return BuildInfo.VERSION;
    }

    public static String getOSVersion() {
        return java.lang.System.getProperty("os.version", "");
    }

    // --- entry points into the library --------------------------------------------------------
    public static native void onAsynExeCallback(long fn, long data);
    public static native void onEnterBackground();
    public static native void onEnterForeground();
    public static native void onInternetStateChange(boolean connected);
    public static native void onReciveAlarmNotification(boolean local, boolean newLaunch);
}
