// A text node drawn from a bitmap font (AngelCode BMFont text .fnt plus page pictures).
// Lines break at "\n". Anchor at its centre.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/TextAlignment.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class BMFontConfiguration;
class Texture;

class LabelBMFont : public Node {
public:
    // `width` > 0 fixes the box width the lines are aligned in (no wrapping). Null plus one
    // log line naming the file when the .fnt is missing or malformed or a page picture is
    // missing.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::Left);
    bool initWithString(const std::string& text, const std::string& fntFile, float width,
                        TextHAlignment alignment);
    // Forgets the parsed fonts (labels alive keep theirs).
    static void purgeCachedData();

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    void setWidth(float width);
    float getWidth() const { return _width; }
    size_t getGlyphQuadCount() const { return _quads.size(); }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) override;

    struct Font; // parsed file plus its page textures, shared between labels

protected:
    LabelBMFont();
    ~LabelBMFont() override;

private:
    void layout();

    struct Quad {
        int page;
        Rect texRect;  // pixels on the page
        Vec2 origin;   // bottom-left in points
        Size size;     // points
    };
    std::shared_ptr<Font> _font;
    std::string _text;
    float _width = 0;
    TextHAlignment _alignment = TextHAlignment::Left;
    std::vector<Quad> _quads;
};

} // namespace eng
