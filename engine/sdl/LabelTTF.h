// A text node drawn with a TrueType font. Lines break at "\n" (and at the box width when
// dimensions are set). Rendered at the screen's pixel density, so it stays crisp.
// Anchor at its centre; an empty text is a zero-size label.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/TextAlignment.h"

#include <string>

namespace eng {

class Texture;

class LabelTTF : public Node {
public:
    // `fontSize` in points. `dimensions` zero = the box grows with the text. Null plus one
    // log line naming the file when the font cannot be opened.
    static LabelTTF* create(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                            TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithString(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // False (font kept) when the new font cannot be opened.
    bool setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return _fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // The glyphs' colour and alpha; the node colour and opacity multiply on top.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // Size of the rendered text in points (without dimensions it equals the content size).
    Size getTextSize() const { return _textSize; }
    // Times the text was rasterised; lets tests see that unchanged text is not redrawn.
    unsigned getRenderCount() const { return _renderCount; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) override;

protected:
    LabelTTF();
    ~LabelTTF() override;

private:
    bool render();
    void updateContentSize();

    std::string _text, _fontFile, _fontPath;
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
    Color4B _textColor{255, 255, 255, 255};
    Texture* _texture = nullptr; // owned (one reference), null for empty text
    Size _textSize;
    float _renderedScale = 0;
    unsigned _renderCount = 0;
};

} // namespace eng
