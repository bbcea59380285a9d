// PNG pixel probe for whole-process tests: checks the colour at a pixel.
// Usage: nb_png_probe FILE X Y R G B [TOLERANCE]   (exit 0 when it matches)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s FILE X Y R G B [TOLERANCE]\n", argv[0]);
        return 2;
    }
    int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    int want[3] = {std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    int tolerance = argc > 7 ? std::atoi(argv[7]) : 8;
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "cannot read '%s': %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) {
        std::fprintf(stderr, "pixel (%d, %d) is outside the picture\n", x, y);
        return 1;
    }
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    bool ok = true;
    for (int i = 0; i < 3; ++i) ok = ok && std::abs(p[i] - want[i]) <= tolerance;
    std::printf("(%d, %d) is %d,%d,%d; wanted %d,%d,%d\n", x, y, p[0], p[1], p[2], want[0], want[1], want[2]);
    SDL_FreeSurface(s);
    return ok ? 0 : 1;
}
