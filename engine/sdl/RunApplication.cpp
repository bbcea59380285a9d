// The run entry and frame loop. Real runs cap the rate with a deadline clock and sleep
// (or wait for events when nothing changed); headless runs step a virtual clock by the
// animation interval, and without --frames also sleep to a real deadline. Depends on Director, Surface, Application, FileUtils, the backend
// caches, AudioEngine, SDL2.
#include "engine/sdl/RunApplication.h"

#include "engine/core/Application.h"
#include "engine/sdl/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/PreparedDisplay.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/Surface.h"
#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include "engine/sdl/web/BrowserLoop.h"
#endif

#include <algorithm>
#include <atomic>
#include <exception>

namespace eng {
namespace {

constexpr const char* kTag = "run";
constexpr const char* kDefaultTitle = "Numbrook";
constexpr double kMaxStep = 0.25; // after a stall, timers catch up at most this much

// Set by a signal handler; read by the loop once a frame.
std::atomic<bool> gQuitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");

// One frame; an exception is logged and the loop goes on.
void stepSafely(Director* d, float dt) {
    try {
        d->mainLoopStep(dt);
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "frame %llu: %s", d->getTotalFrames(), e.what());
    } catch (...) {
        ENG_WARN(kTag, "frame %llu: unknown exception", d->getTotalFrames());
    }
}

// Other threads may wait for the engine thread only while the loop runs: it drains the
// run-on-engine-thread queue every period, also with the animation stopped.
class FrameLoopBracket {
public:
    explicit FrameLoopBracket(Director* d) : _d(d) { _d->beginFrameLoop(); }
    ~FrameLoopBracket() { end(); }
    void end() {
        if (_d) _d->endFrameLoop();
        _d = nullptr;
    }

private:
    Director* _d;
};

double realTime() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// Sleeps to the next real deadline (`next += period`, resynchronised when a period behind).
void paceRealTime(double period, double& next) {
    next += period;
    double now = realTime();
    if (now > next + period) next = now;
    for (; next - now >= 0.001; now = realTime()) SDL_Delay(Uint32((next - now) * 1000));
}

void shutDown(Director* d) {
    Surface* surface = d->getSurface();
    d->reset();
    AutoreleasePool::getInstance()->drain();
    LabelBMFont::purgeCachedData();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    FontCache::destroyInstance();
    AudioEngine::end();
    delete surface;
    AutoreleasePool::getInstance()->drain();
    // A display prepared ahead that no window took (the launch failed first) ends here too,
    // once its preparation is over.
    takePreparedDisplay();
    SDL_Quit();
}

int run(Application& app, const RunOptions& options) {
#ifdef __EMSCRIPTEN__
    prepareBrowserStorage(); // before the launch reads saved values
#endif
    Surface::setRunOptions(options);
    if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options.dataDir);
    // Headless runs must stay silent even on a machine with a sound card.
    if (options.headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);

    Director* d = Director::getInstance();
    d->setEngineThread();
    // Until the frame loop runs, and again from its end, the engine's work here holds the
    // turn: a host thread's send made meanwhile waits for it rather than racing it.
    Director::EngineTurn turn;
    if (!app.onLaunch()) {
        ENG_WARN(kTag, "the application did not launch");
        shutDown(d);
        return 1;
    }
    Surface* surface = d->getSurface();
    if (!surface) surface = Surface::create(kDefaultTitle);
    if (!surface) {
        shutDown(d);
        return 1;
    }
    if (!options.screenshot.empty() && options.frames <= 0)
        ENG_WARN(kTag, "--screenshot needs --frames; no screenshot will be written");

    FrameLoopBracket loop(d);
    turn.release(); // the loop takes the turn for each frame
#ifdef __EMSCRIPTEN__
    // The browser drives the frames from here on; the page runs until it is closed.
    runBrowserFrameLoop(surface, [d](float dt) { stepSafely(d, dt); });
#endif
    double last = surface->getTime();
    double next = last;
    double realNext = realTime();
    unsigned long long frame = 0;
    bool wokeEarly = false;
    while (!surface->isQuitRequested()) {
        if (gQuitSignalled.exchange(false)) {
            surface->requestQuit();
            break;
        }
        double period = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60;
        bool lastFrame = options.frames > 0 && frame + 1 >= (unsigned long long)options.frames;
        if (lastFrame && !options.screenshot.empty()) {
            Node::markSceneDirty(); // the last frame draws even if nothing moved
            surface->requestScreenshot(options.screenshot);
        }
        double now = surface->getTime();
        float dt = surface->isVirtualClock() ? float(period) : float(std::clamp(now - last, 0.0, kMaxStep));
        last = now;
        stepSafely(d, dt);
        ++frame;
        if (options.frames > 0 && frame >= (unsigned long long)options.frames) break;

        if (surface->isVirtualClock()) {
            surface->advanceClock(period);
            // Nothing but a quit ends a headless run without --frames: keep a window's pace
            // in real time rather than spin a core.
            if (options.frames <= 0) paceRealTime(period, realNext);
            continue;
        }
        next += period;
        now = surface->getTime();
        if (now > next + period) next = now; // a period behind: resynchronise, do not race
        // Idle frames wait for events so input is handled at once; but after a frame that
        // an event started early, sleep to the deadline, or a stream of mouse motion would
        // run frames far faster than the interval.
        bool idle = !d->didDrawLastFrame() || !d->isAnimating();
        if (idle && !wokeEarly) {
            surface->waitForEventUntil(next);
            wokeEarly = surface->getTime() < next - 0.0005;
        } else {
            surface->waitUntil(next);
            wokeEarly = false;
        }
    }
    turn.take();
    // NOTE: whoever asked to quit (a closed window, SDL_QUIT from a signal, the application
    // itself), the application goes to the background first, which is where it saves. A
    // close already did so; the hook runs once. Like a frame, it may not end the run.
    if (surface->isQuitRequested()) {
        // The window goes at once; saving and closing down follow unseen.
        surface->saveWindowPlacement();
        if (SDL_Window* window = surface->getWindow()) SDL_HideWindow(window);
        try {
            surface->enterBackground();
        } catch (const std::exception& e) {
            ENG_WARN(kTag, "background hook at quit: %s", e.what());
        } catch (...) {
            ENG_WARN(kTag, "background hook at quit: unknown exception");
        }
    }
    if (surface->hasPendingScreenshot()) {
        // Nothing drew in the last frame (no scene, or the animation stopped).
        surface->saveScreenshot(options.screenshot);
        surface->requestScreenshot("");
    }
    loop.end();
    ENG_LOG(kTag, "ran %llu frames", frame);
    // A screenshot asked for and not written fails the run (the cause is logged already).
    const bool screenshotMissing = !options.screenshot.empty() && !surface->hasWrittenScreenshot();
    shutDown(d);
    return screenshotMissing ? 1 : 0;
}

} // namespace

void requestQuitFromSignal() { gQuitSignalled.store(true); }

int runApplication(Application& app, const RunOptions& options) {
    try {
        return run(app, options);
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "run ended by an exception: %s", e.what());
    } catch (...) {
        ENG_WARN(kTag, "run ended by an unknown exception");
    }
    return 1;
}

} // namespace eng
