// The command line of the programs that start the demo: the native launcher and the Java
// desktop host read it alike. "--demo engine|ui" picks the application, "--verbose" copies
// the platform log to stderr, and every other flag belongs to the engine (RunOptions).
// Depends on: engine RunOptions and Application; the demo applications; the platform log.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/RunOptions.h"

#include <memory>

namespace nbdemo {

struct DemoLaunch {
    eng::RunOptions options;
    std::unique_ptr<eng::Application> app;
};

// argv[0] is skipped. On bad input logs the reason and the usage line and returns false
// (the programs then exit with code 2).
bool parseDemoCommandLine(int argc, const char* const* argv, DemoLaunch& launch);

} // namespace nbdemo
