// SpriteFrame: texture reference and rectangle. Depends on Texture.
#include "engine/sdl/SpriteFrame.h"

#include "engine/sdl/Texture.h"

namespace eng {

// Pairs a retained texture with a pixel rectangle checked against its bounds, returning an
// autoreleased frame that the caller must retain to keep.
SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return nullptr;
    // Touching the edge is allowed: on a 64-pixel-wide texture, x 32 with width 32 passes and
    // width 33 gives null.
    if (rect.getMinX() < 0 || rect.getMinY() < 0 || rect.size.width < 0 || rect.size.height < 0 ||
        rect.getMaxX() > float(texture->getPixelsWide()) || rect.getMaxY() > float(texture->getPixelsHigh()))
        return nullptr;
    auto* f = new SpriteFrame();
    f->_texture = texture;
    texture->retain();
    f->_rect = rect;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

} // namespace eng
