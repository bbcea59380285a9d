// LabelAtlas: fixed-width text from a character map picture. Depends on Node, Director
// (content scale factor), Texture, TextureCache, Renderer, Log.
#include "engine/sdl/LabelAtlas.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/sdl/Texture.h"
#include "engine/sdl/TextureCache.h"

namespace eng {
namespace {

// Draws text as a row of equal cells cut from one picture, one cell per byte. The factories load
// or take the picture, initWithTexture stores it with the cell size, and setString derives the
// node's size from the byte count. No quads are kept: each draw asks getCellRect for every byte's
// source cell. Cell sizes are held in points and turned into texture pixels with the content scale
// factor at lookup.
constexpr const char* kTag = "LabelAtlas";

float contentScale() {
    float s = Director::getInstance()->getContentScaleFactor();
    return s > 0 ? s : 1.0f;
}

} // namespace

LabelAtlas::LabelAtlas() { _anchorPoint = Vec2(0.5f, 0.5f); }

LabelAtlas::~LabelAtlas() {
    if (_texture) _texture->release();
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, float itemWidth,
                               float itemHeight, unsigned char startChar) {
    Texture* map = TextureCache::getInstance()->addImage(charMapFile);
    if (!map) return nullptr; // the cache named the file
    return createWithTexture(text, map, itemWidth, itemHeight, startChar);
}

LabelAtlas* LabelAtlas::createWithTexture(const std::string& text, Texture* charMap, float itemWidth,
                                          float itemHeight, unsigned char startChar) {
    LabelAtlas* label = new LabelAtlas();
    return finishCreate(label, label->initWithTexture(text, charMap, itemWidth, itemHeight, startChar));
}

bool LabelAtlas::initWithTexture(const std::string& text, Texture* charMap, float itemWidth, float itemHeight,
                                 unsigned char startChar) {
    // The negated comparisons also reject NaN, which `itemWidth <= 0` would let through.
    if (!charMap || !(itemWidth > 0) || !(itemHeight > 0)) {
        ENG_WARN(kTag, "a character map needs a picture and a positive cell size");
        return false;
    }
    if (!Node::init()) return false;
    safeAssign(_texture, charMap);
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    // Comes after the cell size is stored, because the content size is computed from it.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    _text = text;
    // Counts bytes, not characters: a two-byte UTF-8 character widens the label by two cells.
    setContentSize(text.empty() ? Size() : Size(_itemWidth * float(text.size()), _itemHeight));
    markSceneDirty();
}

bool LabelAtlas::getCellRect(unsigned char c, Rect& pixels) const {
    if (!_texture || c < _startChar) return false;
    const float s = contentScale();
    const float cellW = _itemWidth * s, cellH = _itemHeight * s;
    // Rounds down, so a partial column at the right edge is not counted.
    const int columns = int(float(_texture->getPixelsWide()) / cellW);
    const int rows = int(float(_texture->getPixelsHigh()) / cellH);
    const int index = int(c) - int(_startChar);
    // Zero columns means the cell is wider than the picture; returning here also keeps the modulo
    // and division below from dividing by zero. With 16 x 32 pixel cells on a 160 x 32 picture and
    // '0' as start, '7' has index 7 and gives x = 112, while ':' has index 10 and is refused.
    if (columns <= 0 || index >= columns * rows) return false;
    pixels = Rect(float(index % columns) * cellW, float(index / columns) * cellH, cellW, cellH);
    return true;
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) {
    if (!_texture || alpha == 0) return;
    const Color3B& c = getColor();
    const Color4B tint(c.r, c.g, c.b, alpha);
    for (size_t i = 0; i < _text.size(); ++i) {
        Rect cell;
        // Skips the quad, but the next byte's place comes from i, so the gap stays.
        if (!getCellRect(static_cast<unsigned char>(_text[i]), cell)) continue;
        AffineTransform t = world * AffineTransform{1, 0, 0, 1, _itemWidth * float(i), 0};
        renderer.drawTexturedQuad(_texture, cell, Size(_itemWidth, _itemHeight), t, tint);
    }
}

} // namespace eng
