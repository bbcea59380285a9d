// Test helper: a headless Surface (software renderer, virtual clock) registered with
// the Director, torn down with every backend cache so tests do not leak into each other.
#pragma once

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/LabelBMFont.h"
#include "engine/core/Node.h"
#include "engine/core/RunOptions.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/Surface.h"
#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace nbtest {

struct Rgba {
    int r, g, b, a;
};

inline bool near(Rgba p, Rgba q, int tolerance = 3) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgba p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Ends the engine's state and deletes the surface, with every backend cache, so the next test
// starts clean.
inline void releaseEngine(eng::Surface*& surface) {
    eng::Director::getInstance()->reset();
    eng::AutoreleasePool::getInstance()->drain();
    eng::LabelBMFont::purgeCachedData();
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::FontCache::destroyInstance();
    delete surface;
    surface = nullptr;
    eng::AutoreleasePool::getInstance()->drain();
}

class HeadlessFixture : public ::testing::Test {
protected:
    void openSurface(int width, int height, float pixelsPerPoint = 1) {
        eng::RunOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        o.pixelsPerPoint = pixelsPerPoint;
        openSurfaceWith(o);
    }
    void openSurfaceWith(const eng::RunOptions& o) {
        eng::Surface::setRunOptions(o);
        surface = eng::Surface::create("test");
        ASSERT_NE(surface, nullptr);
    }
    void TearDown() override {
        releaseEngine(surface);
        eng::Surface::setRunOptions(eng::RunOptions());
    }
    // One frame that draws, then the pixels (top row first).
    void drawFrame() {
        eng::Node::markSceneDirty();
        eng::Director::getInstance()->stepFrame(1.0f / 60);
        ASSERT_TRUE(surface->getSdlRenderer()->readPixels(pixels, width, height));
    }
    // (x, y) in output pixels, y down.
    Rgba at(int x, int y) const {
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // (x, y) in world points with one pixel per point, y up.
    Rgba atWorld(int x, int y) const { return at(x, height - 1 - y); }

    eng::Surface* surface = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

// An opaque white square texture of `size` pixels.
inline SDL_Surface* whiteSquare(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    return s;
}

} // namespace nbtest
