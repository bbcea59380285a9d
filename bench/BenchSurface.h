// The benchmarks' drawing surface: 360 × 640, headless unless NB_BENCH_WINDOWED=1 (GL under
// Xvfb), without vsync so the figures measure work rather than the display's pace.
#pragma once

#include "engine/core/RunOptions.h"
#include "engine/sdl/Surface.h"

#include <SDL.h>

#include <cstdlib>

inline eng::Surface* openBenchSurface(const char* title) {
    eng::RunOptions o;
    o.width = 360;
    o.height = 640;
    const char* windowed = std::getenv("NB_BENCH_WINDOWED");
    o.headless = !(windowed && *windowed == '1');
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
    eng::Surface::setRunOptions(o);
    return eng::Surface::create(title);
}
