// LuToggleShadow: an image and its darkened pressed copy. Depends on: engine Sprite,
// SpriteFrameCache.
#include "ui/LuToggleShadow.h"

#include "engine/sdl/Sprite.h"
#include "ui/LuCreate.h"

namespace {
const eng::Size kNoSize(0, 0);
} // namespace

LuToggleShadow* LuToggleShadow::createWithFileName(const std::string& file) {
    auto* toggle = new LuToggleShadow();
    return luCreated(toggle, toggle->initWithFileName(file));
}

bool LuToggleShadow::initWithFileName(const std::string& file) { return initWithSprite(eng::Sprite::create(file)); }

bool LuToggleShadow::initWithSpriteFrameName(const std::string& name) {
    return initWithSprite(eng::Sprite::createWithSpriteFrameName(name));
}

bool LuToggleShadow::initWithSprite(eng::Sprite* sprite) {
    _sprite = sprite;
    if (!sprite) return false;
    addChild(sprite);
    // The pressed look: the same picture with a black copy of its own shape on top, so
    // nothing moves or scales and the change is immediate.
    _pressedSprite = eng::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    eng::Sprite* shade = eng::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    if (!_pressedSprite || !shade) return false;
    addChild(_pressedSprite, 1);
    _pressedSprite->setVisible(false);
    shade->setColor(eng::Color3B(0, 0, 0));
    shade->setOpacity(kShadeOpacity);
    shade->setAnchorPoint(eng::Vec2(0, 0));
    _pressedSprite->addChild(shade);
    return true;
}

void LuToggleShadow::onTouchIn() {
    _sprite->setVisible(false);
    _pressedSprite->setVisible(true);
}

void LuToggleShadow::onTouchOut() {
    _sprite->setVisible(true);
    _pressedSprite->setVisible(false);
}

eng::Rect LuToggleShadow::getBoundingBox() const { return _sprite ? _sprite->getBoundingBox() : eng::Rect(); }

const eng::Size& LuToggleShadow::getContentSize() const { return _sprite ? _sprite->getContentSize() : kNoSize; }

void LuToggleShadow::setOpacity(uint8_t opacity) {
    if (_sprite) _sprite->setOpacity(opacity);
    if (_pressedSprite) _pressedSprite->setOpacity(opacity);
}
