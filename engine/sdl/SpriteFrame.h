// A named piece of a texture: the texture plus a pixel rectangle on it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Texture;

class SpriteFrame : public Ref {
public:
    // `rectInPixels` uses the picture's pixels, origin at its top-left. Null texture or a
    // rectangle outside the texture gives null.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rectInPixels);
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* getTexture() const { return _texture; }
    const Rect& getRectInPixels() const { return _rect; }

protected:
    SpriteFrame() = default;
    ~SpriteFrame() override;

private:
    Texture* _texture = nullptr; // retained
    Rect _rect;
};

} // namespace eng
