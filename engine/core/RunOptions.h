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
    bool fullscreen = false; // start in desktop full screen

    // Set by the program, not the command line. The window's title as the player sees it
    // (empty: the name the surface is created with), its X11 class (WM_CLASS name and class;
    // empty: the program's file name), its icon (a resource; empty: none), and the colour
    // of the bands around the picture when the window's shape differs from it (0xRRGGBB).
    std::string windowTitle;
    std::string windowClass;
    std::string windowIcon;
    unsigned bandColor = 0x000000;
};

// Flags: --size WxH, --pixels-per-point F, --headless, --frames N, --screenshot FILE,
// --data-dir DIR (each value as the next argument), --fullscreen. argv[0] is skipped. Numbers are plain
// decimal digits, with a fraction such as "1.5" only for --pixels-per-point: no sign,
// space, exponent or hex. On bad input
// returns false with a one-line reason in `error`; `options` may then be partly set.
bool parseRunOptions(int argc, const char* const* argv, RunOptions& options, std::string& error);

} // namespace eng
