// The drawing interface on an SDL renderer: every quad becomes two triangles of
// SDL_RenderGeometry, so any affine transform, tint and opacity compose.
#pragma once

#include "engine/core/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace eng {

class SdlRenderer : public Renderer {
public:
    // Borrows `renderer`; the owner destroys it after this object.
    explicit SdlRenderer(SDL_Renderer* renderer);

    SDL_Renderer* getSdlRenderer() const { return _renderer; }

    // World points (y up) to output pixels (y down). By default one point is one pixel
    // and the y axis is flipped about the output height.
    void setWorldToPixel(const AffineTransform& t) { _worldToPixel = t; }
    const AffineTransform& getWorldToPixel() const { return _worldToPixel; }
    void resetWorldToPixel();

    // Output size in pixels.
    int getOutputWidth() const;
    int getOutputHeight() const;

    void clear(Color4B color);
    // `texRect` is in texture pixels with the origin at the picture's top-left.
    void drawTexturedQuad(Texture* texture, const Rect& texRect, const Size& size, const AffineTransform& world,
                          Color4B color) override;
    void drawSolidQuad(const Size& size, const AffineTransform& world, Color4B color) override;

    // The current output as RGBA rows, top row first. Read before presenting: a GL back
    // buffer is undefined after the swap.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool savePNG(const std::string& path);

    // Quads drawn since the last clear; benchmarks and tests read it.
    unsigned getQuadCount() const { return _quads; }

private:
    SDL_Renderer* _renderer;
    AffineTransform _worldToPixel;
    unsigned _quads = 0;
    // Software drawing copies an opaque picture rather than blending it. A GPU blends at no
    // cost, where each change of blend mode between quads would be one more state change.
    bool _copyOpaque = false;
};

} // namespace eng
