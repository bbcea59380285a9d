// Bitmap-font generator: renders the printable ASCII glyphs of a TrueType font with
// SDL_ttf into one page picture and writes the AngelCode BMFont text description.
// Usage: nb_bmfont_gen FONT.ttf PIXEL_SIZE OUT_DIR NAME  ->  OUT_DIR/NAME.fnt, NAME_0.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Renders each character as white text, cuts it down to its inked box, packs the boxes into rows
// on one page, then saves the page and its text description. The glyph list carries the data from
// stage to stage: the first loop fills in picture, offsets and advance, packing adds the position,
// and the writing loops read them all. Packing has to finish before the page is created, because
// it decides the page height. The font stays open until the kerning pairs have been read, and the
// glyph pictures live until their sizes have been written.
struct Glyph {
    int id = 0;
    SDL_Surface* image = nullptr; // trimmed to the inked pixels
    int xOffset = 0, yOffset = 0, advance = 0;
    int x = 0, y = 0;
};

// Trims a rendered one-character line to its inked box; offsets are from the line's top-left.
SDL_Surface* trim(SDL_Surface* line, int& left, int& top) {
    // The fixed format puts red, green, blue and alpha in that byte order, so alpha is byte 3 of a
    // pixel whatever format the line had. The line itself still belongs to the caller.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return nullptr;
    // The box starts inside out, so the first inked pixel sets all four edges; a maxX still at -1
    // means no ink was found.
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and can be larger than w * 4, so rows are stepped by it and not by
        // the width.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // Faint edge pixels count as ink too; a higher threshold would shave the smoothed
            // outline.
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) { // blank (the space)
        SDL_FreeSurface(s);
        left = top = 0;
        return nullptr;
    }
    // Both edges are inclusive, hence the + 1: ink from column 3 to column 9 is 7 wide.
    SDL_Rect box{minX, minY, maxX - minX + 1, maxY - minY + 1};
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32);
    // Copies the pixels as they are. Blending onto the empty surface would darken the half-covered
    // white edge pixels.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, &box, out, nullptr);
    SDL_FreeSurface(s);
    left = minX;
    top = minY;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FONT.ttf PIXEL_SIZE OUT_DIR NAME\n", argv[0]);
        return 2;
    }
    const std::string fontFile = argv[1], outDir = argv[3], name = argv[4];
    const int pixelSize = std::atoi(argv[2]);
    // Text that is no number becomes 0 and is refused here, before SDL_ttf is started.
    if (pixelSize < 4 || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!font) {
        std::fprintf(stderr, "cannot open font '%s': %s\n", fontFile.c_str(), TTF_GetError());
        return 1;
    }
    const int lineHeight = TTF_FontLineSkip(font), base = TTF_FontAscent(font);

    std::vector<Glyph> glyphs;
    for (int c = 32; c < 127; ++c) {
        Glyph g;
        g.id = c;
        int minx, maxx, miny, maxy;
        // The advance is kept from these metrics, while the box comes from the rendered pixels. A
        // character without metrics gets no entry at all.
        if (TTF_GlyphMetrics32(font, Uint32(c), &minx, &maxx, &miny, &maxy, &g.advance) != 0) continue;
        // Codes below 128 are a single byte in UTF-8, so one char and a terminator make a valid
        // string.
        char text[2] = {char(c), 0};
        if (SDL_Surface* line = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255})) {
            g.image = trim(line, g.xOffset, g.yOffset);
            SDL_FreeSurface(line);
        }
        // A glyph without a picture is kept as well: the space still needs its advance.
        glyphs.push_back(g);
    }

    // Shelf packing into a 256-wide page, one texel of padding around each glyph.
    const int pageW = 256, pad = 1;
    int x = pad, y = pad, shelf = 0;
    for (Glyph& g : glyphs) {
        if (!g.image) continue;
        // With x = 250 and a glyph 8 wide, 250 + 8 + 1 = 259 exceeds 256, so a new shelf starts.
        // If the old one began at y = 1 and was 20 high, the new one begins at 22.
        if (x + g.image->w + pad > pageW) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.image->w + pad;
        shelf = std::max(shelf, g.image->h);
    }
    // Doubles until the last shelf and its padding fit: y = 45 and shelf = 20 need 66, so the
    // height goes 16, 32, 64, 128.
    int pageH = 16;
    while (pageH < y + shelf + pad) pageH *= 2;

    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, 0);
    for (Glyph& g : glyphs) {
        if (!g.image) continue;
        SDL_Rect dst{g.x, g.y, g.image->w, g.image->h};
        SDL_SetSurfaceBlendMode(g.image, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(g.image, nullptr, page, &dst);
    }
    const std::string pageName = name + "_0.png";
    // The picture is saved before the description is opened, so a failed save leaves the .fnt file
    // untouched.
    if (IMG_SavePNG(page, (outDir + "/" + pageName).c_str()) != 0) {
        std::fprintf(stderr, "cannot write '%s/%s': %s\n", outDir.c_str(), pageName.c_str(), IMG_GetError());
        return 1;
    }

    FILE* fnt = std::fopen((outDir + "/" + name + ".fnt").c_str(), "w");
    if (!fnt) return 1;
    std::fprintf(fnt, "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
                      "aa=1 padding=0,0,0,0 spacing=%d,%d\n",
                 TTF_FontFaceFamilyName(font) ? TTF_FontFaceFamilyName(font) : "font", pixelSize, pad, pad);
    std::fprintf(fnt, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight, base,
                 pageW, pageH);
    std::fprintf(fnt, "page id=0 file=\"%s\"\n", pageName.c_str());
    std::fprintf(fnt, "chars count=%zu\n", glyphs.size());
    for (const Glyph& g : glyphs) {
        int w = g.image ? g.image->w : 0, h = g.image ? g.image->h : 0;
        std::fprintf(fnt, "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                     g.id, g.x, g.y, w, h, g.xOffset, g.yOffset, g.advance);
    }
    // Collected first because the count line has to come before the entries. Pairs are ordered, so
    // each two different glyphs are asked about both ways round.
    std::vector<std::string> kernings;
    for (const Glyph& a : glyphs) {
        for (const Glyph& b : glyphs) {
            int k = TTF_GetFontKerningSizeGlyphs32(font, Uint32(a.id), Uint32(b.id));
            if (k != 0)
                kernings.push_back("kerning first=" + std::to_string(a.id) + " second=" + std::to_string(b.id) +
                                   " amount=" + std::to_string(k));
        }
    }
    std::fprintf(fnt, "kernings count=%zu\n", kernings.size());
    for (const std::string& k : kernings) std::fprintf(fnt, "%s\n", k.c_str());
    std::fclose(fnt);

    // SDL_FreeSurface accepts null, so glyphs without a picture need no test.
    for (Glyph& g : glyphs) SDL_FreeSurface(g.image);
    SDL_FreeSurface(page);
    TTF_CloseFont(font);
    TTF_Quit();
    return 0;
}
