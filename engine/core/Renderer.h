// The drawing interface that nodes use. The SDL backend implements it with
// SDL_RenderGeometry; a headless run without pixels may attach none.
#pragma once

#include "engine/core/Types.h"

namespace eng {

class Texture;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the local rectangle (0,0)-(size) through `world` (node space to world points),
    // textured with the pixel rectangle `texRect` of `texture`; `color` multiplies the texels
    // (tint in rgb, opacity in a).
    virtual void drawTexturedQuad(Texture* texture, const Rect& texRect, const Size& size,
                                  const AffineTransform& world, Color4B color) = 0;
    // Draws the local rectangle (0,0)-(size) through `world` filled with `color`.
    virtual void drawSolidQuad(const Size& size, const AffineTransform& world, Color4B color) = 0;
};

} // namespace eng
