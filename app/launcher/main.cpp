// Native launcher: process start-up only. Parses the command line, makes the
// application object (the game, or a demo with --demo) and hands both to the engine's run
// entry in libnumbrook.so. The page's program (built with emscripten) is this same main.
#include "demo/DemoCommandLine.h"
#include "engine/core/Log.h"
#include "engine/sdl/RunApplication.h"
#include "game/screens/KoAppDelegate.h"
#include "game/screens/KoGameCommandLine.h"

#include <string>
#include <vector>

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
    return eng::runApplication(*launch.app, launch.options);
}
