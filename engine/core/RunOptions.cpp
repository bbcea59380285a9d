// Run options: a strict parser of the launcher's flags.
#include "engine/core/RunOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {
constexpr long kMaxSide = 16384;
constexpr long kMaxFrames = 100000000;

// Whole decimal number in [lo, hi], nothing else in the text.
bool parseInt(const std::string& text, long lo, long hi, long& out) {
    if (text.empty() || text[0] == '+' || text[0] == '-' || text[0] == ' ') return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}
} // namespace

bool parseRunOptions(int argc, const char* const* argv, RunOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i] ? argv[i] : "";
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc || !argv[i + 1]) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            const auto x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), 1, kMaxSide, w) ||
                !parseInt(v.substr(x + 1), 1, kMaxSide, h)) {
                error = "--size expects WIDTHxHEIGHT in points (1 to 16384), got \"" + v + "\"";
                return false;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (flag == "--pixels-per-point") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            const float f = std::strtof(v.c_str(), &end);
            if (v.empty() || errno != 0 || *end != '\0' || !std::isfinite(f) || f < 0.25f || f > 8) {
                error = "--pixels-per-point expects a number from 0.25 to 8, got \"" + v + "\"";
                return false;
            }
            options.pixelsPerPoint = f;
        } else if (flag == "--frames") {
            if (!value(v)) return false;
            long n = 0;
            if (!parseInt(v, 0, kMaxFrames, n)) {
                error = "--frames expects a whole number of frames, got \"" + v + "\"";
                return false;
            }
            options.frames = static_cast<int>(n);
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshot = v;
        } else if (flag == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            options.dataDir = v;
        } else {
            error = "unknown option \"" + flag + "\"";
            return false;
        }
    }
    return true;
}

} // namespace eng
