// FontCache: SDL_ttf fonts opened once per (file, size). Depends on SDL2_ttf, Log.
#include "engine/sdl/FontCache.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

namespace eng {
namespace {
// Hands out open SDL_ttf fonts from one lazily created object that owns them, so callers borrow
// the pointer and must not close it. SDL_ttf starts at the first lookup that misses the map.
FontCache* gFonts = nullptr;
}

FontCache* FontCache::getInstance() {
    if (!gFonts) gFonts = new FontCache();
    return gFonts;
}

void FontCache::destroyInstance() {
    delete gFonts;
    gFonts = nullptr;
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit, which tears down the library they belong to.
    for (auto& kv : _fonts) TTF_CloseFont(kv.second);
    _fonts.clear();
    if (_ttfStarted) TTF_Quit();
}

TTF_Font* FontCache::getFont(const std::string& path, int pixelSize) {
    // Clamped before the key is built, so sizes 0 and -3 share the entry for 1.
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(path, pixelSize);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    if (!_ttfStarted) {
        if (TTF_Init() != 0) {
            ENG_WARN("FontCache", "cannot start SDL_ttf for font '%s': %s", path.c_str(), TTF_GetError());
            return nullptr;
        }
        _ttfStarted = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        ENG_WARN("FontCache", "cannot open font '%s': %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    _fonts[key] = font;
    return font;
}

} // namespace eng
