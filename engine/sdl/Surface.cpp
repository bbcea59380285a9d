// Surface: SDL window, renderer, event translation and clock.
// Depends on SDL2, SdlRenderer, Texture, Director, EventDispatcher, Application, Node
// (scene dirty flag), Log.
#include "engine/sdl/Surface.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// Provides the drawing target, input and clock that the Director works with. Creation tries a
// window first unless the run is headless, falls back to a software renderer on a memory surface,
// and then registers the object with the Director. A frame goes from beginFrame through drawing to
// present, which takes any pending screenshot before the swap. SDL events are translated into
// world-space touches, key codes and background or foreground changes. The run options are shared
// by the whole process and must be set before creation.
constexpr const char* kTag = "Surface";

RunOptions& runOptions() {
    // Constructed on first use, so callers do not depend on the order in which globals are
    // initialised.
    static RunOptions options;
    return options;
}

bool driverIs(const char* name) {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL reports no driver name while video is not running, which counts as no match.
    return d && std::strcmp(d, name) == 0;
}

KeyCode mapKey(SDL_Keycode k) {
    // The three ranges rely on KeyCode keeping letters, digits and function keys consecutive in
    // SDL's order: SDLK_c is 2 past SDLK_a and gives A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION: return KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    // None tells handleEvent to dispatch nothing for this key.
    default: return KeyCode::None;
    }
}

} // namespace

void Surface::setRunOptions(const RunOptions& options) { runOptions() = options; }
const RunOptions& Surface::getRunOptions() { return runOptions(); }

// Returns an object the caller owns, or null when neither a window nor a memory target can be
// made.
Surface* Surface::create(const std::string& title) {
    const RunOptions& o = runOptions();
    // On the failure return below, the destructor runs and undoes whatever the two open attempts
    // started.
    std::unique_ptr<Surface> s(new Surface());
    s->_title = title;
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    bool ok = false;
    if (!o.headless) {
        ok = s->openWindow(title);
        if (!ok) ENG_WARN(kTag, "no window (%s); running headless", SDL_GetError());
    }
    if (!ok) ok = s->openHeadless();
    if (!ok) {
        ENG_WARN(kTag, "cannot create a drawing target: %s", SDL_GetError());
        return nullptr;
    }
    // Only an explicit headless run steps the virtual clock; a fallback keeps real time.
    s->_virtualClock = o.headless;
    Director* d = Director::getInstance();
    // The Director gets plain pointers, which the destructor takes back.
    d->setPlatform(s.get());
    d->setSurface(s.get());
    // The new target has no picture yet, so the scene must count as changed.
    Node::markSceneDirty();
    return s.release();
}

bool Surface::openWindow(const std::string& title) {
    const RunOptions& o = runOptions();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Stays set even if a later step fails, so openHeadless knows it has to shut video down before
    // switching drivers.
    _startedVideo = true;
    float ppp = o.pixelsPerPoint > 0 ? o.pixelsPerPoint : 1;
    // Rounded to the nearest pixel and never below 1: 321 points at 1.5 give 481.5, hence 482.
    int w = std::max(1, int(std::lround(o.width * ppp)));
    int h = std::max(1, int(std::lround(o.height * ppp)));

    SurfaceAttributes a;
    // Without an application the default attributes stand. SDL consults these values when it
    // creates the window, so they have to be set before that.
    if (Application* app = Application::getInstance()) a = app->getSurfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);

    // On a high-DPI display the output can have more pixels than the window has units, which is
    // why the geometry methods below ask for both sizes.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The page asks for the canvas in device pixels already; SDL's high-DPI flag would
    // multiply it by the device pixel ratio a second time.
    flags &= ~Uint32(SDL_WINDOW_ALLOW_HIGHDPI);
#endif
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!_window) {
        SDL_GL_ResetAttributes(); // a visual with those bits may not exist; take any
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!_window) return false;

    // NOTE: naming a render driver switches SDL's batching off unless asked for again.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Vsync only blocks on a real display; the loop caps the rate itself anyway.
    bool realDisplay = !driverIs("dummy") && !driverIs("offscreen");
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (realDisplay ? SDL_RENDERER_PRESENTVSYNC : 0);
    _sdlRenderer = SDL_CreateRenderer(_window, -1, rflags);
    // The software fallback is requested without vsync, leaving the pace to the loop.
    if (!_sdlRenderer) _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_sdlRenderer) {
        SDL_DestroyWindow(_window);
        // Cleared because the headless fallback uses this same object: present, sdlWindowSize and
        // the destructor all test the pointer.
        _window = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_sdlRenderer, &info) == 0)
        ENG_LOG(kTag, "window %dx%d on %s, renderer %s", w, h, SDL_GetCurrentVideoDriver(), info.name);
    _renderer.reset(new SdlRenderer(_sdlRenderer));
    _headless = false;
    return true;
}

// Builds the memory target, also after a failed openWindow, which leaves no window or renderer
// behind but may leave video running.
bool Surface::openHeadless() {
    const RunOptions& o = runOptions();
    if (_startedVideo) {
        // The driver is chosen when video starts, so a running one has to stop before the hint
        // below can matter.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _startedVideo = false;
    }
    // The dummy driver needs no display; events still flow through the SDL queue.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // A failure here is tolerated, because the software renderer needs only the memory surface and
    // not a window.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) _startedVideo = true;
    float ppp = o.pixelsPerPoint > 0 ? o.pixelsPerPoint : 1;
    int w = std::max(1, int(std::lround(o.width * ppp)));
    int h = std::max(1, int(std::lround(o.height * ppp)));
    _target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_target) return false;
    // The renderer draws straight into the surface without owning it, so the surface must be freed
    // after the renderer.
    _sdlRenderer = SDL_CreateSoftwareRenderer(_target);
    if (!_sdlRenderer) {
        SDL_FreeSurface(_target);
        _target = nullptr;
        return false;
    }
    _renderer.reset(new SdlRenderer(_sdlRenderer));
    _headless = true;
    return true;
}

// Teardown runs from user to used: Director links, drawing wrapper, SDL renderer, then its surface
// or window, and video last.
Surface::~Surface() {
    Director* d = Director::getInstance();
    // Compared with this object first, so that another surface registered since then keeps its
    // place.
    if (d->getPlatform() == this) d->setPlatform(nullptr);
    if (d->getSurface() == this) d->setSurface(nullptr);
    _renderer.reset();
    if (_sdlRenderer) {
        // Destroying an SDL renderer also frees its textures, so Texture has to let go of them
        // beforehand.
        Texture::forgetRenderer(_sdlRenderer);
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_target) SDL_FreeSurface(_target);
    if (_window) SDL_DestroyWindow(_window);
    if (_startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- geometry -------------------------------------------------------------------------

Size Surface::getFrameSizeInPixels() const {
    if (_target) return Size(float(_target->w), float(_target->h));
    int w = 0, h = 0;
    if (_sdlRenderer) SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    return Size(float(w), float(h));
}

Size Surface::getWindowSizeInPoints() const {
    // Uses the same fallback as window creation; a 640x960 output at 2 pixels per point is 320x480
    // points.
    float ppp = runOptions().pixelsPerPoint > 0 ? runOptions().pixelsPerPoint : 1;
    Size px = getFrameSizeInPixels();
    return Size(px.width / ppp, px.height / ppp);
}

Size Surface::sdlWindowSize() const {
    if (_window) {
        int w = 0, h = 0;
        // Mouse events use these window units, which can differ from output pixels.
        SDL_GetWindowSize(_window, &w, &h);
        return Size(float(w), float(h));
    }
    return getFrameSizeInPixels(); // headless: event coordinates are target pixels
}

AffineTransform Surface::getWorldToPixel() const {
    Director* d = Director::getInstance();
    Size frame = getFrameSizeInPixels();
    Size visible = d->getVisibleSize();
    Vec2 origin = d->getVisibleOrigin();
    // An empty visible area gives a scale of 1 instead of a division by zero.
    float sx = visible.width > 0 ? frame.width / visible.width : 1;
    float sy = visible.height > 0 ? frame.height / visible.height : 1;
    // Puts the visible origin at the bottom-left pixel. With a 960x640 frame, 480x320 visible and
    // origin (10, 20), both scales are 2 and the offsets are -20 and 680, so world (10, 20) lands
    // on (0, 640).
    return AffineTransform{sx, 0, 0, -sy, -origin.x * sx, frame.height + origin.y * sy};
}

// Goes from window units to output pixels, then back through the drawing matrix, so touches match
// what is drawn. In a 480x320 window with 960x640 output, the same visible size and a zero origin,
// (100, 50) becomes pixel (200, 100) and world (100, 270).
Vec2 Surface::convertWindowToWorld(float x, float y) const {
    Size frame = getFrameSizeInPixels();
    Size win = sdlWindowSize();
    float px = win.width > 0 ? x * frame.width / win.width : x;
    float py = win.height > 0 ? y * frame.height / win.height : y;
    return getWorldToPixel().inverse().apply(Vec2(px, py));
}

// --- frame ----------------------------------------------------------------------------

Renderer* Surface::getRenderer() { return _renderer.get(); }

void Surface::beginFrame() {
    if (!_renderer) return;
    // Recomputed every frame because the output size and the visible area may have changed since
    // the last one.
    _renderer->setWorldToPixel(getWorldToPixel());
    _renderer->clear(_clearColor);
}

void Surface::present() {
    if (!_sdlRenderer) return;
    if (!_screenshotPath.empty()) {
        // NOTE: before the swap; a GL back buffer is undefined afterwards.
        saveScreenshot(_screenshotPath);
        // Cleared whether or not the write worked, so one request makes one attempt.
        _screenshotPath.clear();
    }
    // A headless frame has nothing to swap; its picture simply stays in the memory surface.
    if (_window) {
        SDL_RenderPresent(_sdlRenderer);
        // bench/startup.sh times a process from its start to this line.
        if (!_presentedOnce) ENG_LOG(kTag, "first frame on screen");
        _presentedOnce = true;
    }
}

bool Surface::saveScreenshot(const std::string& path) {
    if (!_renderer) return false;
    bool ok = _renderer->savePNG(path);
    if (ok) ENG_LOG(kTag, "screenshot written to '%s'", path.c_str());
    // Once one screenshot has succeeded, a later failure does not reset the flag.
    _screenshotWritten = _screenshotWritten || ok;
    return ok;
}

// --- clock ----------------------------------------------------------------------------

double Surface::getTime() const {
    if (_virtualClock) return _virtualTime;
    // Seconds from an arbitrary starting point, so only differences between readings mean
    // anything.
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void Surface::advanceClock(double seconds) {
    // Zero and negative steps are dropped, which keeps virtual time from running backwards.
    if (seconds > 0) _virtualTime += seconds;
}

void Surface::waitUntil(double time) {
    if (_virtualClock) {
        // Jumps to the deadline without sleeping; a deadline already past leaves the time alone.
        _virtualTime = std::max(_virtualTime, time);
        return;
    }
    // Whole milliseconds only: the last fraction is not worth a spin.
    for (double now = getTime(); time - now >= 0.001; now = getTime()) SDL_Delay(Uint32((time - now) * 1000));
}

void Surface::waitForEventUntil(double time) {
    if (_virtualClock) {
        waitUntil(time);
        return;
    }
    double left = time - getTime();
    // The null event pointer leaves the event in the queue for pollInput. The wait ends at the
    // first event or at the timeout, cut to whole milliseconds.
    if (left >= 0.001) SDL_WaitEventTimeout(nullptr, int(left * 1000));
}

// --- input and lifecycle --------------------------------------------------------------

void Surface::enterBackground() {
    // Losing focus and then being minimised, or a close followed by a quit, notifies the
    // application once.
    if (_inBackground) return;
    _inBackground = true;
    // With the press forgotten, a button release arriving later is ignored instead of ending a
    // touch already cancelled; clearing the fingers does the same for them.
    _mouseDown = false;
    _fingers.clear();
    // A finger that was down will never be reported up.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    if (Application* app = Application::getInstance()) app->onEnterBackground();
}

void Surface::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    // The window's contents may be stale after the pause, so a redraw is requested before the
    // application is told.
    Node::markSceneDirty();
    if (Application* app = Application::getInstance()) app->onEnterForeground();
}

void Surface::pollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void Surface::handleEvent(const SDL_Event& e) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    switch (e.type) {
    case SDL_QUIT:
        enterBackground(); // the application saves on the way out
        requestQuit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            enterBackground();
            requestQuit();
            break;
        // NOTE: not HIDDEN: X11 reports the new window hidden for a moment while mapping it.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: enterBackground(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: enterForeground(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: Node::markSceneDirty(); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The left button acts as touch 0. Mouse events that SDL synthesises from fingers are
        // skipped, as those fingers arrive as finger events too.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !_mouseDown) {
            _mouseDown = true;
            events->dispatchTouch(TouchPhase::Began, 0, convertWindowToWorld(float(e.button.x), float(e.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only during a press, so hovering sends no touches.
        if (_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
            events->dispatchTouch(TouchPhase::Moved, 0, convertWindowToWorld(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && _mouseDown) {
            _mouseDown = false;
            events->dispatchTouch(TouchPhase::Ended, 0, convertWindowToWorld(float(e.button.x), float(e.button.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        Size win = sdlWindowSize();
        // SDL gives finger positions as fractions of the window: (0.5, 0.25) in a 480x320 window
        // is (240, 80) before conversion.
        Vec2 world = convertWindowToWorld(e.tfinger.x * win.width, e.tfinger.y * win.height);
        long long key = (long long)e.tfinger.fingerId;
        auto it = _fingers.find(key);
        if (e.type == SDL_FINGERDOWN) {
            // A second down for a finger already tracked is ignored, keeping its touch id stable.
            if (it != _fingers.end()) break;
            int id = _nextFingerTouchId++;
            _fingers[key] = id;
            events->dispatchTouch(TouchPhase::Began, id, world);
        } else if (it != _fingers.end()) {
            // Copied out first, because erasing the entry invalidates the iterator.
            int id = it->second;
            if (e.type == SDL_FINGERUP) {
                _fingers.erase(it);
                // Numbering restarts at 1 when the last finger lifts, leaving 0 to the mouse.
                if (_fingers.empty()) _nextFingerTouchId = 1;
            }
            events->dispatchTouch(e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id, world);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.type == SDL_KEYDOWN && e.key.repeat) break; // held keys report one press
        KeyCode code = mapKey(e.key.keysym.sym);
        if (code != KeyCode::None) events->dispatchKey(code, e.type == SDL_KEYDOWN);
        break;
    }
    default: break;
    }
}

} // namespace eng
