// Sprite: a textured quad node. Depends on Node, Director (content scale factor),
// Texture, TextureCache, SpriteFrame, SpriteFrameCache, Renderer, Log.
#include "engine/sdl/Sprite.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/sdl/SpriteFrame.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/Texture.h"
#include "engine/sdl/TextureCache.h"

namespace eng {
namespace {

// Shows part of a texture as a node, keeping the shown rectangle in texture pixels and the node's
// content size in points. The factories build a sprite and run one of the init methods, which
// reach the same two helpers as the setters: one swaps the texture reference, the other stores the
// rectangle and derives the size. The content scale factor converts between the two units. Drawing
// then passes the stored rectangle, size, tint and flips to the renderer.
constexpr const char* kTag = "Sprite";

float contentScale() {
    float s = Director::getInstance()->getContentScaleFactor();
    // The result is used as a divisor, so a zero or negative factor counts as 1.
    return s > 0 ? s : 1.0f;
}


} // namespace

Sprite::Sprite() { _anchorPoint = Vec2(0.5f, 0.5f); }

Sprite::~Sprite() {
    if (_texture) _texture->release();
}

// The argument names the `s` that the macro itself declares, so the init call runs on the new
// sprite. It expands to a declaration and a return, and so must be the whole tail of a function.
#define NB_SPRITE_CREATE(...)                                                                                \
    Sprite* s = new Sprite();                                                                                \
    return finishCreate(s, (__VA_ARGS__))

Sprite* Sprite::create() { NB_SPRITE_CREATE(s->init()); }
Sprite* Sprite::create(const std::string& file) { NB_SPRITE_CREATE(s->initWithFile(file)); }
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    // A failed load needs no check here: the null texture makes initWithTexture return false.
    NB_SPRITE_CREATE(s->initWithTexture(TextureCache::getInstance()->addImage(file), rect));
}
Sprite* Sprite::createWithTexture(Texture* texture) { NB_SPRITE_CREATE(s->initWithTexture(texture)); }
Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    NB_SPRITE_CREATE(s->initWithTexture(texture, rect));
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) { NB_SPRITE_CREATE(s->initWithSpriteFrame(frame)); }
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        ENG_WARN(kTag, "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}
#undef NB_SPRITE_CREATE

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& file) {
    Texture* t = TextureCache::getInstance()->addImage(file);
    return t && initWithTexture(t);
}

bool Sprite::initWithTexture(Texture* texture) {
    // The qualified call runs the base init directly, so a subclass's override of init() is not
    // entered from here.
    if (!texture || !Node::init()) return false;
    useTexture(texture);
    setRectInPixels(Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture || !Node::init()) return false;
    useTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::useTexture(Texture* texture) {
    // Retain comes before release because both pointers may be the same texture, and releasing
    // first could destroy it.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    markSceneDirty();
}

void Sprite::setRectInPixels(const Rect& pixels) {
    _rectInPixels = pixels;
    float s = contentScale();
    // At a scale factor of 2, a 200x100 pixel picture becomes 100x50 points.
    setContentSize(Size(pixels.size.width / s, pixels.size.height / s));
    // A new rectangle can have the old size, so the redraw is requested here whatever the size
    // does.
    markSceneDirty();
}

bool Sprite::setTexture(const std::string& file) {
    Texture* t = TextureCache::getInstance()->addImage(file);
    if (!t) return false;
    setTexture(t);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    useTexture(texture);
    if (texture)
        setRectInPixels(Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
    else
        setRectInPixels(Rect());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame keeps the current picture, whereas a null texture in setTexture clears it.
    if (!frame) return;
    // Only the texture reference and a copy of the rectangle are kept, so replacing the frame in
    // the cache later leaves this sprite unchanged.
    useTexture(frame->getTexture());
    setRectInPixels(frame->getRectInPixels());
}

void Sprite::setTextureRect(const Rect& rect) {
    float s = contentScale();
    // The inverse of getTextureRect: at factor 2, points (10, 10, 50, 20) are stored as pixels
    // (20, 20, 100, 40).
    _rectInPixels = Rect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
    setContentSize(rect.size);
    markSceneDirty();
}

Rect Sprite::getTextureRect() const {
    float s = contentScale();
    return Rect(_rectInPixels.origin.x / s, _rectInPixels.origin.y / s, _rectInPixels.size.width / s,
                _rectInPixels.size.height / s);
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    markSceneDirty();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    markSceneDirty();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) {
    if (!_texture || alpha == 0) return;
    const Size& size = getContentSize();
    AffineTransform t = world;
    // A flip mirrors the quad inside its own box, so the bounding box does not move.
    if (_flippedX || _flippedY) {
        // Each flipped axis is negated and shifted back by its size: with width 100, local x 30
        // becomes 70 and 0 becomes 100.
        AffineTransform mirror{_flippedX ? -1.0f : 1.0f, 0, 0, _flippedY ? -1.0f : 1.0f,
                               _flippedX ? size.width : 0, _flippedY ? size.height : 0};
        // The mirror stands on the right so that it acts in local space, before the node's own
        // rotation and position.
        t = world * mirror;
    }
    const Color3B& c = getColor();
    renderer.drawTexturedQuad(_texture, _rectInPixels, size, t, Color4B(c.r, c.g, c.b, alpha));
}

} // namespace eng
