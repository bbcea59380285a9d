// Fuzzes the BMFont text parser. Invariants: a refusal gives a reason and leaves nothing;
// a font that parses is self-consistent (line height, pages with names inside the font's
// folder, every glyph on an existing page and inside the declared page size); and parsing
// is deterministic, also into an object that held another font before.
#include "engine/core/BMFontConfiguration.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Relative, and no ".." part: the page stays inside the font's folder.
bool staysInFolder(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        if (name.substr(start, end == std::string::npos ? std::string::npos : end - start) == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void checkConsistent(const eng::BMFontConfiguration& f) {
    if (f.getLineHeight() <= 0) broken("line height");
    if (f.getPageWidth() <= 0 || f.getPageHeight() <= 0) broken("page size");
    if (f.getPageFiles().empty()) broken("no pages");
    for (const std::string& page : f.getPageFiles())
        if (!staysInFolder(page)) broken("a page name leaves the font's folder");
    if (f.getGlyphs().size() != f.getGlyphCount()) broken("glyph count");
    for (const auto& [codePoint, g] : f.getGlyphs()) {
        if (codePoint > 0x10FFFF) broken("code point");
        if (f.getGlyph(codePoint) != &g) broken("glyph lookup");
        if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0) broken("negative glyph rectangle");
        if (int64_t(g.x) + g.width > f.getPageWidth() || int64_t(g.y) + g.height > f.getPageHeight())
            broken("glyph outside the declared page");
        if (g.page < 0 || size_t(g.page) >= f.getPageFiles().size()) broken("glyph on a missing page");
    }
}

// Kerning has no list: it is compared for every pair of glyphs when there are few.
bool same(const eng::BMFontConfiguration& a, const eng::BMFontConfiguration& b) {
    const bool pairs = a.getGlyphCount() <= 64;
    if (a.getLineHeight() != b.getLineHeight() || a.getBase() != b.getBase() || a.getFontSize() != b.getFontSize() ||
        a.getPageWidth() != b.getPageWidth() || a.getPageHeight() != b.getPageHeight() ||
        a.getPageFiles() != b.getPageFiles() || a.getGlyphCount() != b.getGlyphCount())
        return false;
    for (const auto& [codePoint, g] : a.getGlyphs()) {
        const eng::BMFontGlyph* h = b.getGlyph(codePoint);
        if (!h || h->x != g.x || h->y != g.y || h->width != g.width || h->height != g.height ||
            h->xOffset != g.xOffset || h->yOffset != g.yOffset || h->xAdvance != g.xAdvance || h->page != g.page)
            return false;
        for (const auto& [other, unused] : a.getGlyphs()) {
            (void)unused;
            if (pairs && a.getKerning(codePoint, other) != b.getKerning(codePoint, other)) return false;
        }
    }
    return true;
}

const char* kOtherFont = "common lineHeight=9 base=7 scaleW=16 scaleH=16 pages=1\npage id=0 file=\"o.png\"\n"
                         "char id=48 x=1 y=1 width=4 height=4 xadvance=5\nkerning first=48 second=48 amount=1\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::BMFontConfiguration first;
    std::string error;
    const bool ok = first.parse(text, error);

    eng::BMFontConfiguration reused;
    std::string unusedError, secondError;
    if (!reused.parse(kOtherFont, unusedError)) broken("the reference font does not parse");
    const bool again = reused.parse(text, secondError);
    if (again != ok || secondError != error) broken("parsing is not deterministic");

    if (!ok) {
        if (error.empty()) broken("a refusal without a reason");
        if (first.getGlyphCount() != 0 || !first.getPageFiles().empty() || first.getLineHeight() != 0)
            broken("a refusal left data behind");
        return 0;
    }
    checkConsistent(first);
    if (!same(first, reused)) broken("parsing is not deterministic");
    return 0;
}
