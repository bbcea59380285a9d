// The browser's frame loop, storage and visibility. Depends on Director, FileUtils,
// SettingsStore, Node, Surface, Log, emscripten (html5, IDBFS through JavaScript).
#include "engine/sdl/web/BrowserLoop.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SettingsStore.h"
#include "engine/sdl/Surface.h"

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
// less wasm). web/storage-pre.js puts these copies back over the folder at the next start;
// the whole folder also goes to IndexedDB, in the background, for the files no store flushes.
// Returns 1 once stored, 0 (after one console line) when the browser refused it.
EM_JS(int, nb_browser_keep_file, (const char* path), {
    const name = UTF8ToString(path);
    try {
        const bytes = FS.readFile(name);
        let text = "";
        for (let i = 0; i < bytes.length; i += 8192)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        localStorage.setItem(Module.numbrookKeptPrefix + name, text);
    } catch (e) {
        console.warn("numbrook: " + name + " could not be stored: " + e);
        return 0;
    }
    FS.syncfs(false, (err) => {
        if (err) console.warn("numbrook: the saved folder could not be written: " + err);
    });
    return 1;
});

bool syncStorage(const std::string& path) {
    const bool ok = nb_browser_keep_file(path.c_str()) == 1;
    if (!ok) ENG_WARN(kTag, "the browser's storage did not take %s", path.c_str());
    return ok;
}

eng::Surface* g_surface = nullptr;
std::function<void(float)> g_step;
double g_last = 0;
unsigned g_frames = 0;

void applyVisibility(bool hidden) {
    if (!g_surface) return;
    if (hidden)
        g_surface->enterBackground();
    else
        g_surface->enterForeground();
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    applyVisibility(event->hidden != 0);
    return EM_FALSE;
}

void frame() {
    if (g_surface->isQuitRequested()) {
        // A page cannot close itself: the application goes to the background, where it
        // saves, and the frames stop; the page says so.
        emscripten_cancel_main_loop();
        g_surface->enterBackground();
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

EMSCRIPTEN_KEEPALIVE const char* nbPageReadText(const char* key) {
    static std::string value;
    value = key ? eng::SettingsStore::getInstance()->getStringForKey(key) : std::string();
    return value.c_str();
}

} // extern "C"

namespace eng {

bool prepareBrowserStorage() {
    FileUtils* files = FileUtils::getInstance();
    files->addSearchPath(kAssetDir, true);
    const bool loaded = nb_browser_storage_loaded() == 1;
    files->setWritablePath(std::string(kDataDir) + "/");
    SettingsStore::setSyncHook(syncStorage);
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
