// The native methods of the Java desktop host's engine bridge
// (com.brellix.corvane.desktop.Engine), the desktop host's native half at the top of the tree: the run entry, the engine thread's queue, the quit
// path, the signals at the JVM's shutdown, the window and its place, AWT's window class, the writable
// folder, the log, the count of the host's dialogs, and the display started ahead for the start program.
// Depends on: jni.h, the generated header of hostapp/, engine Director, FileUtils, Surface,
// runApplication, JniHelper; demo/DemoCommandLine.h; the game's KoAppDelegate (the default
// application); host/ZrJniHelper.h, ZoPlatformLog.h;
// ZoDesktopApplication.
//
// NOTE: the run entry is called on the JVM's main thread, which becomes the engine thread.
// No exception crosses into the JVM.
#include "com_brellix_corvane_desktop_Engine.h"

#include "demo/DemoCommandLine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/JniHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/sdl/PreparedDisplay.h"
#include "engine/sdl/RunApplication.h"
#include "engine/sdl/Surface.h"
#include "game/screens/KoAppDelegate.h"
#include "game/screens/KoGameCommandLine.h"
#include "platform/ZoPlatformLog.h"
#include "host/ZrJniHelper.h"
#include "app/desktop/ZoDesktopApplication.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <jawt.h>
#include <jawt_md.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kTag = "ZoDesktopHost";

// The window as last seen on the engine thread: pixels, then points. Other threads get these.
std::atomic<float> g_window[4] = {{360}, {640}, {360}, {640}};
// The window's place on the screen and its size in screen pixels; zero size: none known.
std::atomic<int> g_bounds[4] = {{0}, {0}, {0}, {0}};
// The game window's X11 window, 0 when it has none (another video driver).
std::atomic<unsigned long> g_xWindow{0};

// Xlib and AWT's native interface, found in the process: the JVM has loaded both by the time a
// dialog is shown (Dialogs loads "jawt"); the library itself links neither.
struct X11Calls {
    using GetAWT = jboolean(JNICALL*)(JNIEnv*, JAWT*);
    GetAWT getAWT = nullptr;
    Status (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    int (*setTransientFor)(Display*, Window, Window) = nullptr;
    int (*free)(void*) = nullptr;
    // A sync, not a flush: the hint must be in place before the dialog is said to be the game's.
    int (*sync)(Display*, Bool) = nullptr;
    Status (*getClassHint)(Display*, Window, XClassHint*) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    bool ok() const {
        return getAWT && queryTree && setTransientFor && free && sync && getClassHint && setErrorHandler;
    }
};

const X11Calls& x11Calls() {
    static const X11Calls calls = [] {
        X11Calls c;
        void* jawt = dlopen("libjawt.so", RTLD_NOW | RTLD_NOLOAD);
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!jawt || !x11) return c;
        c.getAWT = reinterpret_cast<X11Calls::GetAWT>(dlsym(jawt, "JAWT_GetAWT"));
        c.queryTree = reinterpret_cast<decltype(c.queryTree)>(dlsym(x11, "XQueryTree"));
        c.setTransientFor = reinterpret_cast<decltype(c.setTransientFor)>(dlsym(x11, "XSetTransientForHint"));
        c.free = reinterpret_cast<decltype(c.free)>(dlsym(x11, "XFree"));
        c.sync = reinterpret_cast<decltype(c.sync)>(dlsym(x11, "XSync"));
        c.getClassHint = reinterpret_cast<decltype(c.getClassHint)>(dlsym(x11, "XGetClassHint"));
        c.setErrorHandler = reinterpret_cast<decltype(c.setErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
        return c;
    }();
    return calls;
}

// The application's top-level window that holds `w`: the nearest one upwards with a class
// (AWT's drawing window sits inside it, the window manager's frame around it).
// A window that went away meanwhile (the dialog closed, the game's window made again) must
// not end the process through Xlib's default handler: the hint is then simply not set.
bool g_xErrorSeen = false; // under AWT's lock only

int ignoreXError(Display*, XErrorEvent*) {
    g_xErrorSeen = true;
    return 0;
}

Window clientOf(const X11Calls& x, Display* display, Window w) {
    for (int depth = 0; depth < 16 && w != 0; ++depth) {
        XClassHint hint{nullptr, nullptr};
        if (x.getClassHint(display, w, &hint)) {
            if (hint.res_name) x.free(hint.res_name);
            if (hint.res_class) x.free(hint.res_class);
            return w;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!x.queryTree(display, w, &root, &parent, &children, &count)) return 0;
        if (children) x.free(children);
        if (parent == root) return 0;
        w = parent;
    }
    return 0;
}

JNIEnv* engineThreadEnv() {
    JavaVM* vm = eng::JniHelper::getJavaVM();
    void* env = nullptr;
    if (!vm || vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// A task of the host held across threads; released on the thread that drops it.
struct HostTask {
    jobject runnable;
    ~HostTask() {
        if (JNIEnv* env = engineThreadEnv()) env->DeleteGlobalRef(runnable);
    }
};

void runTask(jobject runnable) {
    JNIEnv* env = engineThreadEnv();
    if (!env) {
        zoPlatformLogPrint(ZO_LOG_WARN, kTag, "a task of the host was dropped: the engine thread has no JVM");
        return;
    }
    // NOTE: the frame loop never returns to Java, so each task frees its local references.
    if (env->PushLocalFrame(8) != JNI_OK) {
        ZrJniHelper::clearException(env, "PushLocalFrame");
        return;
    }
    jclass cls = env->GetObjectClass(runnable);
    jmethodID run = env->GetMethodID(cls, "run", "()V");
    if (run) env->CallVoidMethod(runnable, run);
    ZrJniHelper::clearException(env, "a task of the host");
    env->PopLocalFrame(nullptr);
}

template <class F> auto guarded(const char* what, F&& body, decltype(body()) fallback) -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception& e) {
        zoPlatformLogPrint(ZO_LOG_ERROR, kTag, "%s: %s", what, e.what());
    } catch (...) {
        zoPlatformLogPrint(ZO_LOG_ERROR, kTag, "%s: unknown exception", what);
    }
    return fallback;
}

int run(JNIEnv* env, jobjectArray args) {
    std::vector<std::string> words{"numbrook-host"};
    const jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto word = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        words.push_back(ZrJniHelper::jstring2string(word));
        env->DeleteLocalRef(word);
    }
    std::vector<const char*> all;
    for (const std::string& w : words) all.push_back(w.c_str());
    std::vector<const char*> argv;
    std::string error;
    if (!KoGameCommandLine::take(int(all.size()), all.data(), argv, error)) {
        eng::logPrint(eng::LogPriority::Error, "numbrook", "%s", error.c_str());
        return 2;
    }

    nbdemo::DemoLaunch launch;
    if (!nbdemo::parseDemoCommandLine(int(argv.size()), argv.data(), launch)) return 2;
    if (!launch.app) launch.app = std::make_unique<KoAppDelegate>();
    const eng::RunOptions& o = launch.options;
    const float ppp = o.pixelsPerPoint > 0 ? o.pixelsPerPoint : 1;
    g_window[0] = o.width * ppp;
    g_window[1] = o.height * ppp;
    g_window[2] = float(o.width);
    g_window[3] = float(o.height);
    ZoDesktopApplication app(*launch.app, launch.options);
    return eng::runApplication(app, launch.options);
}

} // namespace

extern "C" {

// For the host's start program (app/hoststart/): the display starts on its main thread while
// its other thread starts the JVM, before the library is loaded through the JVM. Not a JNI
// method; the run entry below takes the display over.
JNIEXPORT void zoDesktopPrepareDisplay() {
    guarded("prepareDisplay", [] {
        eng::prepareDisplay();
        return 0;
    }, 0);
}

JNIEXPORT jint JNICALL Java_com_brellix_corvane_desktop_Engine_run(JNIEnv* env, jclass, jobjectArray args) {
    return guarded("run", [&] { return run(env, args); }, 1);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_desktop_Engine_runOnEngineThread(JNIEnv* env, jclass,
                                                                                 jobject runnable) {
    if (!runnable) return;
    guarded("runOnEngineThread", [&] {
        auto task = std::make_shared<HostTask>();
        task->runnable = env->NewGlobalRef(runnable);
        if (!task->runnable) return 0;
        eng::Director::getInstance()->runOnEngineThread([task] { runTask(task->runnable); });
        return 0;
    }, 0);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_desktop_Engine_requestQuit(JNIEnv*, jclass) {
    guarded("requestQuit", [] {
        eng::Director::getInstance()->runOnEngineThread([] {
            if (eng::Surface* surface = eng::Director::getInstance()->getSurface()) surface->requestQuit();
        });
        return 0;
    }, 0);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_desktop_Engine_restoreDefaultSignals(JNIEnv*, jclass) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_desktop_Engine_exitProcess(JNIEnv*, jclass, jint code) {
    std::fflush(nullptr);
    std::_Exit(int(code));
}

JNIEXPORT jfloatArray JNICALL Java_com_brellix_corvane_desktop_Engine_windowSize(JNIEnv* env, jclass) {
    eng::Director* d = eng::Director::getInstance();
    if (d->isEngineThread()) {
        if (eng::Platform* platform = d->getPlatform()) {
            const eng::Size pixels = platform->getFrameSizeInPixels();
            const eng::Size points = platform->getWindowSizeInPoints();
            if (pixels.width > 0 && pixels.height > 0) {
                g_window[0] = pixels.width;
                g_window[1] = pixels.height;
                g_window[2] = points.width;
                g_window[3] = points.height;
            }
        }
    }
    const jfloat values[4] = {g_window[0], g_window[1], g_window[2], g_window[3]};
    jfloatArray array = env->NewFloatArray(4);
    if (array) env->SetFloatArrayRegion(array, 0, 4, values);
    return array;
}

JNIEXPORT jintArray JNICALL Java_com_brellix_corvane_desktop_Engine_windowBounds(JNIEnv* env, jclass) {
    // SDL's window is the engine thread's; other threads get the place it last reported.
    eng::Director* d = eng::Director::getInstance();
    if (d->isEngineThread()) {
        eng::Surface* surface = d->getSurface();
        SDL_Window* window = surface ? surface->getWindow() : nullptr;
        if (window) {
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
                g_xWindow = static_cast<unsigned long>(info.info.x11.window);
            int x = 0, y = 0, w = 0, h = 0;
            SDL_GetWindowPosition(window, &x, &y);
            SDL_GetWindowSize(window, &w, &h);
            g_bounds[0] = x;
            g_bounds[1] = y;
            g_bounds[2] = w;
            g_bounds[3] = h;
        }
    }
    const jint values[4] = {g_bounds[0], g_bounds[1], g_bounds[2], g_bounds[3]};
    jintArray array = env->NewIntArray(4);
    if (array) env->SetIntArrayRegion(array, 0, 4, values);
    return array;
}

JNIEXPORT jboolean JNICALL Java_com_brellix_corvane_desktop_Engine_makeDialogOfGame(JNIEnv* env, jclass,
                                                                                   jobject dialog) {
    // The window manager then keeps it over the game, centres and focuses it as the game's.
    const Window game = static_cast<Window>(g_xWindow.load());
    const X11Calls& x = x11Calls();
    if (!dialog || game == 0 || !x.ok()) return JNI_FALSE;
    JAWT awt;
    awt.version = JAWT_VERSION_1_4;
    if (!x.getAWT(env, &awt)) return JNI_FALSE;
    JAWT_DrawingSurface* surface = awt.GetDrawingSurface(env, dialog);
    if (!surface) return JNI_FALSE;
    bool done = false;
    const jint lock = surface->Lock(surface);
    if (!(lock & JAWT_LOCK_ERROR)) {
        if (JAWT_DrawingSurfaceInfo* info = surface->GetDrawingSurfaceInfo(surface)) {
            auto* x11 = static_cast<JAWT_X11DrawingSurfaceInfo*>(info->platformInfo);
            if (x11 && x11->display && x11->drawable) {
                // NOTE: AWT's lock is held here, so no other X call of the process runs meanwhile.
                g_xErrorSeen = false;
                const XErrorHandler previous = x.setErrorHandler(ignoreXError);
                const Window client = clientOf(x, x11->display, static_cast<Window>(x11->drawable));
                if (client != 0) x.setTransientFor(x11->display, client, game);
                x.sync(x11->display, False); // errors of these calls arrive here, to our handler
                x.setErrorHandler(previous);
                done = client != 0 && !g_xErrorSeen;
            }
            surface->FreeDrawingSurfaceInfo(info);
        }
        surface->Unlock(surface);
    }
    awt.FreeDrawingSurface(surface);
    return done ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_brellix_corvane_desktop_Engine_setToolkitClassName(JNIEnv* env, jclass,
                                                                                      jclass toolkit,
                                                                                      jstring name) {
    // NOTE: JNI reaches the private field with no module opened to the host.
    if (!toolkit) return JNI_FALSE;
    jfieldID field = env->GetStaticFieldID(toolkit, "awtAppClassName", "Ljava/lang/String;");
    if (!field) {
        env->ExceptionClear(); // NoSuchFieldError: the caller logs
        return JNI_FALSE;
    }
    env->SetStaticObjectField(toolkit, field, name);
    return JNI_TRUE;
}

JNIEXPORT jstring JNICALL Java_com_brellix_corvane_desktop_Engine_writablePath(JNIEnv* env, jclass) {
    return ZrJniHelper::string2jstring(env, eng::FileUtils::getInstance()->getWritablePath().c_str());
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_desktop_Engine_log(JNIEnv*, jclass, jint priority, jstring tag,
                                                                   jstring text) {
    const std::string t = ZrJniHelper::jstring2string(tag);
    const std::string line = ZrJniHelper::jstring2string(text);
    zoPlatformLogPrint(int(priority), t.c_str(), "%s", line.c_str());
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_desktop_Engine_dialogOpened(JNIEnv*, jclass) {
    ZoDesktopApplication::dialogOpened();
}

JNIEXPORT void JNICALL Java_com_brellix_corvane_desktop_Engine_dialogClosed(JNIEnv*, jclass) {
    guarded("dialogClosed", [] {
        ZoDesktopApplication::dialogClosed();
        return 0;
    }, 0);
}

} // extern "C"
