// nb_bmfont_gen: build-time tool that turns a TrueType font into a bitmap
// font (AngelCode BMFont text format plus one page PNG).
//
// Makes the tiles' score pop-up digits (number.fnt, outlined) and the engine
// demo's font (demo_font.fnt, printable ASCII, no outline). Depends on SDL2,
// SDL2_ttf (glyph rendering) and SDL2_image (PNG writing). Not part of the
// library.
//
// Usage:
//   nb_bmfont_gen --font FILE.ttf --size PIXELS [--outline PIXELS]
//                 [--chars TEXT] [--range FIRST-LAST]... --fnt OUT.fnt --png OUT.png
//
// The characters are those of --chars (UTF-8) followed by every code point of
// each --range (decimal, both ends included), in that order, without repeats;
// at least one is needed. A range is the way to ask for characters that a
// build script cannot pass as text, such as ';' or the space.
//
// Glyphs are drawn white (so a label's colour tint shows); with --outline
// they sit on a dark teal outline that keeps them readable on the tiles and
// on the light background. The page file named in the .fnt is the base name
// of --png. The output is deterministic: the same font and options give the
// same bytes.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPackGap = 2;   // transparent texels between glyphs on the page
constexpr SDL_Color kFill{255, 255, 255, 255};
constexpr SDL_Color kOutline{28, 120, 124, 255};

struct Options {
  std::string font;
  int size = 0;
  int outline = 0;
  std::string chars;
  std::vector<Uint32> ranges;   // FIRST, LAST pairs, in the order given
  std::string fntPath;
  std::string pngPath;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Glyph {
  Uint32 id = 0;
  SDL_Surface* image = nullptr;   // cropped, RGBA32; may be null for an empty glyph
  int xoffset = 0, yoffset = 0, xadvance = 0;
  int pageX = 0, pageY = 0;
};

void usage() {
  std::fprintf(stderr,
               "usage: nb_bmfont_gen --font FILE.ttf --size PIXELS [--outline PIXELS]"
               " [--chars TEXT] [--range FIRST-LAST]... --fnt OUT.fnt --png OUT.png\n");
}

bool parseInt(const char* text, int& out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 1000) return false;
  out = static_cast<int>(value);
  return true;
}

// "FIRST-LAST", two decimal code points with FIRST <= LAST.
bool parseRange(const char* text, std::vector<Uint32>& ranges) {
  char* end = nullptr;
  unsigned long first = std::strtoul(text, &end, 10);
  if (end == text || *end != '-') return false;
  const char* second = end + 1;
  unsigned long last = std::strtoul(second, &end, 10);
  if (end == second || *end != '\0' || first > last || last > 0x10FFFF) return false;
  ranges.push_back(static_cast<Uint32>(first));
  ranges.push_back(static_cast<Uint32>(last));
  return true;
}

bool parseArgs(int argc, char** argv, Options& opt) {
  for (int i = 1; i < argc; ++i) {
    std::string key = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (key == "--font") opt.font = value;
    else if (key == "--size") { if (!parseInt(value, opt.size)) return false; }
    else if (key == "--outline") { if (!parseInt(value, opt.outline)) return false; }
    else if (key == "--chars") opt.chars = value;
    else if (key == "--range") { if (!parseRange(value, opt.ranges)) return false; }
    else if (key == "--fnt") opt.fntPath = value;
    else if (key == "--png") opt.pngPath = value;
    else return false;
  }
  return !opt.font.empty() && opt.size > 0 && (!opt.chars.empty() || !opt.ranges.empty()) &&
         !opt.fntPath.empty() && !opt.pngPath.empty();
}

// The bounding box of the texels whose alpha is not zero; w == 0 when none.
Rect alphaBounds(SDL_Surface* s) {
  Rect r;
  int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint32 px;
      std::memcpy(&px, row + x * 4, 4);
      Uint8 cr, cg, cb, ca;
      SDL_GetRGBA(px, s->format, &cr, &cg, &cb, &ca);
      if (ca == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  SDL_UnlockSurface(s);
  if (maxX >= 0) r = Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
  return r;
}

SDL_Surface* renderGlyph(TTF_Font* font, Uint32 ch, SDL_Color colour) {
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, ch, colour);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

// Draws one glyph (fill over outline), crops it, and fills in its metrics.
bool makeGlyph(TTF_Font* font, int outline, Uint32 ch, Glyph& g) {
  g.id = ch;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_SetFontOutline(font, 0);
  if (TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) {
    std::fprintf(stderr, "nb_bmfont_gen: no metrics for U+%04X: %s\n", ch, TTF_GetError());
    return false;
  }
  g.xadvance = advance;
  SDL_Surface* fill = renderGlyph(font, ch, kFill);
  if (!fill) {
    std::fprintf(stderr, "nb_bmfont_gen: cannot draw U+%04X: %s\n", ch, TTF_GetError());
    return false;
  }
  // NOTE: SDL_ttf puts the pen at x = 0 of the surface unless the glyph
  // reaches left of it, and the top of the line (the ascent) at y = 0.
  const int penX = minx < 0 ? -minx : 0;

  SDL_Surface* canvas = fill;
  int fillX = 0, fillY = 0;   // where the fill surface sits on the canvas
  if (outline > 0) {
    TTF_SetFontOutline(font, outline);
    SDL_Surface* stroke = renderGlyph(font, ch, kOutline);
    TTF_SetFontOutline(font, 0);
    if (!stroke) {
      SDL_FreeSurface(fill);
      std::fprintf(stderr, "nb_bmfont_gen: cannot outline U+%04X: %s\n", ch, TTF_GetError());
      return false;
    }
    // Centre the fill inside its outline; this does not depend on how the
    // library pads outlined surfaces.
    Rect fb = alphaBounds(fill), sb = alphaBounds(stroke);
    if (fb.w > 0 && sb.w > 0) {
      fillX = (2 * sb.x + sb.w - 2 * fb.x - fb.w) / 2;
      fillY = (2 * sb.y + sb.h - 2 * fb.y - fb.h) / 2;
    }
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{fillX, fillY, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, stroke, &dst);
    SDL_FreeSurface(fill);
    canvas = stroke;
  }

  Rect box = alphaBounds(canvas);
  if (box.w > 0) {
    g.image = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!g.image) {
      SDL_FreeSurface(canvas);
      return false;
    }
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_Rect src{box.x, box.y, box.w, box.h};
    SDL_BlitSurface(canvas, &src, g.image, nullptr);
    g.xoffset = box.x - (fillX + penX);
    g.yoffset = box.y - fillY;
  }
  SDL_FreeSurface(canvas);
  return true;
}

int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Shelf packing in input order; returns the height used.
int pack(std::vector<Glyph>& glyphs, int width) {
  int x = kPackGap, y = kPackGap, shelf = 0;
  for (Glyph& g : glyphs) {
    if (!g.image) continue;
    if (x + g.image->w + kPackGap > width) {
      x = kPackGap;
      y += shelf + kPackGap;
      shelf = 0;
    }
    g.pageX = x;
    g.pageY = y;
    x += g.image->w + kPackGap;
    shelf = std::max(shelf, g.image->h);
  }
  return y + shelf + kPackGap;
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void addCode(std::vector<Uint32>& codes, Uint32 cp) {
  if (std::find(codes.begin(), codes.end(), cp) == codes.end()) codes.push_back(cp);
}

// Decodes UTF-8 into code points; false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::vector<Uint32>& out) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) return false;
    Uint32 cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    addCode(out, cp);
    i += extra + 1;
  }
  return true;
}

bool writeFnt(const Options& opt, TTF_Font* font, const std::vector<Glyph>& glyphs, int pageW,
              int pageH) {
  FILE* f = std::fopen(opt.fntPath.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "nb_bmfont_gen: cannot write %s\n", opt.fntPath.c_str());
    return false;
  }
  const char* family = TTF_FontFaceFamilyName(font);
  // The face's own style ("Bold", "Bold Italic", ...); nothing is synthesised.
  const char* style = TTF_FontFaceStyleName(font);
  const bool bold = style && std::strstr(style, "Bold");
  const bool italic = style && (std::strstr(style, "Italic") || std::strstr(style, "Oblique"));
  std::fprintf(f,
               "info face=\"%s\" size=%d bold=%d italic=%d charset=\"\" unicode=1 stretchH=100 "
               "smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d outline=%d\n",
               family ? family : "unknown", opt.size, bold ? 1 : 0, italic ? 1 : 0, kPackGap,
               kPackGap, opt.outline);
  std::fprintf(f,
               "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 "
               "redChnl=0 greenChnl=0 blueChnl=0\n",
               TTF_FontLineSkip(font), TTF_FontAscent(font), pageW, pageH);
  std::fprintf(f, "page id=0 file=\"%s\"\n", baseName(opt.pngPath).c_str());
  std::fprintf(f, "chars count=%zu\n", glyphs.size());
  for (const Glyph& g : glyphs) {
    int w = g.image ? g.image->w : 0, h = g.image ? g.image->h : 0;
    std::fprintf(f,
                 "char id=%-4u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                 "xadvance=%-5d page=0  chnl=15\n",
                 g.id, g.pageX, g.pageY, w, h, g.xoffset, g.yoffset, g.xadvance);
  }
  std::vector<std::string> kernings;
  for (const Glyph& a : glyphs) {
    for (const Glyph& b : glyphs) {
      int amount = TTF_GetFontKerningSizeGlyphs32(font, a.id, b.id);
      if (amount == 0) continue;
      char line[96];
      std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n", a.id, b.id,
                    amount);
      kernings.push_back(line);
    }
  }
  if (!kernings.empty()) {
    std::fprintf(f, "kernings count=%zu\n", kernings.size());
    for (const std::string& k : kernings) std::fputs(k.c_str(), f);
  }
  bool ok = std::ferror(f) == 0;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) std::fprintf(stderr, "nb_bmfont_gen: write error on %s\n", opt.fntPath.c_str());
  return ok;
}

int run(const Options& opt) {
  std::vector<Uint32> codes;
  if (!decodeUtf8(opt.chars, codes)) {
    std::fprintf(stderr, "nb_bmfont_gen: --chars is not valid UTF-8\n");
    return 1;
  }
  for (size_t i = 0; i + 1 < opt.ranges.size(); i += 2)
    for (Uint32 cp = opt.ranges[i]; cp <= opt.ranges[i + 1]; ++cp) addCode(codes, cp);
  TTF_Font* font = TTF_OpenFont(opt.font.c_str(), opt.size);
  if (!font) {
    std::fprintf(stderr, "nb_bmfont_gen: cannot open %s: %s\n", opt.font.c_str(),
                 TTF_GetError());
    return 1;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);

  int status = 0;
  std::vector<Glyph> glyphs;
  for (Uint32 ch : codes) {
    if (!TTF_GlyphIsProvided32(font, ch)) {
      std::fprintf(stderr, "nb_bmfont_gen: the font has no glyph U+%04X\n", ch);
      status = 1;
      break;
    }
    Glyph g;
    if (!makeGlyph(font, opt.outline, ch, g)) {
      status = 1;
      break;
    }
    glyphs.push_back(g);
  }

  SDL_Surface* page = nullptr;
  if (status == 0) {
    int width = 32;
    int height = pack(glyphs, width);
    while (height > width && width < 4096) {
      width *= 2;
      height = pack(glyphs, width);
    }
    height = nextPow2(height);
    page = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!page) status = 1;
    if (page) {
      SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 0, 0, 0, 0));
      for (Glyph& g : glyphs) {
        if (!g.image) continue;
        SDL_SetSurfaceBlendMode(g.image, SDL_BLENDMODE_NONE);
        SDL_Rect dst{g.pageX, g.pageY, g.image->w, g.image->h};
        SDL_BlitSurface(g.image, nullptr, page, &dst);
      }
      if (IMG_SavePNG(page, opt.pngPath.c_str()) != 0) {
        std::fprintf(stderr, "nb_bmfont_gen: cannot write %s: %s\n", opt.pngPath.c_str(),
                     IMG_GetError());
        status = 1;
      } else if (!writeFnt(opt, font, glyphs, page->w, page->h)) {
        status = 1;
      }
    }
  }

  if (page) SDL_FreeSurface(page);
  for (Glyph& g : glyphs)
    if (g.image) SDL_FreeSurface(g.image);
  TTF_CloseFont(font);
  return status;
}

} // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parseArgs(argc, argv, opt)) {
    usage();
    return 2;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "nb_bmfont_gen: TTF_Init: %s\n", TTF_GetError());
    return 1;
  }
  int status = run(opt);
  TTF_Quit();
  SDL_Quit();
  return status;
}
