// Picture headers: the declared size of each format, read without decoding; cut-short,
// damaged and unknown headers are refused.
#include "engine/core/ImageHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Small builders assemble minimal headers as byte strings, and a case table pairs them with the
// verdict, format name and size that eng::ImageHeader should report. The first test reads each
// case whole, then at each shorter length. The second bypasses the bytes, setting width and height
// directly to check the size limits alone.
std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string le16(uint32_t v) { return {char(v), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v) + le16(v >> 16); }

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";
std::string png(uint32_t w, uint32_t h) {
    // The explicit 5 keeps the zero bytes, where a plain literal would end at the first. The
    // checksum is zero and success is still expected, so a reader that verified it would fail
    // these cases. The 20-byte cut used below falls between width and height.
    return kPngSignature + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5) + be32(0);
}
// SOI, an APP0 segment to walk past, a DHT table, then the frame header.
std::string jpeg(uint32_t w, uint32_t h, char sof = '\xC2') {
    std::string app0 = std::string("\xFF\xE0", 2) + char(0) + char(16) + "JFIF" + std::string(10, '\0');
    // C4 sits within the C0 to CF marker range but opens a table, so a reader that takes that
    // whole range for frames fails here.
    std::string dht = std::string("\xFF\xC4\x00\x03\x00", 5);
    std::string frame = std::string("\xFF", 1) + sof + std::string("\x00\x0B\x08", 3) + char(h >> 8) + char(h) +
                        char(w >> 8) + char(w) + std::string("\x01\x01\x11\x00", 4);
    // The leading literal already ends in the FF of the APP0 marker, hence substr(1).
    return std::string("\xFF\xD8\xFF", 3) + app0.substr(1) + dht + frame;
}
std::string gif(uint32_t screenW, uint32_t screenH, uint32_t frameW, uint32_t frameH) {
    // The 0x80 flag announces a two-entry colour table, the 6 zero bytes, which must be stepped
    // over to reach the frame. The 33-byte cut used below ends inside the frame width.
    std::string s = "GIF89a" + le16(screenW) + le16(screenH) + std::string("\x80\x00\x00", 3) + std::string(6, '\0');
    s += std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8); // graphic control extension
    s += "\x2C" + le16(0) + le16(0) + le16(frameW) + le16(frameH) + std::string(1, '\0');
    return s;
}
std::string bmp(int32_t w, int32_t h) {
    return "BM" + std::string(12, '\0') + le32(40) + le32(uint32_t(w)) + le32(uint32_t(h)) + std::string(28, '\0');
}
std::string webpLossless(uint32_t w, uint32_t h) {
    // Both sizes are stored less one in 14 bits: 16384 x 2 gives 0x3FFF | 1 << 14 = 0x7FFF.
    const uint32_t bits = (w - 1) | (h - 1) << 14;
    return "RIFF" + le32(100) + "WEBP" + "VP8L" + le32(5) + "\x2F" + le32(bits);
}
std::string webpExtended(uint32_t w, uint32_t h) {
    auto le24 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16)}; };
    return "RIFF" + le32(100) + "WEBP" + "VP8X" + le32(10) + std::string(4, '\0') + le24(w - 1) + le24(h - 1);
}

struct Case {
    const char* name;
    std::string bytes;
    bool read;
    // Checked for refused cases too: a recognised but damaged header keeps its format name, an
    // unrecognised one gives an empty string.
    const char* format;
    int64_t width, height;
};

TEST(ImageHeader, ReadsTheDeclaredSizeOfEachFormat) {
    // A negative BMP height means rows stored top-down and is read as its magnitude, while a
    // negative width comes through as -7 and is left for isWithinLimits to refuse.
    const Case cases[] = {
        {"png", png(360, 640), true, "PNG", 360, 640},
        {"png huge", png(23171, 23171), true, "PNG", 23171, 23171},
        {"png largest", png(0xFFFFFFFF, 1), true, "PNG", 0xFFFFFFFF, 1},
        {"png without IHDR", kPngSignature + be32(13) + "IDAT" + std::string(17, '\0'), false, "PNG", 0, 0},
        {"png cut short", png(4, 4).substr(0, 20), false, "PNG", 0, 0},
        {"jpeg progressive", jpeg(1024, 768), true, "JPEG", 1024, 768},
        {"jpeg baseline", jpeg(65535, 65535, '\xC0'), true, "JPEG", 65535, 65535},
        {"jpeg scan before frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), false, "JPEG", 0, 0},
        {"jpeg length runs off", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6), false, "JPEG", 0, 0},
        {"jpeg zero length", std::string("\xFF\xD8\xFF\xE0\x00\x00\xFF\xC0", 8), false, "JPEG", 0, 0},
        {"gif frame larger than screen", gif(10, 10, 40000, 30), true, "GIF", 40000, 30},
        {"gif screen larger than frame", gif(300, 200, 1, 1), true, "GIF", 300, 200},
        {"gif without a frame", gif(10, 10, 1, 1).substr(0, 33), false, "GIF", 0, 0},
        {"bmp", bmp(7, 5), true, "BMP", 7, 5},
        {"bmp top-down", bmp(7, -5), true, "BMP", 7, 5},
        {"bmp most negative height", bmp(1, INT32_MIN), true, "BMP", 1, 2147483648LL},
        {"bmp negative width", bmp(-7, 5), true, "BMP", -7, 5},
        {"qoi", "qoif" + be32(64) + be32(32) + std::string("\x04\x00", 2), true, "QOI", 64, 32},
        {"webp lossless", webpLossless(16384, 2), true, "WebP", 16384, 2},
        {"webp extended", webpExtended(1 << 24, 3), true, "WebP", 1 << 24, 3},
        {"webp unknown chunk", "RIFF" + le32(100) + "WEBP" + "ABCD" + std::string(20, '\0'), false, "WebP", 0, 0},
        {"unknown format", "GIF88a" + std::string(40, '\0'), false, "", 0, 0},
        {"svg", "<svg width=\"100000\" height=\"100000\"/>", false, "", 0, 0},
        {"empty", "", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ImageHeader h;
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(h.read(data, c.bytes.size()), c.read);
        EXPECT_STREQ(h.format, c.format);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        // Every prefix of a header is read safely (ASan watches) and never claims more.
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            eng::ImageHeader prefix;
            std::vector<uint8_t> cut(data, data + n); // an exact-size buffer for ASan
            // A prefix may succeed once the sizes are in, but not where the whole header fails.
            EXPECT_TRUE(!prefix.read(cut.data(), n) || c.read) << n;
        }
    }
}

// Both a side and an area limit are pinned: 8192 x 4096 passes, one more row fails though both
// sides fit, and 8193 x 1 fails though its area is tiny.
TEST(ImageHeader, LimitsAreFarAboveShippedPicturesAndRefuseHugeOnes) {
    const struct {
        int64_t width, height;
        bool within;
    } cases[] = {
        {1, 1, true},          {1080, 1920, true},   {8192, 4096, true}, {4096, 8192, true},
        {8192, 4097, false},   {8193, 1, false},     {1, 8193, false},   {23171, 23171, false},
        {16384, 16384, false}, {0, 10, false},       {10, 0, false},     {-7, 5, false},
        {0xFFFFFFFFLL, 1, false},
    };
    for (const auto& c : cases) {
        eng::ImageHeader h;
        h.width = c.width;
        h.height = c.height;
        EXPECT_EQ(h.isWithinLimits(), c.within) << c.width << " x " << c.height;
    }
}

} // namespace
