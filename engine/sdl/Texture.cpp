// Texture: RGBA32 surface plus a lazily uploaded SDL texture.
// Depends on SDL2, libpng, SDL2_image, FileUtils (reading), ImageHeader (size limits), Log.
#include "engine/sdl/Texture.h"

#include "engine/core/FileUtils.h"
#include "engine/core/ImageHeader.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {
namespace {

constexpr const char* kTag = "Texture";

// Every live texture, so a renderer going away can take its uploads along.
std::unordered_set<Texture*>& liveTextures() {
    static std::unordered_set<Texture*> set;
    return set;
}

SDL_Surface* toRgba(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// Whether every alpha byte of an RGBA32 surface is 255.
bool allOpaque(const SDL_Surface* rgba) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels);
    uint8_t all = 0xff;
    for (int y = 0; y < rgba->h; ++y, row += rgba->pitch)
        for (int x = 0; x < rgba->w; ++x) all &= row[4 * x + 3];
    return all == 0xff;
}

#ifndef __EMSCRIPTEN__ // the page links SDL_image statically
// A PNG, as most pictures are, decodes through libpng itself, so that SDL_image (opened when
// first needed, with the JPEG, TIFF and WebP codecs it brings) serves only the other formats.
SDL_Surface* decodePng(const std::vector<uint8_t>& bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA; // byte order R, G, B, A: SDL's RGBA32
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = image.message;
        png_image_free(&image);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}
#endif

} // namespace

Texture* Texture::createWithSurface(SDL_Surface* surface) {
    surface = toRgba(surface);
    if (!surface) return nullptr;
    auto* t = new Texture();
    t->_surface = surface;
    t->_width = surface->w;
    t->_height = surface->h;
    t->_opaque = allOpaque(surface);
    liveTextures().insert(t);
    t->autorelease();
    return t;
}

SDL_Surface* Texture::decodeImage(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error) {
    char text[512];
    // NOTE: the decoders allocate whatever the header declares, and some fail badly on a
    // huge size; the size is checked on the very bytes that are then decoded.
    ImageHeader header;
    if (!header.read(bytes.data(), bytes.size())) {
        std::snprintf(text, sizeof text,
                      "cannot load image '%s': not a PNG, JPEG, GIF, BMP, QOI or WebP picture, or its header is damaged",
                      path.c_str());
        error = text;
        return nullptr;
    }
    if (!header.isWithinLimits()) {
        std::snprintf(text, sizeof text,
                      "refused image '%s': the %s declares %lld x %lld pixels (at most %lld per side, %lld in all)",
                      path.c_str(), header.format, static_cast<long long>(header.width),
                      static_cast<long long>(header.height), static_cast<long long>(ImageHeader::kMaxSide),
                      static_cast<long long>(ImageHeader::kMaxPixels));
        error = text;
        return nullptr;
    }
    std::string why;
    SDL_Surface* surface = nullptr;
#ifndef __EMSCRIPTEN__
    if (std::strcmp(header.format, "PNG") == 0) {
        surface = decodePng(bytes, why);
    } else
#endif
    {
        surface = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!surface) why = IMG_GetError();
    }
    if (!surface) {
        std::snprintf(text, sizeof text, "cannot load image '%s': %s", path.c_str(), why.c_str());
        error = text;
    }
    return surface;
}

Texture* Texture::createWithFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFileAt(path, bytes)) return nullptr; // logged with the file's name
    std::string error;
    SDL_Surface* surface = decodeImage(bytes, path, error);
    if (!surface) {
        ENG_WARN(kTag, "%s", error.c_str());
        return nullptr;
    }
    Texture* t = createWithSurface(surface);
    if (!t) ENG_WARN(kTag, "cannot convert image '%s': %s", path.c_str(), SDL_GetError());
    return t;
}

Texture::~Texture() {
    liveTextures().erase(this);
    dropUpload();
    if (_surface) SDL_FreeSurface(_surface);
}

void Texture::dropUpload() {
    if (_uploaded) SDL_DestroyTexture(_uploaded);
    _uploaded = nullptr;
    _uploadedFor = nullptr;
}

bool Texture::updateWithSurface(SDL_Surface* surface) {
    surface = toRgba(surface);
    if (!surface) return false;
    dropUpload();
    if (_surface) SDL_FreeSurface(_surface);
    _surface = surface;
    _width = surface->w;
    _height = surface->h;
    _opaque = allOpaque(surface);
    return true;
}

void Texture::setLinearFilter(bool linear) {
    _linear = linear;
    if (_uploaded) SDL_SetTextureScaleMode(_uploaded, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

SDL_Texture* Texture::getSdlTexture(SDL_Renderer* renderer) {
    if (_uploaded && _uploadedFor == renderer) return _uploaded;
    dropUpload();
    if (!renderer || !_surface || _width <= 0 || _height <= 0) return nullptr;
    _uploaded = SDL_CreateTextureFromSurface(renderer, _surface);
    if (!_uploaded) {
        ENG_WARN(kTag, "cannot upload a %dx%d texture: %s", _width, _height, SDL_GetError());
        return nullptr;
    }
    _uploadedFor = renderer;
    SDL_SetTextureBlendMode(_uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(_uploaded, _linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return _uploaded;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture* t : liveTextures())
        if (t->_uploadedFor == renderer) t->dropUpload();
}

} // namespace eng
