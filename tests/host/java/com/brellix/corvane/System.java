package com.brellix.corvane;

import com.brellix.corvane.testing.Recorder;

/** Test double of the host's system class: records each call and answers what the test set. */
public final class System {
    private System() {}

    public static int getStoreType() { Recorder.enter(); return Recorder.number("System.getStoreType", 1); }
    public static String getExternalWritablePath() {
        Recorder.enter();
        return Recorder.text("System.getExternalWritablePath", "/tmp/numbrook-external");
    }
    public static String getAPKExpansionFiles(boolean flag) {
        Recorder.enter(flag);
        return Recorder.text("System.getAPKExpansionFiles", "main.1.obb");
    }
    public static String getPackageName() {
        Recorder.enter();
        return Recorder.text("System.getPackageName", "com.brellix.numbrook");
    }
    public static boolean isDeviceTablet() { Recorder.enter(); return Recorder.flag("System.isDeviceTablet", false); }
    public static String getProduct() { Recorder.enter(); return Recorder.text("System.getProduct", "desktop"); }
    public static boolean createDirectory(String path) {
        Recorder.enter(path);
        return Recorder.flag("System.createDirectory", true);
    }
    public static boolean deleteDirectory(String path) {
        Recorder.enter(path);
        return Recorder.flag("System.deleteDirectory", true);
    }
    public static String getDeviceID() { Recorder.enter(); return Recorder.text("System.getDeviceID", "device-1"); }
    public static String getApplicationName() {
        Recorder.enter();
        return Recorder.text("System.getApplicationName", "Numbrook");
    }
    public static boolean isOrientedPortrait() {
        Recorder.enter();
        return Recorder.flag("System.isOrientedPortrait", true);
    }
    public static float[] getScreenSize() { Recorder.enter(); return Recorder.floats("System.getScreenSize", "360,640"); }
    public static boolean isInternetAvailable() {
        Recorder.enter();
        return Recorder.flag("System.isInternetAvailable", true);
    }
    public static void checkInternetAvailable() { Recorder.enter(); }
    public static void asynExecute(long work, long workData, long done, long doneData) {
        Recorder.enter(work, workData, done, doneData);
    }
    public static void executeInMainThread(long fn, long data) { Recorder.enter(fn, data); }
    public static void showExitMessage() { Recorder.enter(); }
    public static String getAppVersion() { Recorder.enter(); return Recorder.text("System.getAppVersion", "1.2.3"); }
    public static String getOSVersion() { Recorder.enter(); return Recorder.text("System.getOSVersion", "6.1.0"); }

    // Entry points into the library.
    public static native void onAsynExeCallback(long fn, long data);
    public static native void onEnterBackground();
    public static native void onEnterForeground();
    public static native void onInternetStateChange(boolean connected);
    public static native void onReciveAlarmNotification(boolean local, boolean newLaunch);
}
