// Native launcher: process start-up only. Parses the command line, makes the
// application object and hands both to the engine's run entry in libnumbrook.so.
#include "demo/DemoCommandLine.h"
#include "engine/sdl/RunApplication.h"

int main(int argc, char** argv) {
    nbdemo::DemoLaunch launch;
    if (!nbdemo::parseDemoCommandLine(argc, argv, launch)) return 2;
    return eng::runApplication(*launch.app, launch.options);
}
