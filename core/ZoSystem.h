// ZoSystem: the framework's process-wide services as static operations: the framework
// start-up, deferred calls on the engine's frame clock, work on host threads with the
// completion back on the engine thread, the debug log, the screen and resource size classes
// that pick the image folders, and the version and device queries that ask the host.
// Depends on: core/ZoString.h, core/SZoVersion.h; the engine's Director, scheduler and
// settings store and log; platform/ZoOSInterface.h (the host calls).
//
// NOTE: the size classes are detected once per process, from the window as it is at the
// first call; call them after the screen has been adapted.
// NOTE: delayExecute and the completions run on the engine thread; the functions given to
// asynExecute run on a host thread and must not touch the engine, the dispatch or a shared
// ZoString.
#pragma once

#include "core/SZoVersion.h"
#include "core/ZoString.h"

#include <functional>

enum EZoScreenSizeType : int {
    kZoScreenSizeUnknown = 0, // "the current class" where a class is asked for
    kZoScreenSizeLarge = 1,
    kZoScreenSizeMedium = 2,
    kZoScreenSizeSmall = 3,
};

class ZoSystem {
public:
    // Start-up steps that live in rooms above the core register here (from a static
    // initialiser of their own); initFramework runs them at their place in its order.
    enum EStartupStep : int {
        kStartupHostCallbacks = 0, // registers every host callback (runs first)
        kStartupSingletons = 1,    // creates the framework's manager singletons (runs last)
    };
    using StartupHook = void (*)();
    // At most kMaxStartupHooks per step; a further one is refused with a log line.
    static constexpr int kMaxStartupHooks = 8;
    static bool addStartupHook(EStartupStep step, StartupHook hook);

    // Called once from the library's load entry with the Java virtual machine: registers the
    // host callbacks, initialises the host interface, clears global state 3, then creates
    // the framework's singletons.
    static void initFramework(void* javaVM);

    // Runs fn once on the engine thread after `seconds` (0: the next scheduler update, never
    // during the call). From another thread the call is handed to the engine thread first.
    static void delayExecute(float seconds, const std::function<void()>& fn);
    // Runs work on a host thread.
    static void asynExecute(const std::function<void()>& work);
    // Runs work on a host thread, then done on the engine thread; the flag has no effect.
    static void asynExecute(const std::function<void()>& work, const std::function<void()>& done, bool flag);
    // Runs fn on the engine thread; the flag goes to the host, which ignores it.
    static void executeInMainThread(const std::function<void()>& fn, bool flag);

    // One debug line "<time> DiVav: <text>" under the tag "DiVav debug"; the text is cut
    // at 1024 characters. A null or empty format writes nothing. Any thread.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Class of the window (pixels = points x content scale, squared), detected once.
    static EZoScreenSizeType getScreenSizeType();
    // Class of the images to load: the screen class, moved to a class the game ships.
    static EZoScreenSizeType getResourceSizeType(bool useCache);
    // Bits of the shipped classes: 2 large, 4 medium, 8 small (all three by default).
    static int getSupportResourceSizeType();
    // Posts message 63 when the set changes. `mode` (a re-adaptation request) has no effect.
    static void setSupportResourceSizeType(int flags, int mode);
    // "images-large", "images-medium" or "images-small"; kZoScreenSizeUnknown means the
    // current resource class.
    static ZoString getResolutionResourceFolder(EZoScreenSizeType type);

    // Screen re-adaptation by the framework is not used: no effect, the value unchanged, 0.
    static void adapterScreenResolution(bool flag);
    static float adapterValue(float value);
    static float getAdapterRatio();

    // --- queries answered by the host ----------------------------------------------------
    // Asked once and kept; an answer of 0 is asked again next time.
    static int getDeviceType();
    static int getStoreType();
    static SZoVersion getAppVersion();
    static SZoVersion getOSVersion();
    // The host's texts, at most 128 characters; "" when the host has no answer.
    static ZoString getProductName();
    static ZoString getDeviceID();
    static bool isInternetAvailable(bool showMessage);
    static void checkInternetAvailable();
    static void navigateUserReview();
    static bool isHeadphonePluggIn();

    // Keeps a downloaded file out of the platform's remote backup: nothing to do here.
    static void disableBackupToRemote(const ZoString& path);

    // The version of the previous run, from "zoPreviousAppVersion" in the settings store
    // ("major.minor.patch"; 0.0.0 when missing or malformed). The first call of a run reads
    // it and stores the current version in its place.
    static SZoVersion getPreviousAppVersion();

private:
    static int _nDeviceType;
    static int _nScreenSizeType;
    static int _nResourceSizeType;
    static int _nSupportResourceSize;
};
