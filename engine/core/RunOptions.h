// Command-line options of the native launcher and tools. Depends on: nothing but the STL.
#pragma once

#include <string>

namespace eng {

struct RunOptions {
    int width = 360;  // window size in points
    int height = 640;
    float pixelsPerPoint = 1;
    bool headless = false;
    int frames = 0;          // frames to run before quitting; 0 = until the window closes
    std::string screenshot;  // PNG written after the last frame, if set
    std::string dataDir;     // writable folder, if set
};

// Flags: --size WxH, --pixels-per-point F, --headless, --frames N, --screenshot FILE,
// --data-dir DIR (each value as the next argument). argv[0] is skipped. Numbers are plain
// decimal digits, with a fraction such as "1.5" only for --pixels-per-point: no sign,
// space, exponent or hex. On bad input
// returns false with a one-line reason in `error`; `options` may then be partly set.
bool parseRunOptions(int argc, const char* const* argv, RunOptions& options, std::string& error);

} // namespace eng
