// Textures by resource name: each picture file is decoded once and shared.
#pragma once

#include <string>
#include <unordered_map>

namespace eng {

class Texture;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Releases every cached texture and the cache itself.
    static void destroyInstance();

    // The texture of picture `file` (resolved through the resource search), loaded on first
    // use. Null plus one log line naming the file when it is missing or corrupt; a failure is
    // not cached, so a file that appears later loads.
    Texture* addImage(const std::string& file);
    // Caches a texture made elsewhere (generated pictures) under `key`.
    void addTexture(Texture* texture, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();

    std::unordered_map<std::string, Texture*> _textures; // one reference each
};

} // namespace eng
