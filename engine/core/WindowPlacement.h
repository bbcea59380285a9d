// The desktop window's size, place and full screen state as kept between runs: one line of
// text, written at quit and read at the next start. Depends on: nothing but the STL.
#pragma once

#include <string>

namespace eng {

struct WindowPlacement {
    int x = 0, y = 0;           // top-left corner on the desktop
    int width = 0, height = 0;  // window pixels, when not in full screen
    bool fullscreen = false;
    // The picture the window was sized for (points and pixels per point in hundredths):
    // a run that asks for another one does not take this placement.
    int designWidth = 0, designHeight = 0, pixelsPerPointCentis = 0;

    bool operator==(const WindowPlacement& o) const;
};

// "x y width height fullscreen designWidth designHeight pixelsPerPointCentis" in decimal.
std::string formatWindowPlacement(const WindowPlacement& p);
// False for anything else: a field missing, extra or out of range (sizes 1 to 16384, places
// within +-65536, full screen 0 or 1, pixels per point 25 to 800 hundredths).
bool parseWindowPlacement(const std::string& text, WindowPlacement& out);

} // namespace eng
