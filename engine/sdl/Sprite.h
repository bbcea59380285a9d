// A node that shows a rectangle of a texture, tinted by its colour and faded by its
// opacity. Anchor at its centre.
#pragma once

#include "engine/core/Node.h"

#include <string>

namespace eng {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // No texture: draws nothing, zero size.
    static Sprite* create();
    // Null plus one log line naming the file when the picture is missing or corrupt.
    static Sprite* create(const std::string& file);
    // `rect` in points on the picture (top-left origin), scaled by the content scale factor.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null plus one log line when the frame cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole picture of `file`; false (and the old picture kept) when it cannot load.
    bool setTexture(const std::string& file);
    // Shows the whole texture; null clears the sprite.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return _texture; }
    void setSpriteFrame(SpriteFrame* frame);
    // The shown part of the texture in points (top-left origin); becomes the content size.
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) override;

protected:
    Sprite();
    ~Sprite() override;

private:
    void useTexture(Texture* texture);
    void setRectInPixels(const Rect& pixels);

    Texture* _texture = nullptr; // retained
    Rect _rectInPixels;
    bool _flippedX = false, _flippedY = false;
};

} // namespace eng
