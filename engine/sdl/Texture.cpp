// Texture: RGBA32 surface plus a lazily uploaded SDL texture; on a software renderer a PNG
// decodes straight into the upload, whose pixels the surface then wraps.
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

// Keeps each picture twice: RGBA32 pixels in memory, which last as long as the texture, and an SDL
// upload that can be thrown away and rebuilt from them. New pixels pass through toRgba, and
// getSdlTexture makes the upload when a renderer first asks for it. dropUpload discards it when
// the pixels are replaced or another renderer asks. A set of live textures lets forgetRenderer
// reach the uploads of a renderer about to be destroyed.
constexpr const char* kTag = "Texture";

// Every live texture, so a renderer going away can take its uploads along.
std::unordered_set<Texture*>& liveTextures() {
    static std::unordered_set<Texture*> set;
    return set;
}

// The software renderer that PNGs decode straight into (Texture::useRenderer), or null.
SDL_Renderer*& directRenderer() {
    static SDL_Renderer* renderer = nullptr;
    return renderer;
}

// Consumes its argument: the same surface comes back if it is already RGBA32, otherwise it is
// freed and a converted copy returned. A failed conversion gives null with the input already
// freed, so callers must not touch the old pointer.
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
// Reads a PNG's header for RGBA output (byte order R, G, B, A: SDL's RGBA32); false and the
// reason otherwise.
bool beginPng(const std::vector<uint8_t>& bytes, png_image& image, std::string& error) {
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    return true;
}

// Decodes the pixels of a begun PNG into `pixels`; false and the reason otherwise.
bool finishPng(png_image& image, void* pixels, int pitch, std::string& error) {
    if (png_image_finish_read(&image, nullptr, pixels, pitch, nullptr)) return true;
    error = image.message;
    png_image_free(&image);
    return false;
}

SDL_Surface* decodePng(const std::vector<uint8_t>& bytes, std::string& error) {
    png_image image;
    if (!beginPng(bytes, image, error)) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    if (!finishPng(image, surface->pixels, surface->pitch, error)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

// The same into a new texture of `renderer` (software, RGBA32 textures of its own): the
// texture's locked pixels are its very pixels, so `upload` gets the picture and the returned
// surface wraps those pixels. Null and the reason otherwise.
SDL_Surface* decodePngInto(SDL_Renderer* renderer, const std::vector<uint8_t>& bytes, SDL_Texture*& upload,
                           std::string& error) {
    png_image image;
    if (!beginPng(bytes, image, error)) return nullptr;
    const int w = int(image.width), h = int(image.height);
    upload = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!upload || SDL_LockTexture(upload, nullptr, &pixels, &pitch) != 0) {
        error = SDL_GetError();
        png_image_free(&image);
    } else {
        const bool decoded = finishPng(image, pixels, pitch, error);
        SDL_UnlockTexture(upload);
        SDL_Surface* surface =
            decoded ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32) : nullptr;
        if (surface) return surface;
        if (decoded) error = SDL_GetError();
    }
    if (upload) SDL_DestroyTexture(upload);
    upload = nullptr;
    return nullptr;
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
    SDL_Texture* none = nullptr;
    return decode(bytes, path, error, nullptr, none);
}

SDL_Surface* Texture::decode(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error,
                             SDL_Renderer* into, SDL_Texture*& upload) {
#ifdef __EMSCRIPTEN__
    (void)into; // every picture decodes through SDL_image there
    (void)upload;
#endif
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
        surface = into ? decodePngInto(into, bytes, upload, why) : decodePng(bytes, why);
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
    SDL_Texture* upload = nullptr;
    SDL_Surface* surface = decode(bytes, path, error, directRenderer(), upload);
    if (!surface) {
        ENG_WARN(kTag, "%s", error.c_str());
        return nullptr;
    }
    Texture* t = createWithSurface(surface);
    if (!t) {
        ENG_WARN(kTag, "cannot convert image '%s': %s", path.c_str(), SDL_GetError());
        if (upload) SDL_DestroyTexture(upload);
        return nullptr;
    }
    if (upload) {
        t->adoptUpload(upload, directRenderer());
        t->_encoded = std::move(bytes);
        t->_file = path;
    }
    return t;
}

Texture::~Texture() {
    liveTextures().erase(this);
    dropUpload();
    if (_surface) SDL_FreeSurface(_surface);
}

void Texture::adoptUpload(SDL_Texture* upload, SDL_Renderer* renderer) {
    _uploaded = upload;
    _uploadedFor = renderer;
    SDL_SetTextureBlendMode(_uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(_uploaded, _linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Texture::dropUpload() {
    if (!_encoded.empty() && _surface) {
        // The pixels go with the upload; the file's bytes decode them again if asked.
        SDL_FreeSurface(_surface); // a surface over another's pixels: frees none of them
        _surface = nullptr;
    }
    if (_uploaded) SDL_DestroyTexture(_uploaded);
    _uploaded = nullptr;
    _uploadedFor = nullptr;
}

bool Texture::updateWithSurface(SDL_Surface* surface) {
    surface = toRgba(surface);
    if (!surface) return false;
    dropUpload();
    _encoded.clear();
    _file.clear();
    if (_surface) SDL_FreeSurface(_surface);
    _surface = surface;
    _width = surface->w;
    _height = surface->h;
    _opaque = allOpaque(surface);
    return true;
}

void Texture::setLinearFilter(bool linear) {
    _linear = linear;
    // The scale mode belongs to the upload. Without one, the stored flag waits for getSdlTexture
    // to apply it.
    if (_uploaded) SDL_SetTextureScaleMode(_uploaded, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

SDL_Texture* Texture::getSdlTexture(SDL_Renderer* renderer) {
    if (_uploaded && _uploadedFor == renderer) return _uploaded;
    dropUpload();
    if (!renderer || _width <= 0 || _height <= 0) return nullptr;
    if (!_surface && !_encoded.empty()) {
        // Decoded again, straight into this renderer's texture when it takes them so.
        std::string error;
        SDL_Texture* upload = nullptr;
        SDL_Renderer* into = directRenderer() == renderer ? renderer : nullptr;
        _surface = decode(_encoded, _file, error, into, upload);
        if (!_surface) {
            ENG_WARN(kTag, "%s", error.c_str());
            return nullptr;
        }
        if (upload) {
            adoptUpload(upload, renderer);
            return _uploaded;
        }
        _encoded.clear(); // the pixels are the picture's own again
        _file.clear();
    }
    if (!_surface) return nullptr;
    SDL_Texture* upload = SDL_CreateTextureFromSurface(renderer, _surface);
    if (!upload) {
        ENG_WARN(kTag, "cannot upload a %dx%d texture: %s", _width, _height, SDL_GetError());
        return nullptr;
    }
    adoptUpload(upload, renderer);
    return _uploaded;
}

void Texture::useRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    bool direct = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Textures of a format it holds itself: no staging copy behind the lock.
    bool rgba = false;
    for (Uint32 i = 0; direct && i < info.num_texture_formats; ++i)
        rgba = rgba || info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32;
    directRenderer() = direct && rgba ? renderer : nullptr;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
    if (directRenderer() == renderer) directRenderer() = nullptr;
    for (Texture* t : liveTextures())
        if (t->_uploadedFor == renderer) t->dropUpload();
}

} // namespace eng
