// Parsed AngelCode BMFont description (text format): line metrics, page files,
// glyph rectangles and kerning pairs. Pure data; no SDL, no files.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0; // rectangle on the page, pixels, y down
    int xOffset = 0, yOffset = 0;            // from the pen to the glyph's top-left
    int xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration {
public:
    // Parses the whole text of a .fnt file. On failure returns false and puts the first
    // problem in `error` ("line N: ..."); `*this` is then left empty.
    bool parse(const std::string& text, std::string& error);

    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    int getPageWidth() const { return _scaleW; }
    int getPageHeight() const { return _scaleH; }
    int getFontSize() const { return _fontSize; }
    // Page file names as written in the file (relative to the .fnt), indexed by page id.
    // The parser refuses a name that is absolute or has a ".." part.
    const std::vector<std::string>& getPageFiles() const { return _pageFiles; }

    // nullptr when the font has no glyph for `codePoint`.
    const BMFontGlyph* getGlyph(uint32_t codePoint) const;
    // 0 when the pair has no kerning entry.
    int getKerning(uint32_t first, uint32_t second) const;
    size_t getGlyphCount() const { return _glyphs.size(); }
    const std::unordered_map<uint32_t, BMFontGlyph>& getGlyphs() const { return _glyphs; }

private:
    void clear();

    int _lineHeight = 0, _base = 0, _scaleW = 0, _scaleH = 0, _fontSize = 0;
    std::vector<std::string> _pageFiles;
    std::unordered_map<uint32_t, BMFontGlyph> _glyphs;
    std::unordered_map<uint64_t, int> _kerning;
};

} // namespace eng
