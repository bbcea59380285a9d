// A picture the renderer can draw: RGBA pixels kept in memory and uploaded to
// the SDL renderer that first draws them (on a software renderer, a PNG's pixels are
// those of its upload).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

class Texture : public Ref {
public:
    // Takes ownership of `surface` (converted to RGBA32). Null in gives null out.
    static Texture* createWithSurface(SDL_Surface* surface);
    // Decodes an image file: PNG, JPEG, GIF, BMP, QOI or WebP. Null plus one log line
    // naming the file when it is missing, of another format, cannot be decoded, or
    // declares a size beyond ImageHeader's limits (checked before decoding).
    static Texture* createWithFile(const std::string& path);
    // The same decoding of a file's bytes into a new RGBA32 surface, without logging: null
    // and the line createWithFile would log in `error`. `path` only names the file.
    static SDL_Surface* decodeImage(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getPixelSize() const { return {float(_width), float(_height)}; }

    // Replaces the pixels (takes ownership); the next draw uploads them again.
    bool updateWithSurface(SDL_Surface* surface);

    // Every pixel fully opaque: drawn at full opacity, the picture is copied rather than
    // blended (the same pixels, without the software renderer's blending pass).
    bool isOpaque() const { return _opaque; }

    // Bilinear sampling (default) or nearest texel, for pixel art.
    void setLinearFilter(bool linear);
    bool isLinearFilter() const { return _linear; }

    // The SDL texture for `renderer`, uploaded on first use. Null if the upload fails.
    SDL_Texture* getSdlTexture(SDL_Renderer* renderer);
    // NOTE: SDL frees a renderer's textures with it; call this before SDL_DestroyRenderer
    // so no Texture keeps a dangling handle.
    static void forgetRenderer(SDL_Renderer* renderer);
    // The renderer that draws from now on. A software one takes a PNG that createWithFile
    // decodes straight into its texture, whose pixels the picture then shares: one copy of
    // them in memory, not two; the picture keeps the file's bytes and decodes them again
    // should that renderer go. Until forgetRenderer.
    static void useRenderer(SDL_Renderer* renderer);

protected:
    Texture() = default;
    ~Texture() override;

private:
    static SDL_Surface* decode(const std::vector<uint8_t>& bytes, const std::string& path, std::string& error,
                               SDL_Renderer* into, SDL_Texture*& upload);
    void adoptUpload(SDL_Texture* upload, SDL_Renderer* renderer);
    void dropUpload();

    SDL_Surface* _surface = nullptr;
    SDL_Texture* _uploaded = nullptr;
    SDL_Renderer* _uploadedFor = nullptr;
    int _width = 0, _height = 0;
    bool _linear = true;
    bool _opaque = false;
    // A PNG's bytes while its pixels are those of the upload (_surface wraps them, or is null
    // once the upload went).
    std::vector<uint8_t> _encoded;
    std::string _file; // where they came from, for the log
};

} // namespace eng
