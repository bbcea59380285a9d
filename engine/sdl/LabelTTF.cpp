// LabelTTF: SDL_ttf text rasterised white once per change and tinted when drawn, so a
// colour change costs no re-render. Depends on Node, Director, FontCache, Texture,
// Renderer, the resource path seam and SDL2_ttf.
#include "engine/sdl/LabelTTF.h"

#include "engine/core/Director.h"
#include "engine/sdl/FontCache.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/ResourcePath.h"
#include "engine/sdl/Texture.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Output pixels per world point: the frame over the visible design area.
float screenPixelsPerPoint() {
    Director* d = Director::getInstance();
    Size frame = d->getFrameSize();
    Size visible = d->getVisibleSize();
    // A 1920 pixel frame showing 960 points gives 2. Without a visible width yet, the content
    // scale factor stands in.
    float s = visible.width > 0 ? frame.width / visible.width : d->getContentScaleFactor();
    if (!(s > 0)) s = 1;
    // Bounds the raster size, so an extreme window cannot ask for huge or vanishing glyphs.
    return std::clamp(s, 0.25f, 8.0f);
}

int wrappedAlign(TextHAlignment a) {
    switch (a) {
    case TextHAlignment::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextHAlignment::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextHAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

LabelTTF::LabelTTF() { _anchorPoint = Vec2(0.5f, 0.5f); }

LabelTTF::~LabelTTF() {
    if (_texture) _texture->release();
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontFile, float fontSize,
                           const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new LabelTTF();
    return finishCreate(label, label->initWithString(text, fontFile, fontSize, dimensions, h, v));
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    _text = text;
    _fontFile = fontFile;
    _fontPath = resolveResourcePath(fontFile);
    // A size that is zero, negative or NaN falls back to 12 points.
    _fontSize = fontSize > 0 ? fontSize : 12;
    _dimensions = dimensions;
    _hAlignment = h;
    _vAlignment = v;
    // Opening the font here makes a missing file fail the factory, even for empty text.
    if (!FontCache::getInstance()->getFont(_fontPath, int(std::lround(_fontSize * screenPixelsPerPoint()))))
        return false;
    return render();
}

bool LabelTTF::render() {
    float scale = screenPixelsPerPoint();
    // Recorded before anything can fail, so draw() does not retry a failed render every frame at
    // an unchanged scale.
    _renderedScale = scale;
    ++_renderCount;
    markSceneDirty();
    // Leaves the label without a picture; a box set through _dimensions keeps its size, since
    // updateContentSize() prefers it.
    auto clearText = [this]() {
        if (_texture) _texture->release();
        _texture = nullptr;
        _textSize = Size();
        updateContentSize();
    };
    if (_text.empty()) {
        clearText();
        return true;
    }
    // The font is opened at output size: 24 points at scale 1.5 asks for 36 pixels, so the quad
    // maps about one texel to one screen pixel.
    TTF_Font* font = FontCache::getInstance()->getFont(_fontPath, int(std::lround(_fontSize * scale)));
    if (!font) {
        clearText();
        return false;
    }
    // NOTE: fonts are shared; the alignment must be set before every render.
    TTF_SetFontWrappedAlign(font, wrappedAlign(_hAlignment));
    // A wrap width of 0 makes SDL_ttf break at newlines only.
    Uint32 wrap = _dimensions.width > 0 ? Uint32(std::lround(_dimensions.width * scale)) : 0;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, _text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (!surface) {
        // A text of only line breaks has zero width: an empty label, not a fault.
        clearText();
        return true;
    }
    if (_texture) {
        // Reuses the label's texture object, so the reference taken at creation stays the only one
        // to release.
        _texture->updateWithSurface(surface);
    } else {
        _texture = Texture::createWithSurface(surface);
        if (_texture) _texture->retain(); // kept past the frame's deferred release
    }
    // Back to points: a picture 90 pixels wide at scale 1.5 occupies 60. This keeps the label's
    // size nearly steady when the window scale changes.
    _textSize = _texture ? Size(float(_texture->getPixelsWide()) / scale, float(_texture->getPixelsHigh()) / scale)
                         : Size();
    updateContentSize();
    return true;
}

void LabelTTF::updateContentSize() {
    // Each axis is decided on its own: a fixed width with zero height wraps the text and grows as
    // tall as the result.
    if (_dimensions.width > 0 || _dimensions.height > 0)
        setContentSize(Size(_dimensions.width > 0 ? _dimensions.width : _textSize.width,
                            _dimensions.height > 0 ? _dimensions.height : _textSize.height));
    else
        setContentSize(_textSize);
}

void LabelTTF::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    render();
}

bool LabelTTF::setFontName(const std::string& fontFile) {
    std::string path = resolveResourcePath(fontFile);
    if (path == _fontPath) return true;
    // The new font is opened before any field changes, so on failure the label keeps its old font
    // and picture.
    if (!FontCache::getInstance()->getFont(path, int(std::lround(_fontSize * screenPixelsPerPoint()))))
        return false;
    _fontFile = fontFile;
    _fontPath = path;
    render();
    return true;
}

void LabelTTF::setFontSize(float size) {
    // Unlike the initial size, an invalid size here is ignored rather than replaced by 12.
    if (!(size > 0) || size == _fontSize) return;
    _fontSize = size;
    render();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == _dimensions) return;
    // Only the width affects where lines wrap; a new height changes the box and reuses the
    // picture.
    bool wrapChanged = dimensions.width != _dimensions.width;
    _dimensions = dimensions;
    if (wrapChanged)
        render();
    else
        updateContentSize();
    markSceneDirty();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == _hAlignment) return;
    _hAlignment = alignment;
    render(); // the alignment of lines inside the picture changes
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == _vAlignment) return;
    _vAlignment = alignment;
    // The vertical alignment is applied as an offset in draw(), so the picture stays valid.
    markSceneDirty();
}

void LabelTTF::setTextColor(const Color4B& color) {
    if (color == _textColor) return;
    _textColor = color;
    markSceneDirty();
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) {
    // The window or design scale changed since the last render: rasterise again.
    if (std::fabs(screenPixelsPerPoint() - _renderedScale) > 1e-3f) render();
    // Tested after the possible re-render, which may have dropped the texture.
    if (!_texture || alpha == 0) return;
    const Size& box = getContentSize();
    float x = 0, y = 0;
    switch (_hAlignment) {
    case TextHAlignment::Left: x = 0; break;
    // Places the whole picture in the box; lines inside it were already aligned by SDL_ttf. Text
    // larger than the box gives a negative offset and overflows, as nothing clips it here.
    case TextHAlignment::Center: x = (box.width - _textSize.width) / 2; break;
    case TextHAlignment::Right: x = box.width - _textSize.width; break;
    }
    switch (_vAlignment) {
    // y points up and the quad starts at its bottom-left, so the top needs the height difference:
    // box 50, text 20 gives y = 30.
    case TextVAlignment::Top: y = box.height - _textSize.height; break;
    case TextVAlignment::Center: y = (box.height - _textSize.height) / 2; break;
    case TextVAlignment::Bottom: y = 0; break;
    }
    const Color3B& c = getColor();
    // Multiplies node colour by text colour, with 255 as one: 128 and 128 give 64. The products
    // are computed as int, so they do not wrap before the division.
    Color4B tint(uint8_t(c.r * _textColor.r / 255), uint8_t(c.g * _textColor.g / 255),
                 uint8_t(c.b * _textColor.b / 255), uint8_t(alpha * _textColor.a / 255));
    AffineTransform t = world * AffineTransform{1, 0, 0, 1, x, y};
    renderer.drawTexturedQuad(_texture, Rect(0, 0, float(_texture->getPixelsWide()), float(_texture->getPixelsHigh())),
                              _textSize, t, tint);
}

} // namespace eng
