// A text node drawn from a character map: one picture of equal cells, read left to right and
// top to bottom, the first cell showing `startChar`. Every byte of the text takes one cell's
// width; a byte the map does not hold leaves its cell empty. Anchor at its centre.
#pragma once

#include "engine/core/Node.h"
#include "engine/sdl/LabelProtocol.h"

#include <string>

namespace eng {

class Texture;

class LabelAtlas : public Node, public LabelProtocol {
public:
    // `itemWidth`, `itemHeight` in points (times the content scale factor gives the cell in
    // pixels). Null plus one log line when the picture cannot be loaded or a cell size is not
    // positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, float itemWidth,
                              float itemHeight, unsigned char startChar);
    static LabelAtlas* createWithTexture(const std::string& text, Texture* charMap, float itemWidth,
                                         float itemHeight, unsigned char startChar);
    bool initWithTexture(const std::string& text, Texture* charMap, float itemWidth, float itemHeight,
                         unsigned char startChar);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return _text; }
    Texture* getTexture() const { return _texture; }
    // The pixel rectangle (top-left origin) of the byte's cell; false when the map has none.
    bool getCellRect(unsigned char c, Rect& pixels) const;

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) override;

protected:
    LabelAtlas();
    ~LabelAtlas() override;

private:
    std::string _text;
    Texture* _texture = nullptr; // retained
    float _itemWidth = 0, _itemHeight = 0;
    unsigned char _startChar = 0;
};

} // namespace eng
