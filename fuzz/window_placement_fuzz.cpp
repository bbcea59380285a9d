// Fuzzes the parser of the kept window placement (a file in the writable folder). Invariants:
// an accepted line has every field within its range, and written out again it reads back the
// same; a refused one leaves the result untouched.
#include "engine/core/WindowPlacement.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::WindowPlacement p;
    p.width = -1;
    if (!eng::parseWindowPlacement(text, p)) {
        if (p.width != -1) broken("a refused line changed the result");
        return 0;
    }
    if (p.width < 1 || p.width > 16384 || p.height < 1 || p.height > 16384) broken("size out of range");
    if (p.x < -65536 || p.x > 65536 || p.y < -65536 || p.y > 65536) broken("place out of range");
    if (p.designWidth < 1 || p.designHeight < 1 || p.designWidth > 16384 || p.designHeight > 16384)
        broken("picture size out of range");
    if (p.pixelsPerPointCentis < 25 || p.pixelsPerPointCentis > 800) broken("pixels per point out of range");
    eng::WindowPlacement again;
    if (!eng::parseWindowPlacement(eng::formatWindowPlacement(p), again)) broken("the line written out does not parse");
    if (!(again == p)) broken("the line written out parses to another placement");
    return 0;
}
