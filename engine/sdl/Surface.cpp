// Surface: SDL window, renderer, event translation and clock.
// Depends on SDL2, SdlRenderer, Texture, Director, EventDispatcher, Application, Node
// (scene dirty flag), Log.
#include "engine/sdl/Surface.h"
#include "engine/sdl/PreparedDisplay.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/events/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/WindowPlacement.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {
namespace {

constexpr const char* kTag = "Surface";
#ifndef __EMSCRIPTEN__
constexpr const char* kPlacementFile = "window.txt";
// Room left for the window manager's title bar when the first window is fitted to the desktop.
constexpr int kTitleBarAllowance = 48;
constexpr int kMinWindowSide = 120;
#endif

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

float pixelsPerPoint() {
    const RunOptions& o = runOptions();
    return o.pixelsPerPoint > 0 ? o.pixelsPerPoint : 1;
}

#ifndef __EMSCRIPTEN__
int pixelsPerPointCentis() { return int(std::lround(pixelsPerPoint() * 100)); }

std::string placementPath() { return FileUtils::getInstance()->getWritablePath() + kPlacementFile; }

// The placement kept by the last run, when it was made for the same picture.
bool loadPlacement(WindowPlacement& out) {
    std::vector<uint8_t> bytes;
    const std::string path = placementPath();
    if (!FileUtils::getInstance()->isFileExist(path)) return false; // none yet
    if (!FileUtils::readFileAt(path, bytes)) return false;          // logged
    const RunOptions& o = runOptions();
    WindowPlacement p;
    if (!parseWindowPlacement(std::string(bytes.begin(), bytes.end()), p)) {
        ENG_WARN(kTag, "the window placement in '%s' is malformed; the window opens at its usual size",
                 path.c_str());
        return false;
    }
    if (p.designWidth != o.width || p.designHeight != o.height || p.pixelsPerPointCentis != pixelsPerPointCentis())
        return false;
    out = p;
    return true;
}

// The largest size of the picture's shape within `w` x `h`, never larger than asked.
void fitWithin(int& w, int& h, int maxW, int maxH) {
    if (w <= maxW && h <= maxH) return;
    const double k = std::min(double(maxW) / w, double(maxH) / h);
    w = std::max(1, int(std::floor(w * k)));
    h = std::max(1, int(std::floor(h * k)));
}
#endif

} // namespace

void Surface::setRunOptions(const RunOptions& options) { runOptions() = options; }
const RunOptions& Surface::getRunOptions() { return runOptions(); }

Surface* Surface::create(const std::string& title) {
    const RunOptions& o = runOptions();
    std::unique_ptr<Surface> s(new Surface());
    s->_title = title;
    // NOTE: before any SDL call: a display started ahead on another thread is finished and
    // becomes this window's.
    const PreparedDisplay prepared = takePreparedDisplay();
    s->_startedVideo = prepared.video;
    s->_preparedGl = prepared.gl;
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
    d->setPlatform(s.get());
    d->setSurface(s.get());
    Node::markSceneDirty();
    return s.release();
}

bool Surface::openWindow(const std::string& title) {
    const RunOptions& o = runOptions();
    // NOTE: SDL's X11 driver reads the class from this variable (not a hint) when the video
    // subsystem starts; the desktop's menu entry names the class. One already set (by the
    // user, or by the Java host's start script) stays, and the environment is not touched.
    if (!o.windowClass.empty()) setenv("SDL_VIDEO_X11_WMCLASS", o.windowClass.c_str(), 0);
    if (!_startedVideo) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        _startedVideo = true;
    }
    const float ppp = pixelsPerPoint();
    int w = std::max(1, int(std::lround(o.width * ppp)));
    int h = std::max(1, int(std::lround(o.height * ppp)));
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
#ifndef __EMSCRIPTEN__
    bool fullscreen = o.fullscreen;
#endif

    SurfaceAttributes a;
    if (Application* app = Application::getInstance()) a = app->getSurfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The page asks for the canvas in device pixels already; SDL's high-DPI flag would
    // multiply it by the device pixel ratio a second time. The renderer is always WebGL: a
    // window made without the GL flag would be made again for it, canvas size and all.
    flags = SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL;
#else
    // Hidden until the first frame is drawn, so the first thing on screen is that frame.
    flags |= SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    WindowPlacement kept;
    if (loadPlacement(kept)) {
        w = kept.width;
        h = kept.height;
        x = kept.x;
        y = kept.y;
        fullscreen = fullscreen || kept.fullscreen;
    }
    // The first window fits the desktop's usable area (a dense phone on a small screen opens
    // scaled down), title bar included.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kTitleBarAllowance)
        fitWithin(w, h, usable.w, usable.h - kTitleBarAllowance);
    _windowed[0] = x;
    _windowed[1] = y;
    _windowed[2] = w;
    _windowed[3] = h;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The renderer SDL picks first is a GL one: a window made without the GL flag is made
    // again for it (a second X window, and its mapping). Only a software renderer asked for
    // by name, or a video driver without GL, does without.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((!driver || SDL_strcasecmp(driver, "software") != 0) && !driverIs("dummy") && !driverIs("offscreen"))
        flags |= SDL_WINDOW_OPENGL;
#endif
    const char* shown = o.windowTitle.empty() ? title.c_str() : o.windowTitle.c_str();
    _window = SDL_CreateWindow(shown, x, y, w, h, flags);
    if (!_window) {
        SDL_GL_ResetAttributes(); // a visual with those bits may not exist; take any
        _window = SDL_CreateWindow(shown, x, y, w, h, flags);
    }
#ifndef __EMSCRIPTEN__
    if (!_window && (flags & SDL_WINDOW_OPENGL)) {
        // No GL on this display: the software renderer draws into a plain window.
        ENG_LOG(kTag, "no GL window (%s); drawing in software", SDL_GetError());
        _window = SDL_CreateWindow(shown, x, y, w, h, flags & ~SDL_WINDOW_OPENGL);
    }
#endif
    if (!_window) return false;
#ifndef __EMSCRIPTEN__
    SDL_SetWindowMinimumSize(_window, std::min(w, kMinWindowSide), std::min(h, kMinWindowSide));
    if (!o.windowIcon.empty()) {
        const std::string path = resolveResourcePath(o.windowIcon);
        // Decoded as pictures are (a PNG without SDL_image), quietly: a missing icon is one line.
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        SDL_Surface* icon = in ? Texture::decodeImage(bytes, path, error) : nullptr;
        if (icon) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        } else if (!in) {
            ENG_WARN(kTag, "cannot load the window icon '%s': cannot read it", path.c_str());
        } else {
            ENG_WARN(kTag, "window icon: %s", error.c_str());
        }
    }
#endif

    // NOTE: naming a render driver switches SDL's batching off unless asked for again.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Vsync only blocks on a real display; the loop caps the rate itself anyway.
    bool realDisplay = !driverIs("dummy") && !driverIs("offscreen");
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (realDisplay ? SDL_RENDERER_PRESENTVSYNC : 0);
    _sdlRenderer = SDL_CreateRenderer(_window, -1, rflags);
    if (!_sdlRenderer) _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_sdlRenderer) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
#ifndef __EMSCRIPTEN__
    // The frame: the picture's shape at the largest size the window (restored, fitted or full
    // screen) holds. The application adapts to it, and picks its images for it.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &ow, &oh);
    int fw = std::max(1, int(std::lround(o.width * ppp))), fh = std::max(1, int(std::lround(o.height * ppp)));
    if (ow > 0 && oh > 0) {
        const double k = std::min(double(ow) / fw, double(oh) / fh);
        fw = std::max(1, int(std::lround(fw * k)));
        fh = std::max(1, int(std::lround(fh * k)));
    }
    _frame = Size(float(fw), float(fh));
#endif
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_sdlRenderer, &info) == 0)
        ENG_LOG(kTag, "window %dx%d on %s, renderer %s", w, h, SDL_GetCurrentVideoDriver(), info.name);
    drawWith(_sdlRenderer);
    _headless = false;
    _clearColor = Color4B(uint8_t((o.bandColor >> 16) & 0xff), uint8_t((o.bandColor >> 8) & 0xff),
                          uint8_t(o.bandColor & 0xff), 255);
#ifndef __EMSCRIPTEN__
    if (fullscreen || ow != int(_frame.width) || oh != int(_frame.height)) logPicture();
#endif
    return true;
}

bool Surface::openHeadless() {
    const RunOptions& o = runOptions();
    stopVideo();
    // The dummy driver needs no display; events still flow through the SDL queue.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) _startedVideo = true;
    float ppp = o.pixelsPerPoint > 0 ? o.pixelsPerPoint : 1;
    int w = std::max(1, int(std::lround(o.width * ppp)));
    int h = std::max(1, int(std::lround(o.height * ppp)));
    _target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_target) return false;
    _sdlRenderer = SDL_CreateSoftwareRenderer(_target);
    if (!_sdlRenderer) {
        SDL_FreeSurface(_target);
        _target = nullptr;
        return false;
    }
    drawWith(_sdlRenderer);
    _headless = true;
    return true;
}

Surface::~Surface() {
    Director* d = Director::getInstance();
    if (d->getPlatform() == this) d->setPlatform(nullptr);
    if (d->getSurface() == this) d->setSurface(nullptr);
    _renderer.reset();
    if (_sdlRenderer) {
        Texture::forgetRenderer(_sdlRenderer);
        SDL_DestroyRenderer(_sdlRenderer);
    }
    if (_target) SDL_FreeSurface(_target);
    if (_window) SDL_DestroyWindow(_window);
    stopVideo();
}

void Surface::drawWith(SDL_Renderer* renderer) {
    _renderer.reset(new SdlRenderer(renderer));
    Texture::useRenderer(renderer);
}

void Surface::stopVideo() {
    if (_preparedGl) SDL_GL_UnloadLibrary();
    _preparedGl = false;
    if (_startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _startedVideo = false;
}

// --- geometry -------------------------------------------------------------------------

Size Surface::getFrameSizeInPixels() const {
    if (_target) return Size(float(_target->w), float(_target->h));
    if (_frame.width > 0) return _frame;
    return getOutputSizeInPixels();
}

Size Surface::getOutputSizeInPixels() const {
    if (_target) return Size(float(_target->w), float(_target->h));
    int w = 0, h = 0;
    if (_sdlRenderer) SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    return Size(float(w), float(h));
}

Rect Surface::getPictureRect() const {
    const Size frame = getFrameSizeInPixels();
    const Size out = getOutputSizeInPixels();
    if (!(frame.width > 0 && frame.height > 0 && out.width > 0 && out.height > 0))
        return Rect(0, 0, frame.width, frame.height);
    const float f = std::min(out.width / frame.width, out.height / frame.height);
    const float w = frame.width * f, h = frame.height * f;
    return Rect((out.width - w) / 2, (out.height - h) / 2, w, h);
}

Size Surface::getWindowSizeInPoints() const {
    const float ppp = pixelsPerPoint();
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
    float sx = visible.width > 0 ? frame.width / visible.width : 1;
    float sy = visible.height > 0 ? frame.height / visible.height : 1;
    // Into the frame, then the frame into its place in the window.
    const Rect picture = getPictureRect();
    const float f = frame.width > 0 ? picture.size.width / frame.width : 1;
    return AffineTransform{sx * f, 0, 0, -sy * f, -origin.x * sx * f + picture.origin.x,
                           (frame.height + origin.y * sy) * f + picture.origin.y};
}

Vec2 Surface::convertWindowToWorld(float x, float y) const {
    Size out = getOutputSizeInPixels();
    Size win = sdlWindowSize();
    float px = win.width > 0 ? x * out.width / win.width : x;
    float py = win.height > 0 ? y * out.height / win.height : y;
    return getWorldToPixel().inverse().apply(Vec2(px, py));
}

bool Surface::isFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Surface::setFullscreen(bool on) {
    if (!_window) return false;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        ENG_WARN(kTag, "cannot turn full screen %s: %s", on ? "on" : "off", SDL_GetError());
        return false;
    }
    Node::markSceneDirty();
    return true;
}

void Surface::noteWindowPlacement() {
    if (!_window || isFullscreen()) return;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(_window, &_windowed[0], &_windowed[1]);
    SDL_GetWindowSize(_window, &_windowed[2], &_windowed[3]);
    // NOTE: a window manager places a new window's frame, not its inside, at the place asked.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, nullptr, nullptr) == 0) {
        _windowed[0] -= left;
        _windowed[1] -= top;
    }
}

void Surface::saveWindowPlacement() const {
#ifndef __EMSCRIPTEN__
    if (!_window || _headless) return;
    const RunOptions& o = runOptions();
    WindowPlacement p;
    p.x = _windowed[0] == int(SDL_WINDOWPOS_CENTERED) ? 0 : _windowed[0];
    p.y = _windowed[1] == int(SDL_WINDOWPOS_CENTERED) ? 0 : _windowed[1];
    p.width = std::clamp(_windowed[2], 1, 16384);
    p.height = std::clamp(_windowed[3], 1, 16384);
    p.fullscreen = isFullscreen();
    p.designWidth = o.width;
    p.designHeight = o.height;
    p.pixelsPerPointCentis = pixelsPerPointCentis();
    const std::string text = formatWindowPlacement(p);
    const std::string path = placementPath();
    if (!FileUtils::writeFileAtomically(path, text.data(), text.size()))
        ENG_WARN(kTag, "cannot keep the window placement in '%s'", path.c_str());
#endif
}

void Surface::logPicture() const {
    const Size out = getOutputSizeInPixels();
    const Rect r = getPictureRect();
    ENG_LOG(kTag, "picture %.0fx%.0f at %.0f,%.0f in a %.0fx%.0f window%s", r.size.width, r.size.height,
            r.origin.x, r.origin.y, out.width, out.height, isFullscreen() ? " (full screen)" : "");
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
        _screenshotPath.clear();
    }
    if (_window) {
        // The window appears with its first frame, never black (on X11 this waits for the map).
        if (!_presentedOnce && (SDL_GetWindowFlags(_window) & SDL_WINDOW_HIDDEN)) SDL_ShowWindow(_window);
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
        case SDL_WINDOWEVENT_EXPOSED: Node::markSceneDirty(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            noteWindowPlacement();
            logPicture();
            Node::markSceneDirty();
            break;
        case SDL_WINDOWEVENT_MOVED: noteWindowPlacement(); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !_mouseDown) {
            _mouseDown = true;
            events->dispatchTouch(TouchPhase::Began, 0, convertWindowToWorld(float(e.button.x), float(e.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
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
        Vec2 world = convertWindowToWorld(e.tfinger.x * win.width, e.tfinger.y * win.height);
        long long key = (long long)e.tfinger.fingerId;
        auto it = _fingers.find(key);
        if (e.type == SDL_FINGERDOWN) {
            if (it != _fingers.end()) break;
            int id = _nextFingerTouchId++;
            _fingers[key] = id;
            events->dispatchTouch(TouchPhase::Began, id, world);
        } else if (it != _fingers.end()) {
            int id = it->second;
            if (e.type == SDL_FINGERUP) {
                _fingers.erase(it);
                if (_fingers.empty()) _nextFingerTouchId = 1;
            }
            events->dispatchTouch(e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id, world);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.type == SDL_KEYDOWN && e.key.repeat) break; // held keys report one press
        // F11 belongs to the window: full screen on and off.
        if (e.key.keysym.sym == SDLK_F11 && _window) {
            if (e.type == SDL_KEYDOWN) setFullscreen(!isFullscreen());
            break;
        }
        KeyCode code = mapKey(e.key.keysym.sym);
        if (code != KeyCode::None) events->dispatchKey(code, e.type == SDL_KEYDOWN);
        break;
    }
    default: break;
    }
}

} // namespace eng
