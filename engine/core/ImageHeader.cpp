// Picture headers: the declared size of PNG, JPEG, GIF, BMP, QOI and WebP files. Every read
// is bounds-checked against the buffer; nothing is decoded.
#include "engine/core/ImageHeader.h"

#include <algorithm>
#include <cstring>

namespace eng {
namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool has(size_t at, size_t n) const { return at <= _size && n <= _size - at; }
    bool startsWith(size_t at, const char* text) const {
        const size_t n = std::strlen(text);
        return has(at, n) && std::memcmp(_data + at, text, n) == 0;
    }
    uint32_t u8(size_t at) const { return _data[at]; }
    uint32_t be16(size_t at) const { return u8(at) << 8 | u8(at + 1); }
    uint32_t be32(size_t at) const { return be16(at) << 16 | be16(at + 2); }
    uint32_t le16(size_t at) const { return u8(at) | u8(at + 1) << 8; }
    uint32_t le24(size_t at) const { return le16(at) | u8(at + 2) << 16; }
    uint32_t le32(size_t at) const { return le16(at) | le16(at + 2) << 16; }
    size_t size() const { return _size; }

private:
    const uint8_t* _data;
    size_t _size;
};

bool readPng(const Bytes& b, ImageHeader& h) {
    // Signature, then the first chunk, which must be IHDR: width and height, big-endian.
    if (!b.has(0, 24) || !b.startsWith(12, "IHDR")) return false;
    h.width = b.be32(16);
    h.height = b.be32(20);
    return true;
}

bool readJpeg(const Bytes& b, ImageHeader& h) {
    // Walk the marker segments to the first start-of-frame; its lines and samples per
    // line are the size. A scan before any frame header means a damaged file.
    size_t at = 2;
    while (b.has(at, 2)) {
        if (b.u8(at) != 0xFF) return false;
        const uint32_t marker = b.u8(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA || !b.has(at, 2)) return false;
        const size_t length = b.be16(at);
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || !b.has(at, 7)) return false;
            h.height = b.be16(at + 3);
            h.width = b.be16(at + 5);
            return true;
        }
        at += length;
    }
    return false;
}

bool readGif(const Bytes& b, ImageHeader& h) {
    if (!b.has(0, 13)) return false;
    h.width = b.le16(6);
    h.height = b.le16(8);
    size_t at = 13;
    if (b.u8(10) & 0x80) at += size_t(3) << ((b.u8(10) & 7) + 1); // global colour table
    // Extensions, then the first image descriptor: its frame may exceed the screen.
    while (b.has(at, 1)) {
        const uint32_t block = b.u8(at);
        if (block == 0x2C) {
            if (!b.has(at, 9)) return false;
            h.width = std::max<int64_t>(h.width, int64_t(b.le16(at + 1)) + b.le16(at + 5));
            h.height = std::max<int64_t>(h.height, int64_t(b.le16(at + 3)) + b.le16(at + 7));
            return true;
        }
        if (block != 0x21 || !b.has(at, 2)) return false;
        at += 2; // introducer and label, then sub-blocks up to an empty one
        while (b.has(at, 1) && b.u8(at) != 0) at += 1 + b.u8(at);
        ++at;
    }
    return false;
}

bool readBmp(const Bytes& b, ImageHeader& h) {
    if (!b.has(14, 4)) return false;
    const uint32_t infoSize = b.le32(14);
    if (infoSize == 12) { // OS/2 core header: 16-bit sizes
        if (!b.has(18, 4)) return false;
        h.width = b.le16(18);
        h.height = b.le16(20);
        return true;
    }
    if (infoSize < 16 || !b.has(18, 8)) return false;
    // Signed 32-bit; a negative height only means the rows are stored top-down.
    h.width = int32_t(b.le32(18));
    const int64_t height = int32_t(b.le32(22));
    h.height = height < 0 ? -height : height;
    return true;
}

bool readQoi(const Bytes& b, ImageHeader& h) {
    if (!b.has(0, 14)) return false;
    h.width = b.be32(4);
    h.height = b.be32(8);
    return true;
}

bool readWebp(const Bytes& b, ImageHeader& h) {
    if (b.startsWith(12, "VP8 ")) { // lossy: key frame start code, then 14-bit sizes
        if (!b.has(20, 10) || b.u8(23) != 0x9D || b.u8(24) != 0x01 || b.u8(25) != 0x2A) return false;
        h.width = b.le16(26) & 0x3FFF;
        h.height = b.le16(28) & 0x3FFF;
        return true;
    }
    if (b.startsWith(12, "VP8L")) { // lossless: signature, then 14-bit sizes minus one
        if (!b.has(20, 5) || b.u8(20) != 0x2F) return false;
        const uint32_t bits = b.le32(21);
        h.width = int64_t(bits & 0x3FFF) + 1;
        h.height = int64_t((bits >> 14) & 0x3FFF) + 1;
        return true;
    }
    if (b.startsWith(12, "VP8X")) { // extended: 24-bit canvas sizes minus one
        if (!b.has(24, 6)) return false;
        h.width = int64_t(b.le24(24)) + 1;
        h.height = int64_t(b.le24(27)) + 1;
        return true;
    }
    return false;
}

} // namespace

bool ImageHeader::read(const uint8_t* data, size_t size) {
    const Bytes b(data, size);
    width = height = 0;
    bool ok = false;
    if (b.startsWith(0, "\x89PNG\r\n\x1a\n")) {
        format = "PNG";
        ok = readPng(b, *this);
    } else if (b.startsWith(0, "\xFF\xD8")) {
        format = "JPEG";
        ok = readJpeg(b, *this);
    } else if (b.startsWith(0, "GIF87a") || b.startsWith(0, "GIF89a")) {
        format = "GIF";
        ok = readGif(b, *this);
    } else if (b.startsWith(0, "BM")) {
        format = "BMP";
        ok = readBmp(b, *this);
    } else if (b.startsWith(0, "qoif")) {
        format = "QOI";
        ok = readQoi(b, *this);
    } else if (b.startsWith(0, "RIFF") && b.startsWith(8, "WEBP")) {
        format = "WebP";
        ok = readWebp(b, *this);
    } else {
        format = "";
    }
    if (!ok) width = height = 0;
    return ok;
}

bool ImageHeader::isWithinLimits() const {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

} // namespace eng
