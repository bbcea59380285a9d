// Native launcher: process start-up only. Parses the command line, makes the
// application object and hands both to the engine's run entry in libnumbrook.so.
#include "demo/DemoApplication.h"
#include "engine/Log.h"
#include "engine/RunApplication.h"
#include "engine/RunOptions.h"

#include <string>

int main(int argc, char** argv) {
    eng::RunOptions options;
    std::string error;
    if (!eng::parseRunOptions(argc, argv, options, error)) {
        eng::logPrint(eng::LogPriority::Error, "numbrook", "%s", error.c_str());
        eng::logPrint(eng::LogPriority::Error, "numbrook",
                      "usage: numbrook [--size WxH] [--pixels-per-point F] [--data-dir DIR] "
                      "[--headless] [--frames N] [--screenshot FILE]");
        return 2;
    }
    nbdemo::DemoApplication app;
    return eng::runApplication(app, options);
}
