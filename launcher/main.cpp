// Native launcher: process start-up only. Parses the command line, makes the
// application object (the game, or a demo with --demo) and hands both to the engine's run
// entry in libnumbrook.so.
#include "demo/DemoApplication.h"
#include "game/screens/KoAppDelegate.h"
#include "demo/ui/UiDemoApplication.h"
#include "engine/core/Log.h"
#include "engine/sdl/RunApplication.h"
#include "engine/core/RunOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const char* kUsage = "usage: numbrook [--demo engine|ui] [--size WxH] [--pixels-per-point F] "
                     "[--data-dir DIR] [--headless] [--frames N] [--screenshot FILE]";

int fail(const std::string& error) {
    eng::logPrint(eng::LogPriority::Error, "numbrook", "%s", error.c_str());
    eng::logPrint(eng::LogPriority::Error, "numbrook", "%s", kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // "--demo NAME" picks the application; every other flag belongs to the engine.
    std::string demo;
    std::vector<char*> engineArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--demo") {
            if (i + 1 >= argc) return fail("--demo needs a name");
            demo = argv[++i];
        } else {
            engineArgs.push_back(argv[i]);
        }
    }
    eng::RunOptions options;
    std::string error;
    if (!eng::parseRunOptions(static_cast<int>(engineArgs.size()), engineArgs.data(), options, error))
        return fail(error);

    std::unique_ptr<eng::Application> app;
    if (demo.empty())
        app = std::make_unique<KoAppDelegate>();
    else if (demo == "engine")
        app = std::make_unique<nbdemo::DemoApplication>();
    else if (demo == "ui")
        app = std::make_unique<nbdemo::UiDemoApplication>();
    else
        return fail("unknown demo \"" + demo + "\"");
    return eng::runApplication(*app, options);
}
