// The browser's frame loop, storage and visibility, and the music the page fetches after the
// start. Depends on Director, FileUtils, SettingsStore, Node, Surface, AudioEngine, Log, SDL2,
// emscripten (html5; the storage through web/storage-pre.js).
#include "engine/sdl/web/BrowserLoop.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SettingsStore.h"
#include "engine/sdl/AudioEngine.h"
#include "engine/sdl/Surface.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kTag = "browser";
constexpr const char* kDataDir = "/data"; // mounted by web/storage-pre.js
constexpr const char* kAssetDir = "/assets/";
constexpr double kMaxStep = 0.25;

// Whether web/storage-pre.js loaded the saved folder into /data before main.
EM_JS(int, nb_browser_storage_loaded, (), { return Module.numbrookStorageLoaded ? 1 : 0; });

// A flushed file is kept in the page's local storage, whose writes are synchronous: it is
// stored when the call returns, and the frame loop never has to wait (no ASYNCIFY, a third
// less wasm). web/storage-pre.js keeps it (Module.numbrookKeepFile), puts these copies back
// over the folder at the next start, and sends the whole folder to IndexedDB in the
// background. Returns 1 once stored, 0 when the browser keeps nothing for the page, when
// another tab plays now, or when the site's storage was cleared.
EM_JS(int, nb_browser_keep_file, (const char* path), {
    return Module.numbrookKeepFile ? Module.numbrookKeepFile(UTF8ToString(path)) : 0;
});

// The music files the page fetches once the game is on screen (Module.numbrookLateMusic),
// as one line of names separated by newlines; freed by the caller.
EM_JS(char*, nb_browser_late_music, (), {
    const names = (Module.numbrookLateMusic || []).join("\n");
    const size = lengthBytesUTF8(names) + 1;
    const text = _malloc(size);
    stringToUTF8(names, text, size);
    return text;
});

bool g_keepFailed = false;

bool syncStorage(const std::string& path) {
    const bool ok = nb_browser_keep_file(path.c_str()) == 1;
    // Once: without storage every save would say it again.
    if (!ok && !g_keepFailed) ENG_WARN(kTag, "the browser's storage did not take %s", path.c_str());
    g_keepFailed = g_keepFailed || !ok;
    return ok;
}

// The console by priority. Debug lines only in a debug build, or when the page asks
// (Module.numbrookDebugLog): a release page's console stays quiet.
EM_JS(void, nb_browser_log, (int level, const char* tag, const char* line, int debugBuild), {
    if (level < 4 && !debugBuild && !Module.numbrookDebugLog) return;
    const text = UTF8ToString(tag) + ": " + UTF8ToString(line);
    if (level >= 6) console.error(text);
    else if (level == 5) console.warn(text);
    else if (level == 4) console.info(text);
    else console.debug(text);
});

#ifdef NDEBUG
constexpr int kDebugBuild = 0;
#else
constexpr int kDebugBuild = 1;
#endif

void logToConsole(eng::LogPriority priority, const char* tag, const char* line) {
    nb_browser_log(int(priority), tag, line, kDebugBuild);
}

eng::Surface* g_surface = nullptr;
std::function<void(float)> g_step;
double g_last = 0;
unsigned g_frames = 0;
bool g_stopped = false; // ended, or handed to another tab: nothing runs any more

void applyVisibility(bool hidden) {
    if (!g_surface || g_stopped) return;
    if (hidden)
        g_surface->enterBackground();
    else
        g_surface->enterForeground();
}

// The application goes to the background, where it saves, and the frames stop for good.
void stopFrames() {
    emscripten_cancel_main_loop();
    g_surface->enterBackground();
    g_stopped = true;
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    applyVisibility(event->hidden != 0);
    return EM_FALSE;
}

void frame() {
    if (g_surface->isQuitRequested()) {
        // A page cannot close itself: it stops as it does for another tab, and says so.
        stopFrames();
        EM_ASM({ if (Module.onQuit) Module.onQuit(); });
        return;
    }
    eng::Director* d = eng::Director::getInstance();
    const double period = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60;
    const double now = g_surface->getTime();
    // A display faster than the interval skips frames; the margin keeps a 60 Hz display at
    // every frame despite jitter in the browser's timing.
    if (now - g_last < period - 0.004) return;
    const float dt = float(std::clamp(now - g_last, 0.0, kMaxStep));
    g_last = now;
    const double begin = emscripten_get_now();
    g_step(dt);
    // The page hides its loading indicator at the first frame; its benchmark reads the
    // step's own time (ms) beside the browser's pacing.
    EM_ASM({ if (Module.onFrame) Module.onFrame($0, $1); }, ++g_frames, emscripten_get_now() - begin);
}

} // namespace

extern "C" {

// The page's console (and its test) reach the settings store: a text value written and
// flushed, 1 once it is durable; and read back.
EMSCRIPTEN_KEEPALIVE int nbPageStoreText(const char* key, const char* value) {
    if (!key || !value) return 0;
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    store->setStringForKey(key, value);
    return store->flush() ? 1 : 0;
}

// Another tab plays now (web/page.js): the application saves and the frames stop for good.
EMSCRIPTEN_KEEPALIVE void nbPageStop() {
    if (g_surface && !g_stopped) stopFrames();
}

// The window resized or turned: the canvas takes the new size in pixels, and the scene is
// drawn again to fill it (the design area keeps its shape).
EMSCRIPTEN_KEEPALIVE void nbPageResize(int width, int height) {
    if (!g_surface || g_stopped || width <= 0 || height <= 0) return;
    if (SDL_Window* window = g_surface->getWindow()) SDL_SetWindowSize(window, width, height);
    eng::Node::markSceneDirty();
}

// The files fetched after the start are in /assets now (or their fetch failed).
EMSCRIPTEN_KEEPALIVE void nbPageLateFilesArrived() { eng::AudioEngine::getInstance()->lateFilesArrived(); }

EMSCRIPTEN_KEEPALIVE const char* nbPageReadText(const char* key) {
    static std::string value;
    value = key ? eng::SettingsStore::getInstance()->getStringForKey(key) : std::string();
    return value.c_str();
}

} // extern "C"

namespace eng {

bool prepareBrowserStorage() {
    setLogHook(logToConsole);
    // Keys reach the game only while the canvas has the focus.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    FileUtils* files = FileUtils::getInstance();
    files->addSearchPath(kAssetDir, true);
    const bool loaded = nb_browser_storage_loaded() == 1;
    files->setWritablePath(std::string(kDataDir) + "/");
    SettingsStore::setSyncHook(syncStorage);
    if (char* late = nb_browser_late_music()) {
        std::string names(late);
        std::free(late);
        for (size_t start = 0; start < names.size();) {
            const size_t end = std::min(names.find('\n', start), names.size());
            if (end > start) AudioEngine::getInstance()->expectMusicLater(names.substr(start, end - start));
            start = end + 1;
        }
    }
    if (!loaded) ENG_WARN(kTag, "the saved folder could not be read; starting with an empty one");
    return loaded;
}

void runBrowserFrameLoop(Surface* surface, std::function<void(float)> step) {
    g_surface = surface;
    g_step = std::move(step);
    g_last = surface->getTime();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    Node::markSceneDirty();
    ENG_LOG(kTag, "frames from the browser");
    // 0: the display's rate (requestAnimationFrame). Simulating an infinite loop unwinds
    // the caller's stack, so nothing after this runs.
    emscripten_set_main_loop(frame, 0, 1);
    std::abort(); // not reached
}

} // namespace eng
