// The drawing surface on SDL2: a window with its renderer, or in headless runs an
// off-screen software target on the dummy video driver. It is the Director's Platform:
// it turns SDL events into touches, keys and lifecycle hooks, maps world points to
// pixels, and keeps the clock (real, or virtual in headless runs).
// NOTE: the frame keeps the pixel size the window had when it opened, which is the size the
// application adapted to; when the window is resized or goes full screen the picture is
// scaled to fit and centred, with bands in the band colour, and the mouse maps back through
// the same transform.
#pragma once

#include "engine/core/Platform.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Types.h"

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace eng {

class SdlRenderer;

class Surface : public Platform {
public:
    // What create() builds: size, pixel density, headless. runApplication sets them from
    // the command line; the defaults make a 360 x 640 window.
    static void setRunOptions(const RunOptions& options);
    static const RunOptions& getRunOptions();

    // Opens the window (falling back to the headless target when there is no display) and
    // makes it the Director's platform and surface. Null plus one log line when even the
    // headless target cannot be made. The caller owns it; runApplication deletes the
    // Director's surface when the run ends.
    static Surface* create(const std::string& title);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // --- Platform ---------------------------------------------------------------------
    void pollInput() override;
    Renderer* getRenderer() override;
    void beginFrame() override;
    void present() override;
    Size getFrameSizeInPixels() const override;
    Size getWindowSizeInPoints() const override;
    double getTime() const override;
    void waitUntil(double time) override;

    // --- the rest ---------------------------------------------------------------------
    const std::string& getTitle() const { return _title; }
    bool isHeadless() const { return _headless; }
    SDL_Window* getWindow() const { return _window; }
    SdlRenderer* getSdlRenderer() const { return _renderer.get(); }
    void setClearColor(const Color4B& color) { _clearColor = color; }

    // Closing the window (or SDL_QUIT) sets it; the run loop then ends after the frame,
    // sending the application to the background first if it is not there yet.
    bool isQuitRequested() const { return _quitRequested; }
    void requestQuit() { _quitRequested = true; }
    bool isInBackground() const { return _inBackground; }

    // Headless runs step a virtual clock that only moves when told to.
    bool isVirtualClock() const { return _virtualClock; }
    void advanceClock(double seconds);
    // Sleeps until `time` or until an event arrives, whichever is first (idle frames).
    void waitForEventUntil(double time);

    // The next present() writes the frame to `path` first (PNG).
    void requestScreenshot(const std::string& path) { _screenshotPath = path; }
    bool hasPendingScreenshot() const { return !_screenshotPath.empty(); }
    // False plus one log line naming `path` when it cannot be written.
    bool saveScreenshot(const std::string& path);
    // Whether any screenshot has been written, so a run can fail when its one was not.
    bool hasWrittenScreenshot() const { return _screenshotWritten; }

    // SDL window coordinates (y down) to world points (y up), through the design
    // resolution. Inverse of getWorldToPixel() after the window-to-pixel factor.
    Vec2 convertWindowToWorld(float x, float y) const;
    AffineTransform getWorldToPixel() const;

    // The window's own pixels (the frame scaled to fit, plus the bands).
    Size getOutputSizeInPixels() const;
    // Where the frame is drawn inside the window, in the window's pixels.
    Rect getPictureRect() const;
    bool isFullscreen() const;
    // Desktop full screen on or off (F11 toggles it). False plus a log line on failure.
    bool setFullscreen(bool on);
    // The window's size, position and full screen state, kept in the writable folder for
    // the next start (desktop windows only).
    void saveWindowPlacement() const;

    // Lifecycle, as the window manager reports it; each fires once per change.
    void enterBackground();
    void enterForeground();

private:
    Surface() = default;
    bool openWindow(const std::string& title);
    bool openHeadless();
    void stopVideo(); // the video subsystem (and a GL load taken over) released
    void drawWith(SDL_Renderer* renderer); // the engine's renderer over it; textures told
    void handleEvent(const SDL_Event& event);
    Size sdlWindowSize() const;
    void noteWindowPlacement();
    void logPicture() const;

    std::string _title;
    bool _headless = false;
    bool _virtualClock = false;
    double _virtualTime = 0;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    SDL_Surface* _target = nullptr; // headless pixels
    std::unique_ptr<SdlRenderer> _renderer;
    Color4B _clearColor{0, 0, 0, 255};
    bool _quitRequested = false;
    bool _inBackground = false;
    bool _mouseDown = false;
    bool _presentedOnce = false;
    std::unordered_map<long long, int> _fingers; // SDL finger id -> touch id
    int _nextFingerTouchId = 1;
    std::string _screenshotPath;
    bool _screenshotWritten = false;
    bool _startedVideo = false;
    bool _preparedGl = false; // a load of SDL's GL library taken over from prepareDisplay
    Size _frame; // fixed at opening; zero: follow the output (headless, the page)
    // The last windowed size and place, kept across full screen.
    int _windowed[4] = {0, 0, 0, 0}; // x, y, w, h
};

} // namespace eng
