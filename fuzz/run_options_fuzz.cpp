// Fuzzes the launcher's command-line parser; the input is the argument list, split at NUL
// bytes. Invariants: a refusal gives a reason; accepted values lie within their documented
// ranges; and the accepted options, written out as a command line again, parse to the same.
#include "engine/core/RunOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The input bytes become arguments, which are parsed into one RunOptions; if accepted, it is
// range-checked, rendered back to arguments and parsed into a second one for comparison. broken()
// never returns, so each step may rely on the checks before it. A new option has to be added both
// to render and to the final comparison, or the round trip does not cover it.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

bool parse(const std::vector<std::string>& args, eng::RunOptions& options, std::string& error) {
    std::vector<const char*> argv{"numbrook"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return eng::parseRunOptions(int(argv.size()), argv.data(), options, error);
}

std::vector<std::string> render(const eng::RunOptions& o) {
    char ppp[32];
    // Without a precision, to_chars writes the shortest digits that read back to the same value,
    // so the floats can be compared exactly later. It adds no terminating zero, hence the end
    // pointer. The range check before render keeps the text well within 32 bytes.
    const auto end = std::to_chars(ppp, ppp + sizeof ppp, o.pixelsPerPoint, std::chars_format::fixed).ptr;
    std::vector<std::string> args = {"--size", std::to_string(o.width) + "x" + std::to_string(o.height),
                                     "--pixels-per-point", std::string(ppp, end), "--frames", std::to_string(o.frames)};
    // Unset flags and empty paths are left out, so they come back equal only if a fresh RunOptions
    // has them unset too.
    if (o.headless) args.push_back("--headless");
    if (o.fullscreen) args.push_back("--fullscreen");
    if (!o.screenshot.empty()) args.insert(args.end(), {"--screenshot", o.screenshot});
    if (!o.dataDir.empty()) args.insert(args.end(), {"--data-dir", o.dataDir});
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size && args.size() < 32; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    // The last piece needs no NUL after it and is kept even when empty: "--headless" plus a NUL
    // gives two arguments, the second empty. After 32 split arguments this adds a 33rd, and the
    // remaining bytes are ignored.
    if (size > 0) args.push_back(current);

    eng::RunOptions o;
    std::string error;
    if (!parse(args, o, error)) {
        if (error.empty()) broken("a refusal without a reason");
        return 0;
    }
    if (!error.empty()) broken("an accepted command line with an error");
    if (o.width < 1 || o.width > 16384 || o.height < 1 || o.height > 16384) broken("size out of range");
    // NaN compares false with both limits, so only isfinite catches it.
    if (!std::isfinite(o.pixelsPerPoint) || o.pixelsPerPoint < 0.25f || o.pixelsPerPoint > 8)
        broken("pixels per point out of range");
    if (o.frames < 0 || o.frames > 100000000) broken("frames out of range");

    eng::RunOptions again;
    std::string againError;
    if (!parse(render(o), again, againError)) broken("the options written out do not parse");
    if (again.width != o.width || again.height != o.height || again.pixelsPerPoint != o.pixelsPerPoint ||
        again.headless != o.headless || again.fullscreen != o.fullscreen || again.frames != o.frames || again.screenshot != o.screenshot ||
        again.dataDir != o.dataDir)
        broken("the options written out parse to others");
    return 0;
}
