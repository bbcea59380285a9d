// The declared size of a picture, read from its header without decoding it, so that a
// file claiming a huge picture is refused before the decoder allocates for it.
// Depends on: nothing but the STL.
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

struct ImageHeader {
    // Largest picture any loader accepts: far above anything the game ships, and small
    // enough that its decoded RGBA pixels stay well inside what a phone can hold.
    static constexpr int64_t kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t(8192) * 4096;

    const char* format = ""; // "PNG", "JPEG", "GIF", "BMP", "QOI" or "WebP"
    int64_t width = 0;
    int64_t height = 0;

    // Reads the format and declared size from the first bytes of a file. False when the
    // format is none of the above or its header is cut short or damaged. For a GIF the
    // size is the larger of the screen and the first frame.
    bool read(const uint8_t* data, size_t size);
    // Within kMaxSide and kMaxPixels, and not empty.
    bool isWithinLimits() const;
};

} // namespace eng
