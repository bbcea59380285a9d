// Pictures whose header declares a huge size are refused before decoding, with one log line
// naming the file, and the element that wanted them is absent; pictures within the limits
// load in every format the header reader knows.
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"

#include "engine/core/FileUtils.h"
#include "engine/core/ImageHeader.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/Texture.h"
#include "engine/sdl/TextureCache.h"

#include <SDL_image.h>

#include <string>
#include <vector>

namespace {

// Tests the limit on picture size from both sides, using files written to a scratch directory. The
// first test writes pictures whose headers declare too much and expects Sprite::create to give
// null, one log line per file and an empty texture cache. The second writes pictures inside the
// limit, reads each header with ImageHeader, then loads the same file through TextureCache and
// compares both sizes with the ones it wrote.
class ImageLimitsTest : public nbtest::HeadlessFixture {
protected:
    void SetUp() override {
        openSurface(32, 32);
        dir = nbtest::scratchDir();
    }
    std::string dir;
};

TEST_F(ImageLimitsTest, HugeDeclaredPicturesAreRefusedBeforeDecoding) {
    // A whole 23171 x 23171 picture of zeros in about 2 MB: the decoder's pixel offsets
    // overflow an int on it.
    nbtest::writeZeroPng(dir + "/huge.png", 23171, 23171);
    // One pixel more than the 8192 that largest.png is allowed below, with a tiny area, so this
    // case tests the limit on a single side and not the total number of pixels.
    nbtest::writeZeroPng(dir + "/wide.png", 8193, 1);
    // Headers alone: refused on what they declare, whatever follows.
    const std::string jpegHeader = std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\x75\x30\x75\x30\x01\x01\x11\x00", 15);
    // The explicit length 15 above keeps the zero bytes in the string, where a plain C string
    // would stop at the first one. The two 0x7530 values are the 30000 x 30000 the log line must
    // report.
    nbtest::writeText(dir + "/huge.jpg", jpegHeader);
    std::string bmp = std::string("BM", 2) + std::string(12, '\0') + std::string("\x28\0\0\0", 4) +
                      std::string("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8) + std::string(28, '\0');
    nbtest::writeText(dir + "/huge.bmp", bmp);
    nbtest::writeText(dir + "/huge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60000\" height=\"60000\"/>");
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"huge.png", "23171 x 23171"}, {"wide.png", "8193 x 1"},        {"huge.jpg", "30000 x 30000"},
        {"huge.bmp", "100000 x 100000"}, {"huge.svg", "not a PNG, JPEG"},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.file;
        nbtest::LogCapture log;
        EXPECT_EQ(eng::Sprite::create(path), nullptr) << c.file;
        // An ASSERT, because the messages below read lines()[0], which must exist by then.
        ASSERT_EQ(log.lines().size(), 1u) << c.file;
        EXPECT_EQ(log.count(path), 1u) << log.lines()[0];
        EXPECT_EQ(log.count(c.says), 1u) << log.lines()[0];
    }
    // No refused picture may leave a texture behind in the cache, not even an empty one.
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(ImageLimitsTest, PicturesWithinTheLimitsLoadAndTheirHeadersAgreeWithTheDecoder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir + "/pic.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(s, (dir + "/pic.jpg").c_str(), 90), 0);
    ASSERT_EQ(SDL_SaveBMP(s, (dir + "/pic.bmp").c_str()), 0);
    SDL_FreeSurface(s);
    // Exactly 8192 wide, so an off-by-one in the limit would refuse it.
    nbtest::writeZeroPng(dir + "/largest.png", 8192, 4096);
    const struct {
        const char* file;
        int width, height;
    } cases[] = {{"pic.png", 5, 3}, {"pic.jpg", 5, 3}, {"pic.bmp", 5, 3}, {"largest.png", 8192, 4096}};
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.file;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(eng::FileUtils::readFileAt(path, bytes));
        eng::ImageHeader header;
        ASSERT_TRUE(header.read(bytes.data(), bytes.size())) << c.file;
        EXPECT_EQ(header.width, c.width) << c.file;
        EXPECT_EQ(header.height, c.height) << c.file;
        nbtest::LogCapture log;
        eng::Texture* t = eng::TextureCache::getInstance()->addImage(path);
        ASSERT_NE(t, nullptr) << c.file;
        EXPECT_EQ(t->getPixelsWide(), c.width);
        EXPECT_EQ(t->getPixelsHigh(), c.height);
        // The message is evaluated only when the check fails, so lines()[0] is not read from an
        // empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        eng::TextureCache::getInstance()->removeTexture(t);
    }
}

} // namespace
