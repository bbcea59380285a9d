// SdlRenderer: quads through SDL_RenderGeometry, read-back through
// SDL_RenderReadPixels and IMG_SavePNG. Depends on SDL2, SDL2_image, Texture, Log.
#include "engine/sdl/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/sdl/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {
namespace {

constexpr const char* kTag = "SdlRenderer";
// Corners are numbered bottom-left 0, bottom-right 1, top-left 2, top-right 3, so the triangles
// 0-1-2 and 2-1-3 share the diagonal 1-2. Both draw methods must fill their vertices in this
// order.
const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info{};
    // A null renderer or a failed query leaves this false, and every textured quad then blends.
    _copyOpaque = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    resetWorldToPixel();
}

void SdlRenderer::resetWorldToPixel() {
    // With an output 800 pixels high, world y 0 lands on pixel row 800 and y 800 on row 0. The
    // height is read at this call, so a later resize needs another call or setWorldToPixel.
    _worldToPixel = AffineTransform{1, 0, 0, -1, 0, float(getOutputHeight())};
}

int SdlRenderer::getOutputWidth() const {
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::getOutputHeight() const {
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void SdlRenderer::clear(Color4B c) {
    _quads = 0;
    if (!_renderer) return;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::drawTexturedQuad(Texture* texture, const Rect& texRect, const Size& size,
                                   const AffineTransform& world, Color4B color) {
    if (!_renderer || !texture || color.a == 0) return;
    // The texture coordinates below divide by these sizes.
    if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    SDL_Texture* tex = texture->getSdlTexture(_renderer);
    if (!tex) return;
    // The blend mode stays on the SDL texture between draws, so it is set for each quad: the same
    // opaque picture may be copied at alpha 255 and must blend at 254.
    SDL_SetTextureBlendMode(tex, _copyOpaque && texture->isOpaque() && color.a == 255 ? SDL_BLENDMODE_NONE
                                                                                     : SDL_BLENDMODE_BLEND);
    // The right-hand transform applies first: local to world, then world to pixels.
    AffineTransform t = _worldToPixel * world;
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    // Pixels become fractions of the texture: x from 64 to 128 on a 256-pixel width gives 0.25 to
    // 0.5.
    float u0 = texRect.getMinX() / tw, u1 = texRect.getMaxX() / tw;
    // Local y grows upwards, texture rows downwards: the quad's bottom samples the rect's bottom.
    float vTop = texRect.getMinY() / th, vBottom = texRect.getMaxY() / th;
    SDL_Color col{color.r, color.g, color.b, color.a};
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = t.apply(corners[i]);
        v[i].position = {p.x, p.y};
        v[i].color = col;
        v[i].tex_coord = uv[i];
    }
    SDL_RenderGeometry(_renderer, tex, v, 4, kQuadIndices, 6);
    ++_quads;
}

void SdlRenderer::drawSolidQuad(const Size& size, const AffineTransform& world, Color4B color) {
    if (!_renderer || color.a == 0) return;
    AffineTransform t = _worldToPixel * world;
    SDL_Color col{color.r, color.g, color.b, color.a};
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = t.apply(corners[i]);
        v[i].position = {p.x, p.y};
        v[i].color = col;
        v[i].tex_coord = {0, 0};
    }
    // Without a texture, SDL_RenderGeometry blends by the renderer's draw mode, which clear()
    // leaves at NONE; a translucent quad would then overwrite what is below it.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer, nullptr, v, 4, kQuadIndices, 6);
    ++_quads;
}

// Both sizes are written even when this returns false.
bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = getOutputWidth();
    height = getOutputHeight();
    if (!_renderer || width <= 0 || height <= 0) return false;
    // Four bytes a pixel with no row padding, matching the pitch below; widening before
    // multiplying keeps the product out of int range limits.
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        ENG_WARN(kTag, "cannot read pixels: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::savePNG(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) return false;
    // The surface borrows the vector's memory rather than copying it, so `rgba` must outlive it;
    // freeing the surface leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) ENG_WARN(kTag, "cannot write screenshot '%s': %s", path.c_str(), SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

} // namespace eng
