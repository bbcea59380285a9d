// DemoCommandLine: the options shared by the native launcher and the Java desktop host.
#include "demo/DemoCommandLine.h"

#include "demo/DemoApplication.h"
#include "demo/ui/UiDemoApplication.h"
#include "engine/core/Log.h"
#include "platform/ZoOSInterface.h"

#include <string>
#include <vector>

namespace nbdemo {
namespace {

const char* kUsage = "usage: numbrook [--demo engine|ui] [--size WxH] [--pixels-per-point F] "
                     "[--data-dir DIR] [--fullscreen] [--headless] [--frames N] [--screenshot FILE] [--verbose] "
                     "[--record FILE] [--replay FILE]";

// The game's window: its title, its class (which a desktop's menu entry names in
// StartupWMClass), its icon, and the bands in the game's background colour.
const char* kGameTitle = "Numbrook";
const char* kWindowClass = "numbrook";
const char* kWindowIcon = "numbrook-icon.png";
const unsigned kBandColor = 0xd8e2e7; // 216, 226, 231

bool fail(const std::string& error) {
    eng::logPrint(eng::LogPriority::Error, "numbrook", "%s", error.c_str());
    eng::logPrint(eng::LogPriority::Error, "numbrook", "%s", kUsage);
    return false;
}

} // namespace

bool parseDemoCommandLine(int argc, const char* const* argv, DemoLaunch& launch) {
    std::string demo;
    std::vector<const char*> engineArgs{argc > 0 ? argv[0] : "numbrook"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--demo") {
            if (i + 1 >= argc) return fail("--demo needs a name");
            demo = argv[++i];
        } else if (arg == "--verbose") {
            zoPlatformLogSetStderr(true);
        } else {
            engineArgs.push_back(argv[i]);
        }
    }
    std::string error;
    if (!eng::parseRunOptions(static_cast<int>(engineArgs.size()), engineArgs.data(), launch.options, error))
        return fail(error);
    launch.options.windowClass = kWindowClass;
    launch.options.windowIcon = kWindowIcon;
    if (demo.empty()) {
        // The demos keep the names and the black background they give their windows.
        launch.options.windowTitle = kGameTitle;
        launch.options.bandColor = kBandColor;
        launch.app.reset(); // the program's own application: the caller makes it
    } else if (demo == "engine") {
        launch.app = std::make_unique<DemoApplication>();
    } else if (demo == "ui") {
        launch.app = std::make_unique<UiDemoApplication>();
    } else {
        return fail("unknown demo \"" + demo + "\"");
    }
    return true;
}

} // namespace nbdemo
