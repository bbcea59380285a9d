// WindowPlacement: the one-line text of the window's placement.
#include "engine/core/WindowPlacement.h"

#include <charconv>

namespace eng {
namespace {

// Turns a window placement into one line of eight space-separated decimal integers and back.
// Writing checks no ranges, while parsing takes the fields in the same order through one strict
// integer reader. A default placement, with width 0, can therefore be written but is refused when
// read.
constexpr int kMaxSide = 16384;
constexpr int kMaxPlace = 65536;

// One decimal integer (an optional minus, digits) followed by one space or, for the last,
// an optional line end.
bool readInt(const char*& at, const char* end, int lo, int hi, bool last, int& out) {
    int v = 0;
    // from_chars skips no leading space, takes no plus sign and reports overflow as an error, so
    // two spaces between fields fail at the second one.
    const auto [next, ec] = std::from_chars(at, end, v);
    if (ec != std::errc() || next == at || v < lo || v > hi) return false;
    at = next;
    out = v;
    // The last field must use up the text: "100" and "100" with one line end pass, "100 " does
    // not.
    if (last) {
        if (at != end && *at == '\n') ++at;
        return at == end;
    }
    if (at == end || *at != ' ') return false;
    ++at;
    return true;
}

} // namespace

bool WindowPlacement::operator==(const WindowPlacement& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height && fullscreen == o.fullscreen &&
           designWidth == o.designWidth && designHeight == o.designHeight &&
           pixelsPerPointCentis == o.pixelsPerPointCentis;
}

std::string formatWindowPlacement(const WindowPlacement& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.width) + " " +
           std::to_string(p.height) + " " + (p.fullscreen ? "1" : "0") + " " + std::to_string(p.designWidth) + " " +
           std::to_string(p.designHeight) + " " + std::to_string(p.pixelsPerPointCentis) + "\n";
}

bool parseWindowPlacement(const std::string& text, WindowPlacement& out) {
    const char* at = text.data();
    const char* end = at + text.size();
    // Fields go into a local first, so a line that fails halfway leaves out as it was.
    WindowPlacement p;
    int full = 0;
    if (!readInt(at, end, -kMaxPlace, kMaxPlace, false, p.x) || !readInt(at, end, -kMaxPlace, kMaxPlace, false, p.y) ||
        !readInt(at, end, 1, kMaxSide, false, p.width) || !readInt(at, end, 1, kMaxSide, false, p.height) ||
        !readInt(at, end, 0, 1, false, full) || !readInt(at, end, 1, kMaxSide, false, p.designWidth) ||
        !readInt(at, end, 1, kMaxSide, false, p.designHeight) ||
        !readInt(at, end, 25, 800, true, p.pixelsPerPointCentis))
        return false;
    p.fullscreen = full == 1;
    out = p;
    return true;
}

} // namespace eng
