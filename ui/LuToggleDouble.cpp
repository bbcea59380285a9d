// LuToggleDouble: up and down images. Depends on: engine Sprite, SpriteFrameCache.
#include "ui/LuToggleDouble.h"

#include "engine/sdl/Sprite.h"
#include "ui/LuCreate.h"

namespace {
// Shows one of two sprites depending on whether the button is being pressed. The file and
// frame-name loaders both end in initWithSprite, which attaches the pair as children; after that
// onTouchIn and onTouchOut only swap visibility, so both sprites must exist before a touch
// arrives. Box and size are read from the up sprite even while it is hidden, so a down picture of
// another size does not alter the touch area.
const eng::Size kNoSize(0, 0);
} // namespace

LuToggleDouble* LuToggleDouble::createWithFileName(const std::string& upFile, const std::string& downFile) {
    auto* toggle = new LuToggleDouble();
    return luCreated(toggle, toggle->initWithFileName(upFile, downFile));
}

bool LuToggleDouble::initWithFileName(const std::string& upFile, const std::string& downFile) {
    eng::Sprite* up = eng::Sprite::create(upFile);
    if (!up) return false; // the engine has named the file; do not try the second one
    return initWithSprite(up, eng::Sprite::create(downFile));
}

bool LuToggleDouble::initWithSpriteFrameName(const std::string& upName, const std::string& downName) {
    eng::Sprite* up = eng::Sprite::createWithSpriteFrameName(upName);
    if (!up) return false;
    return initWithSprite(up, eng::Sprite::createWithSpriteFrameName(downName));
}

bool LuToggleDouble::initWithSprite(eng::Sprite* up, eng::Sprite* down) {
    _upSprite = up;
    if (!up) return false;
    addChild(up);
    _downSprite = down;
    // On this failure the up image is already attached as a child.
    if (!down) return false;
    addChild(down, 1);
    down->setVisible(false);
    return true;
}

void LuToggleDouble::onTouchIn() {
    _upSprite->setVisible(false);
    _downSprite->setVisible(true);
}

void LuToggleDouble::onTouchOut() {
    _upSprite->setVisible(true);
    _downSprite->setVisible(false);
}

eng::Rect LuToggleDouble::getBoundingBox() const { return _upSprite ? _upSprite->getBoundingBox() : eng::Rect(); }

const eng::Size& LuToggleDouble::getContentSize() const {
    // The result is a reference, so the case without an image needs an object that outlives the
    // call.
    return _upSprite ? _upSprite->getContentSize() : kNoSize;
}

void LuToggleDouble::setOpacity(uint8_t opacity) {
    if (_upSprite) _upSprite->setOpacity(opacity);
    if (_downSprite) _downSprite->setOpacity(opacity);
}
