// Native launcher: process start-up only. Parses the command line, makes the
// application object (the game, or a demo with --demo) and hands both to the engine's run
// entry in libnumbrook.so. The page's program (built with emscripten) is this same main.
#include "demo/DemoCommandLine.h"
#include "engine/sdl/RunApplication.h"
#include "game/screens/KoAppDelegate.h"

int main(int argc, char** argv) {
    nbdemo::DemoLaunch launch;
    if (!nbdemo::parseDemoCommandLine(argc, argv, launch)) return 2;
    if (!launch.app) launch.app = std::make_unique<KoAppDelegate>();
    return eng::runApplication(*launch.app, launch.options);
}
