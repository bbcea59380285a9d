// LuRenderStatic: one sprite as a render. Depends on: engine Sprite.
#include "ui/LuRenderStatic.h"

#include "engine/sdl/Sprite.h"
#include "ui/LuCreate.h"

namespace {
// Presents one sprite as a render. The file and frame-name routes both end in initWithSprite,
// which keeps the pointer and makes the sprite a child. Box, size and opacity then come from or go
// to that sprite, not this node.
const eng::Size kNoSize(0, 0);
} // namespace

LuRenderStatic* LuRenderStatic::createWithFileName(const std::string& file) {
    auto* render = new LuRenderStatic();
    return luCreated(render, render->initWithFileName(file));
}

LuRenderStatic* LuRenderStatic::createWithSpriteFrameName(const std::string& name) {
    auto* render = new LuRenderStatic();
    return luCreated(render, render->initWithSpriteFrameName(name));
}

LuRenderStatic* LuRenderStatic::createWithSprite(eng::Sprite* sprite) {
    auto* render = new LuRenderStatic();
    return luCreated(render, render->initWithSprite(sprite));
}

bool LuRenderStatic::initWithFileName(const std::string& file) {
    return initWithSprite(eng::Sprite::create(file));
}

bool LuRenderStatic::initWithSpriteFrameName(const std::string& name) {
    return initWithSprite(eng::Sprite::createWithSpriteFrameName(name));
}

// A picture that failed to load arrives here as null; the false result travels back through the
// init methods to luCreated.
bool LuRenderStatic::initWithSprite(eng::Sprite* sprite) {
    _sprite = sprite;
    if (!sprite) return false;
    addChild(sprite);
    return true;
}

void LuRenderStatic::setTexture(const std::string& file) {
    if (_sprite) _sprite->setTexture(file);
}

eng::Rect LuRenderStatic::getBoundingBox() const { return _sprite ? _sprite->getBoundingBox() : eng::Rect(); }

// The size is returned by reference, so the case without a sprite needs an object that outlives
// the call: the file-level kNoSize.
const eng::Size& LuRenderStatic::getContentSize() const { return _sprite ? _sprite->getContentSize() : kNoSize; }

void LuRenderStatic::setOpacity(uint8_t opacity) {
    if (_sprite) _sprite->setOpacity(opacity);
}
