// LabelBMFont: lays glyph quads out from a BMFontConfiguration and draws them from the
// page textures. Depends on Node, Director (content scale), BMFontConfiguration,
// TextureCache, Texture, Renderer, the resource path seam, SDL2 (file reading).
#include "engine/sdl/LabelBMFont.h"

#include "engine/core/BMFontConfiguration.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/ResourcePath.h"
#include "engine/sdl/Texture.h"
#include "engine/sdl/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <map>

namespace eng {

// Turns a text and a .fnt file into positioned quads, then draws those quads from the font's page
// textures. loadFont parses a file once per resolved path and shares the result through a cache;
// each label holds a shared_ptr, so a Font and its retained pages live until the cache and the
// last label let go. Setters that change text, width or alignment rerun layout(), which rebuilds
// all quads in two passes: font pixels first, then aligned points. draw() only places and tints
// what layout() left.
struct LabelBMFont::Font {
    BMFontConfiguration config;
    std::vector<Texture*> pages; // retained
    ~Font() {
        for (Texture* t : pages) t->release();
    }
};

namespace {

constexpr const char* kTag = "LabelBMFont";
// 4 << 20 is 4194304 bytes (4 MiB); a larger file is refused before any memory is reserved for it.
constexpr size_t kMaxFntBytes = 4 << 20;

std::map<std::string, std::shared_ptr<LabelBMFont::Font>>& fontCache() {
    static std::map<std::string, std::shared_ptr<LabelBMFont::Font>> cache;
    return cache;
}

bool readWholeFile(const std::string& path, std::string& out) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    Sint64 size = SDL_RWsize(rw);
    // SDL_RWsize returns a negative value on error, so the sign is tested before the cast to
    // size_t.
    bool ok = size >= 0 && size_t(size) <= kMaxFntBytes;
    if (ok) {
        out.resize(size_t(size));
        // An empty file counts as read, leaving it to the parser to judge; a short read is a
        // failure.
        ok = size == 0 || SDL_RWread(rw, out.data(), 1, size_t(size)) == size_t(size);
    }
    SDL_RWclose(rw);
    return ok;
}

std::shared_ptr<LabelBMFont::Font> loadFont(const std::string& fntFile) {
    std::string path = resolveResourcePath(fntFile);
    auto it = fontCache().find(path);
    // The key is the resolved path, so different names that resolve to the same file share one
    // Font.
    if (it != fontCache().end()) return it->second;
    std::string text, error;
    if (!readWholeFile(path, text)) {
        ENG_WARN(kTag, "cannot read font file '%s'", path.c_str());
        return nullptr;
    }
    auto font = std::make_shared<LabelBMFont::Font>();
    if (!font->config.parse(text, error)) {
        ENG_WARN(kTag, "malformed font file '%s': %s", path.c_str(), error.c_str());
        return nullptr;
    }
    std::string dir = directoryOf(path);
    const BMFontConfiguration& cfg = font->config;
    for (const std::string& page : cfg.getPageFiles()) {
        // NOTE: pages are named relative to the .fnt, not to the search paths.
        Texture* t = TextureCache::getInstance()->addImage(dir + page);
        // Dropping the half-filled Font here runs its destructor, which releases the pages
        // retained so far.
        if (!t) return nullptr; // the texture loader logged the page's name
        t->retain();
        // Kept in the order of getPageFiles(), since glyphs refer to their page by index.
        font->pages.push_back(t);
        // Glyph rectangles are checked against the declared size; on another size only the
        // glyphs that lie on the real page are drawn (see layout()).
        if (t->getPixelsWide() != cfg.getPageWidth() || t->getPixelsHigh() != cfg.getPageHeight())
            ENG_WARN(kTag, "font page '%s' is %d x %d pixels, but '%s' declares %d x %d: glyphs off the page are not drawn",
                     (dir + page).c_str(), t->getPixelsWide(), t->getPixelsHigh(), path.c_str(), cfg.getPageWidth(),
                     cfg.getPageHeight());
    }
    // Stored only once every page has loaded, so a failed load is tried again on the next request.
    fontCache()[path] = font;
    return font;
}

// Decodes one UTF-8 sequence; malformed bytes come out as U+FFFD, one byte at a time.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the length: 110 starts two bytes, 1110 three, 11110 four. A
    // stray continuation byte or any other pattern yields 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + size_t(k));
        if ((cc >> 6) != 2) {
            // Steps over the lead byte alone, so the byte that broke the sequence is read again as
            // a start: E2 41 gives U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: for C3 A9, 3 << 6 | 0x29 gives 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(len);
    return cp;
}

} // namespace

LabelBMFont::LabelBMFont() { _anchorPoint = Vec2(0.5f, 0.5f); }
LabelBMFont::~LabelBMFont() = default;

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    auto* label = new LabelBMFont();
    return finishCreate(label, label->initWithString(text, fntFile, width, alignment));
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    if (!Node::init()) return false;
    _font = loadFont(fntFile);
    if (!_font) return false;
    _text = text;
    // Zero stands for "as wide as the widest line"; negative widths and NaN become zero too.
    _width = width > 0 ? width : 0;
    _alignment = alignment;
    layout();
    return true;
}

void LabelBMFont::purgeCachedData() { fontCache().clear(); }

void LabelBMFont::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    layout();
}

void LabelBMFont::setWidth(float width) {
    width = width > 0 ? width : 0;
    if (width == _width) return;
    _width = width;
    layout();
}

void LabelBMFont::layout() {
    _quads.clear();
    markSceneDirty();
    if (!_font) {
        setContentSize(Size());
        return;
    }
    const BMFontConfiguration& cfg = _font->config;
    float csf = Director::getInstance()->getContentScaleFactor();
    if (!(csf > 0)) csf = 1;
    const float lineHeight = float(cfg.getLineHeight()) / csf;

    // Pass 1: glyphs per line in font pixels, and each line's width.
    struct LineQuads {
        size_t first, count;
        float width;
    };
    std::vector<LineQuads> lines;
    // There is at least one line even for empty text, so lines.back() is valid throughout the
    // loop.
    lines.push_back({0, 0, 0});
    int pen = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < _text.size();) {
        uint32_t cp = nextCodePoint(_text, i);
        if (cp == '\n') {
            // The pen is the sum of advances and kerning in font pixels, so a line's width can
            // differ from the extent of its visible glyphs.
            lines.back().width = float(pen) / csf;
            lines.push_back({_quads.size(), 0, 0});
            pen = 0;
            // No kerning applies across a line break.
            prev = 0;
            continue;
        }
        const BMFontGlyph* g = cfg.getGlyph(cp);
        // prev is left alone, so the glyphs on either side of a missing character are kerned as
        // neighbours.
        if (!g) continue; // a character the font lacks takes no room
        if (prev) pen += cfg.getKerning(prev, cp);
        prev = cp;
        const Texture* page = _font->pages[size_t(g->page)];
        const bool onPage = g->x + g->width <= page->getPixelsWide() && g->y + g->height <= page->getPixelsHigh();
        if (g->width > 0 && g->height > 0 && onPage) {
            Quad q;
            q.page = g->page;
            q.texRect = Rect(float(g->x), float(g->y), float(g->width), float(g->height));
            // x in font pixels for now; y measured down from the line's top.
            q.origin = Vec2(float(pen + g->xOffset), float(g->yOffset + g->height));
            q.size = Size(float(g->width) / csf, float(g->height) / csf);
            _quads.push_back(q);
            ++lines.back().count;
        }
        // Runs for glyphs without a quad too: a space has no picture but still moves the pen.
        pen += g->xAdvance;
    }
    lines.back().width = float(pen) / csf;

    float widest = 0;
    for (const LineQuads& l : lines) widest = std::max(widest, l.width);
    float boxWidth = _width > 0 ? _width : widest;
    float height = lineHeight * float(lines.size());

    // Pass 2: align each line in the box and turn positions into points, y up.
    for (size_t li = 0; li < lines.size(); ++li) {
        const LineQuads& l = lines[li];
        float dx = 0;
        if (_alignment == TextHAlignment::Center) dx = (boxWidth - l.width) / 2;
        // With a 100 point box and a 60 point line, centring shifts by 20 and right alignment by
        // 40. A line wider than a fixed box gets a negative shift and sticks out on the left.
        if (_alignment == TextHAlignment::Right) dx = boxWidth - l.width;
        float lineTop = height - lineHeight * float(li);
        for (size_t k = l.first; k < l.first + l.count; ++k) {
            Quad& q = _quads[k];
            // For two lines of height 20 at scale 1, the tops are at 40 and 20. A glyph on the
            // first line with yOffset 4 and height 12 was stored with y = 16, so its bottom edge
            // lands at 24.
            q.origin = Vec2(q.origin.x / csf + dx, lineTop - q.origin.y / csf);
        }
    }
    // Empty text still counted as one line above, so its height is zeroed here.
    setContentSize(Size(boxWidth, _text.empty() ? 0 : height));
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) {
    if (!_font || alpha == 0) return;
    const Color3B& c = getColor();
    Color4B tint(c.r, c.g, c.b, alpha);
    for (const Quad& q : _quads) {
        AffineTransform t = world * AffineTransform{1, 0, 0, 1, q.origin.x, q.origin.y};
        renderer.drawTexturedQuad(_font->pages[size_t(q.page)], q.texRect, q.size, t, tint);
    }
}

} // namespace eng
