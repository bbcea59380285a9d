// nb_png_repack: build-time tool that stores a picture for the quickest decoding. Not part of
// the library.
//
// The splash is decoded before the first frame can be drawn. As rsvg-convert writes it (RGB,
// rows filtered, zlib's default level) decoding takes libpng more than twice as long as the
// same pixels stored as 8-bit RGBA with unfiltered rows at zlib level 3: no filter to undo,
// no alpha to add, and the flat areas become long copies for zlib. The file grows by a
// quarter.
//
// Usage:
//   nb_png_repack IN.png OUT.png
//
// The pixels are read the way the engine reads a PNG (libpng's RGBA reading), so OUT decodes
// to exactly what IN did. Exit status 1 and one line on stderr when IN cannot be read or OUT
// cannot be written.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

constexpr int kZlibLevel = 3;

bool readRgba(const char* path, std::vector<png_byte>& pixels, png_uint_32& width, png_uint_32& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "nb_png_repack: cannot read '%s': %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "nb_png_repack: cannot decode '%s': %s\n", path, image.message);
        png_image_free(&image);
        return false;
    }
    width = image.width;
    height = image.height;
    return true;
}

bool writeRgba(const char* path, std::vector<png_byte>& pixels, png_uint_32 width, png_uint_32 height) {
    FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::fprintf(stderr, "nb_png_repack: cannot create '%s'\n", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + size_t(y) * width * 4;
    volatile bool ok = false; // set after setjmp, read after a longjmp
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, kZlibLevel);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "nb_png_repack: cannot write '%s'\n", path);
        std::remove(path);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: nb_png_repack IN.png OUT.png\n");
        return 2;
    }
    std::vector<png_byte> pixels;
    png_uint_32 width = 0, height = 0;
    if (!readRgba(argv[1], pixels, width, height)) return 1;
    return writeRgba(argv[2], pixels, width, height) ? 0 : 1;
}
