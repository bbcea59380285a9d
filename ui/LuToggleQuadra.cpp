// LuToggleQuadra: four images, up and down for each state. Depends on: engine Sprite,
// SpriteFrameCache.
#include "ui/LuToggleQuadra.h"

#include "engine/sdl/Sprite.h"
#include "ui/LuCreate.h"

namespace {
// Shows one of four sprites, picked by the selected flag and by whether a touch is on the switch.
// Both loaders gather the pictures in one fixed order and pass them to initWithSprite; later image
// changes go through showOnly. A click alters the flag alone, so the caller must send onTouchOut
// after onClick, as LuTouchClick does, before the new state can be seen.
const eng::Size kNoSize(0, 0);
} // namespace

LuToggleQuadra* LuToggleQuadra::createWithFileName(const std::string& normalUp, const std::string& normalDown,
                                                   const std::string& selectedUp, const std::string& selectedDown) {
    auto* toggle = new LuToggleQuadra();
    return luCreated(toggle, toggle->initWithFileName(normalUp, normalDown, selectedUp, selectedDown));
}

bool LuToggleQuadra::initWithFileName(const std::string& normalUp, const std::string& normalDown,
                                      const std::string& selectedUp, const std::string& selectedDown) {
    // Stops at the first missing picture, so one line names it.
    eng::Sprite* sprites[4] = {};
    // The order gives the indexes their meaning in the call below: 0 and 1 are the normal pair, 2
    // and 3 the selected pair.
    const std::string* files[4] = {&normalUp, &normalDown, &selectedUp, &selectedDown};
    for (int i = 0; i < 4; ++i)
        if (!(sprites[i] = eng::Sprite::create(*files[i]))) return false;
    return initWithSprite(sprites[0], sprites[1], sprites[2], sprites[3]);
}

bool LuToggleQuadra::initWithSpriteFrameName(const std::string& normalUp, const std::string& normalDown,
                                             const std::string& selectedUp, const std::string& selectedDown) {
    eng::Sprite* sprites[4] = {};
    const std::string* names[4] = {&normalUp, &normalDown, &selectedUp, &selectedDown};
    // A missing frame returns before initWithSprite runs, so no child has been added yet.
    for (int i = 0; i < 4; ++i)
        if (!(sprites[i] = eng::Sprite::createWithSpriteFrameName(*names[i]))) return false;
    return initWithSprite(sprites[0], sprites[1], sprites[2], sprites[3]);
}

bool LuToggleQuadra::initWithSprite(eng::Sprite* normalUp, eng::Sprite* normalDown, eng::Sprite* selectedUp,
                                    eng::Sprite* selectedDown) {
    _normalUpSprite = normalUp;
    if (!normalUp) return false;
    addChild(normalUp);
    // Slots hold the addresses of the members so that the loop can assign them; their order must
    // match the sprites in the next array.
    eng::Sprite** slots[3] = {&_normalDownSprite, &_selectedUpSprite, &_selectedDownSprite};
    eng::Sprite* given[3] = {normalDown, selectedUp, selectedDown};
    for (int i = 0; i < 3; ++i) {
        *slots[i] = given[i];
        // Sprites from earlier rounds stay attached on failure: with selectedUp null, normalDown
        // is already a hidden child and _selectedDownSprite has not been assigned.
        if (!given[i]) return false;
        addChild(given[i], 1);
        given[i]->setVisible(false);
    }
    // Matches the normal up image, the only one left visible.
    _isSelected = false;
    return true;
}

void LuToggleQuadra::showOnly(eng::Sprite* shown) {
    // Compares pointers, so a null argument would hide all the sprites that exist.
    for (eng::Sprite* s : {_normalUpSprite, _normalDownSprite, _selectedUpSprite, _selectedDownSprite})
        if (s) s->setVisible(s == shown);
}

void LuToggleQuadra::onTouchIn() { showOnly(_isSelected ? _selectedDownSprite : _normalDownSprite); }

void LuToggleQuadra::onTouchOut() { showOnly(_isSelected ? _selectedUpSprite : _normalUpSprite); }

// From the unselected state, touch in shows normal down, this sets the flag to true, and touch out
// then picks selected up.
void LuToggleQuadra::onClick() { _isSelected = !_isSelected; }

eng::Rect LuToggleQuadra::getBoundingBox() const {
    return _normalUpSprite ? _normalUpSprite->getBoundingBox() : eng::Rect();
}

const eng::Size& LuToggleQuadra::getContentSize() const {
    return _normalUpSprite ? _normalUpSprite->getContentSize() : kNoSize;
}
