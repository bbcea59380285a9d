// ZoDesktopApplication: the application as the Java desktop host runs it (start-up code of
// the desktop host's native half, at the top of the tree beside the native launcher). It
// wraps the program's own application and passes every engine hook on to it; besides, it
// reports the lifecycle to the Java host (Launcher.onCreate, onPause, onResume on the engine
// thread), which calls the library's entry points as a phone's host does. So going to the
// background runs the engine's own hook and also sends the host's message 19; coming back, 18.
// Depends on: engine Application and RunOptions; host/ZrJniHelper.h.
//
// NOTE: the host's own dialogs take the keyboard focus from the game's window, which the
// engine counts as going to the background. While one is open that does not count (as a
// dialog on a phone does not pause the game); when the last closes the window's state is
// set right again (dialogsClosed).
#pragma once

#include "engine/core/Application.h"
#include "engine/core/RunOptions.h"

class ZoDesktopApplication : public eng::Application {
public:
    // NOTE: construct it after `app`: the engine calls the application made last.
    ZoDesktopApplication(eng::Application& app, const eng::RunOptions& options);
    ~ZoDesktopApplication() override;

    // The one that runs, or null; engine thread only.
    static ZoDesktopApplication* running();

    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    eng::SurfaceAttributes getSurfaceAttributes() const override { return m_app.getSurfaceAttributes(); }

    // The host's dialogs: counted from any thread.
    static void dialogOpened();
    static void dialogClosed();

private:
    // Engine thread: the last dialog has closed.
    void dialogsClosed();

    eng::Application& m_app;
    eng::RunOptions m_options;
    // A background report that came while a dialog of the host was open, not passed on.
    bool m_backgroundHeld = false;
};
