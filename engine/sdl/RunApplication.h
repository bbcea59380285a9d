// The run entry: launches the application and runs the frame loop on the calling
// thread until the window closes (or, with --frames, for that many frames).
#pragma once

#include "engine/core/RunOptions.h"

namespace eng {

class Application;

// Returns the process exit code: 0 after a normal end, 1 when the launch fails, no
// drawing surface can be made, or the screenshot asked for was not written. No exception
// leaves it.
int runApplication(Application& app, const RunOptions& options);

// Asks the running loop to quit at its next frame, the way closing the window does (through
// the background, which saves). Async-signal-safe: a signal handler may call it.
void requestQuitFromSignal();

} // namespace eng
