// Run options: a strict parser of the launcher's flags.
#include "engine/core/RunOptions.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace eng {
namespace {
constexpr long kMaxSide = 16384;
constexpr long kMaxFrames = 100000000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The one rule of every number option: decimal digits, and where a fraction is allowed,
// one '.' with digits on both sides. No sign, space, exponent, hex or word, so a value
// reads the same to every user and in every locale.
bool isDecimal(const std::string& text, bool allowFraction) {
    size_t i = 0;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == 0) return false;
    if (i == text.size()) return true;
    if (!allowFraction || text[i] != '.') return false;
    const size_t fractionStart = ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i > fractionStart && i == text.size();
}

// Whole decimal number in [lo, hi].
bool parseInt(const std::string& text, long lo, long hi, long& out) {
    if (!isDecimal(text, false)) return false;
    long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Decimal number with an optional fraction in [lo, hi].
bool parseReal(const std::string& text, float lo, float hi, float& out) {
    if (!isDecimal(text, true)) return false;
    // NOTE: strtod, not from_chars: the web build's C++ library has no floating-point
    // from_chars. isDecimal has ruled out signs, exponents, hex and spaces, and the program
    // never sets a locale, so "." is the decimal point.
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !(v >= lo && v <= hi)) return false;
    out = float(v);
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
        } else if (flag == "--fullscreen") {
            options.fullscreen = true;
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
            float f = 0;
            if (!parseReal(v, 0.25f, 8, f)) {
                error = "--pixels-per-point expects a decimal number from 0.25 to 8 (such as 1.5), got \"" + v + "\"";
                return false;
            }
            options.pixelsPerPoint = f;
        } else if (flag == "--frames") {
            if (!value(v)) return false;
            long n = 0;
            if (!parseInt(v, 0, kMaxFrames, n)) {
                error = "--frames expects a whole number of frames (decimal digits), got \"" + v + "\"";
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
