// TextureCache: a name-to-texture map holding one reference per entry.
// Depends on Texture and the resource path seam.
#include "engine/sdl/TextureCache.h"

#include "engine/core/ResourcePath.h"
#include "engine/sdl/Texture.h"

namespace eng {
namespace {
// Shares textures by key, with one reference held for each map entry, so a texture under two keys
// is retained twice. addImage stores under the resolved path and addTexture under the key as
// given, which is why lookups try the literal key before the resolved one. Returned pointers are
// borrowed: a caller that needs one beyond its removal must retain it.
TextureCache* gCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!gCache) gCache = new TextureCache();
    return gCache;
}

void TextureCache::destroyInstance() {
    delete gCache;
    gCache = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture* TextureCache::addImage(const std::string& file) {
    std::string path = resolveResourcePath(file);
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second;
    Texture* t = Texture::createWithFile(path);
    if (!t) return nullptr;
    t->retain();
    _textures[path] = t;
    return t;
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture) return;
    // Retained before the old entry is released: adding the same texture again under its key could
    // otherwise destroy it in between.
    texture->retain();
    auto it = _textures.find(key);
    if (it != _textures.end()) {
        it->second->release();
        it->second = texture;
    } else {
        _textures[key] = texture;
    }
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(resolveResourcePath(key));
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The scan goes on after a match, since the texture may sit under several keys.
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(resolveResourcePath(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeAllTextures() {
    // Moving the map out first means the cache is already empty while the releases run.
    auto textures = std::move(_textures);
    _textures.clear();
    for (auto& kv : textures) kv.second->release();
}

} // namespace eng
