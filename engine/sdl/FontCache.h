// Open TrueType fonts by (file, pixel size), shared by every label using them.
#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace eng {

class FontCache {
public:
    static FontCache* getInstance();
    // Closes every font (and SDL_ttf).
    static void destroyInstance();

    // `path` is already resolved. Null plus one log line naming the file when it is missing
    // or not a font; the failure is not cached.
    _TTF_Font* getFont(const std::string& path, int pixelSize);
    size_t getFontCount() const { return _fonts.size(); }

private:
    FontCache() = default;
    ~FontCache();

    bool _ttfStarted = false;
    std::map<std::pair<std::string, int>, _TTF_Font*> _fonts;
};

} // namespace eng
