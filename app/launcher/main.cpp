// Native launcher: process start-up only. Parses the command line, makes the
// application object (the game, or a demo with --demo) and hands both to the engine's run
// entry in libnumbrook.so. The page's program (built with emscripten) is this same main.
#include "demo/DemoCommandLine.h"
#include "engine/core/Log.h"
#include "engine/sdl/RunApplication.h"
#include "game/screens/KoAppDelegate.h"
#include "game/screens/KoGameCommandLine.h"

#include <csignal>
#include <string>
#include <vector>

namespace {
#ifndef __EMSCRIPTEN__

const int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
bool g_handled[3] = {false, false, false}; // set before any handler can run

// The first signal ends the run the way closing the window does, so the game is saved; the
// handlers go back to the default at once, so a second signal ends the process there and then.
void onQuitSignal(int) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i)
        if (g_handled[i]) sigaction(kQuitSignals[i], &action, nullptr);
    eng::requestQuitFromSignal();
}

// NOTE: before the engine starts SDL, which then leaves these signals to us (it installs its
// own only where it finds the default). A signal that the caller ignores (nohup) stays ignored.
void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) {
        struct sigaction old {};
        if (sigaction(kQuitSignals[i], nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        g_handled[i] = true;
        sigaction(kQuitSignals[i], &action, nullptr);
    }
}

#endif
} // namespace

int main(int argc, char** argv) {
    std::vector<const char*> rest;
    std::string error;
    if (!KoGameCommandLine::take(argc, argv, rest, error)) {
        eng::logPrint(eng::LogPriority::Error, "numbrook", "%s", error.c_str());
        return 2;
    }
    nbdemo::DemoLaunch launch;
    if (!nbdemo::parseDemoCommandLine(static_cast<int>(rest.size()), rest.data(), launch)) return 2;
    if (!launch.app) launch.app = std::make_unique<KoAppDelegate>();
#ifndef __EMSCRIPTEN__
    installQuitSignals(); // the page has no signals
#endif
    return eng::runApplication(*launch.app, launch.options);
}
