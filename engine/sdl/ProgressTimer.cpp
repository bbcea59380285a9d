// ProgressTimer: a sprite cut to a share of its width. Depends on Node, Sprite, Director
// (content scale factor), Renderer, Log.
#include "engine/sdl/ProgressTimer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/sdl/Sprite.h"

namespace eng {

// Draws the left share of a sprite's picture as one quad. The sprite is held by reference count
// and not added as a child; draw reads its texture, rectangle, colour and opacity on each call.
// setPercentage keeps the share in range and marks the scene dirty when it changes.
ProgressTimer::ProgressTimer() { _anchorPoint = Vec2(0.5f, 0.5f); }

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* bar = new ProgressTimer();
    return finishCreate(bar, bar->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        ENG_WARN("ProgressTimer", "a progress bar needs a sprite");
        return false;
    }
    if (!Node::init()) return false;
    safeAssign(_sprite, sprite);
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    float p = percentage > 0 ? percentage : 0; // NaN falls to 0 here
    if (p > 100) p = 100;
    // Compared after clamping, so going from 100 to 150 asks for no redraw.
    if (p == _percentage) return;
    _percentage = p;
    markSceneDirty();
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha) {
    if (!_sprite || !_sprite->getTexture() || _percentage <= 0) return;
    // Integer division rounds down: alpha 200 with opacity 128 gives 100, while alpha 1 with
    // opacity 128 gives 0 and draws nothing.
    const unsigned a = unsigned(alpha) * _sprite->getOpacity() / 255;
    if (a == 0) return;
    float scale = Director::getInstance()->getContentScaleFactor();
    if (!(scale > 0)) scale = 1;
    const float share = _percentage / 100;
    const Rect r = _sprite->getTextureRect();
    // The same share cuts the texture rectangle and the quad, so the picture is cropped, not
    // squeezed. At 25 percent and scale 2, a sprite 80 points wide uses 40 texture pixels on a
    // quad 20 points wide.
    const Rect pixels(r.origin.x * scale, r.origin.y * scale, r.size.width * share * scale, r.size.height * scale);
    const Size& size = getContentSize();
    const Color3B& c = _sprite->getColor();
    renderer.drawTexturedQuad(_sprite->getTexture(), pixels, Size(size.width * share, size.height), world,
                              Color4B(c.r, c.g, c.b, uint8_t(a)));
}

} // namespace eng
