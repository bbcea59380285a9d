// Headless drawing on the software renderer: a known scene, checked pixel by pixel
// with a tolerance (transforms, y flip, tint, opacity, labels, design resolution).
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/TestFiles.h"

#include "engine/sdl/LabelTTF.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/Texture.h"

#include <SDL_image.h>

namespace {

using nbtest::Rgba;
// The path is absolute, so the label test needs this font installed on the machine that runs it.
const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

// Each test opens its own surface at the size its numbers need, builds a scene with `runScene`,
// draws, and then reads pixels back: `at` counts rows from the top of the frame, `atWorld` from
// the bottom.
class RenderTest : public nbtest::HeadlessFixture {
protected:
    // The background goes in at order -1, so whatever a test adds later at the default order is
    // drawn over it. The scene is already running when it is returned; children added afterwards
    // show at the next `drawFrame`.
    eng::Scene* runScene(eng::Color4B background) {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(background), -1);
        eng::Director::getInstance()->runWithScene(scene);
        return scene;
    }
    // The texture is plain white because a tint multiplies the texels: white times the tint gives
    // exactly the tint, so a probe can expect that colour. `at` is the centre of the square in
    // world points.
    eng::Sprite* square(eng::Scene* scene, int size, eng::Vec2 at, eng::Color3B tint) {
        eng::Texture* t = eng::Texture::createWithSurface(nbtest::whiteSquare(size));
        eng::Sprite* s = eng::Sprite::createWithTexture(t);
        s->setPosition(at);
        s->setColor(tint);
        scene->addChild(s);
        return s;
    }
    // Whether the frame's bottom-left `pic->w` x `pic->h` pixels are exactly those of `pic`.
    bool framesPicture(const SDL_Surface* pic) const {
        // Row 0 of the picture is its top, and `at` also counts from the top, so the picture's
        // rows map to the last `pic->h` rows of the frame. With a frame 40 high and a picture 16
        // high these are rows 24 to 39.
        for (int y = 0; y < pic->h; ++y) {
            // Rows are stepped by the pitch in bytes, which may be more than four times the width.
            const auto* row = static_cast<const uint8_t*>(pic->pixels) + y * pic->pitch;
            for (int x = 0; x < pic->w; ++x) {
                const Rgba p = at(x, height - pic->h + y);
                // Four bytes per pixel in the order R, G, B, A: `pic` has to be in
                // SDL_PIXELFORMAT_RGBA32.
                const uint8_t* q = row + 4 * x;
                if (p.r != q[0] || p.g != q[1] || p.b != q[2] || p.a != q[3]) return false;
            }
        }
        return true;
    }
};

TEST_F(RenderTest, RotatedTintedSpriteCoversADiamondOverTheColourLayer) {
    openSurface(100, 100);
    eng::Scene* scene = runScene(eng::Color4B(255, 0, 0, 255));
    // Turned by 45 degrees, the 20-point square reaches 10 * sqrt(2), about 14.1, from its centre
    // along each axis. So (61, 50), 11 away, is inside, while (58, 58) is outside because 8 + 8 =
    // 16 is more than 14.1.
    square(scene, 20, {50, 50}, {0, 0, 255})->setRotation(45);
    drawFrame();
    ASSERT_EQ(width, 100);
    ASSERT_EQ(height, 100);
    struct Probe {
        int x, y;
        Rgba expected;
        const char* why;
    } probes[] = {
        {50, 50, kBlue, "centre"},
        {61, 50, kBlue, "along the diagonal: inside the diamond, outside the upright square"},
        {50, 39, kBlue, "the same below the centre"},
        {58, 58, kRed, "the corner of the upright square, cut off by the rotation"},
        {41, 41, kRed, "the opposite corner"},
        {5, 5, kRed, "far from the sprite: the colour layer"},
        {95, 95, kRed, "the other corner of the window"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(nbtest::near(atWorld(p.x, p.y), p.expected, 3)) << p.why << ": " << atWorld(p.x, p.y);
}

TEST_F(RenderTest, WorldYGrowsUpwards) {
    openSurface(100, 100);
    eng::Scene* scene = runScene(eng::Color4B(0, 0, 0, 255));
    square(scene, 10, {20, 80}, {0, 255, 0});
    drawFrame();
    // World y 80 in a frame 100 high is row 100 - 1 - 80 = 19. The square covers world y 75 to 85,
    // so a frame drawn without the flip would show green at row 80 instead.
    EXPECT_TRUE(nbtest::near(at(20, 19), kGreen)) << at(20, 19);       // row 19 from the top
    EXPECT_TRUE(nbtest::near(at(20, 80), kBlack)) << at(20, 80);       // the mirrored place
    EXPECT_TRUE(nbtest::near(atWorld(20, 80), kGreen)) << atWorld(20, 80);
}

TEST_F(RenderTest, OpacityAndTintBlendOverTheLayer) {
    openSurface(100, 100);
    eng::Scene* scene = runScene(eng::Color4B(255, 0, 0, 255));
    // Half opacity mixes white into the red layer: red stays 255, while green and blue rise from 0
    // to about 255 * 128 / 255 = 128.
    square(scene, 20, {30, 30}, {255, 255, 255})->setOpacity(128);
    square(scene, 20, {70, 70}, {0, 0, 255})->setOpacity(0);
    eng::Sprite* child = square(scene, 10, {70, 30}, {0, 255, 0});
    // The box becomes x 60..80, y 20..40. The probe at (79, 21) lies just inside its corner and
    // (82, 30) just outside its right edge; scaling about a corner instead of the centre would
    // fail one of them.
    child->setScale(2); // 20 x 20 about its centre
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(30, 30), {255, 128, 128, 255}, 3)) << atWorld(30, 30);
    EXPECT_TRUE(nbtest::near(atWorld(70, 70), kRed)) << "an invisible sprite left a mark";
    EXPECT_TRUE(nbtest::near(atWorld(79, 21), kGreen)) << atWorld(79, 21);
    EXPECT_TRUE(nbtest::near(atWorld(82, 30), kRed)) << atWorld(82, 30);
}

TEST_F(RenderTest, FlippedSpriteMirrorsInsideItsBox) {
    openSurface(100, 100);
    eng::Scene* scene = runScene(eng::Color4B(0, 0, 0, 255));
    // Left half red, right half blue.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    // Drawn unscaled at (50, 50), the picture covers x 40..60, so the probes at x 44 and 56 fall
    // well inside one half each, away from the seam at 50.
    SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
    SDL_FillRect(pic, &left, SDL_MapRGBA(pic->format, 255, 0, 0, 255));
    SDL_FillRect(pic, &right, SDL_MapRGBA(pic->format, 0, 0, 255, 255));
    eng::Sprite* s = eng::Sprite::createWithTexture(eng::Texture::createWithSurface(pic));
    s->setPosition(50, 50);
    scene->addChild(s);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(44, 50), kRed));
    EXPECT_TRUE(nbtest::near(atWorld(56, 50), kBlue));
    s->setFlippedX(true);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(44, 50), kBlue)) << atWorld(44, 50);
    EXPECT_TRUE(nbtest::near(atWorld(56, 50), kRed)) << atWorld(56, 50);
    // Flipping swaps the texels only; the box stays where the position and size put it.
    EXPECT_EQ(s->getBoundingBox(), eng::Rect(40, 45, 20, 10));
}

TEST_F(RenderTest, TextureRectShowsOnlyThatPart) {
    openSurface(100, 100);
    eng::Scene* scene = runScene(eng::Color4B(0, 0, 0, 255));
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect top{0, 0, 20, 10}, bottom{0, 10, 20, 10};
    SDL_FillRect(pic, &top, SDL_MapRGBA(pic->format, 0, 255, 0, 255));
    SDL_FillRect(pic, &bottom, SDL_MapRGBA(pic->format, 0, 0, 255, 255));
    // The rectangle is in picture pixels with y counted down from the top, so y 10 picks the
    // lower, blue half.
    eng::Sprite* s = eng::Sprite::createWithTexture(eng::Texture::createWithSurface(pic), eng::Rect(0, 10, 20, 10));
    s->setPosition(50, 50);
    scene->addChild(s);
    EXPECT_EQ(s->getContentSize(), eng::Size(20, 10));
    drawFrame();
    // The sprite covers y 45..55, blue on both sides of its centre. If the whole 20 x 20 picture
    // were drawn, it would cover y 40..60 and show green at both 52 and 57.
    EXPECT_TRUE(nbtest::near(atWorld(50, 52), kBlue)) << atWorld(50, 52);
    EXPECT_TRUE(nbtest::near(atWorld(50, 47), kBlue)) << atWorld(50, 47);
    EXPECT_TRUE(nbtest::near(atWorld(50, 57), kBlack)) << atWorld(50, 57);
}

TEST_F(RenderTest, TrueTypeLabelDrawsInItsColourInsideItsBox) {
    openSurface(120, 60);
    eng::Scene* scene = runScene(eng::Color4B(0, 0, 0, 255));
    eng::LabelTTF* label = eng::LabelTTF::create("Hi 42", kFont, 20);
    ASSERT_NE(label, nullptr);
    label->setTextColor(eng::Color4B(0, 255, 0, 255));
    label->setPosition(60, 30);
    scene->addChild(label);
    drawFrame();
    // The label is a direct child of the scene, so its bounding box can be compared with world
    // pixels as it stands.
    eng::Rect box = label->getBoundingBox();
    ASSERT_GT(box.size.width, 30);
    ASSERT_GT(box.size.height, 15);
    int inked = 0, strays = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba p = atWorld(x, y);
            // One pixel of slack on every side allows for a box whose edges fall between pixels.
            bool inside = x >= box.getMinX() - 1 && x <= box.getMaxX() + 1 && y >= box.getMinY() - 1 &&
                          y <= box.getMaxY() + 1;
            // Smoothed glyph edges are mixtures of green and black, so only strongly inked pixels
            // count. Those must be nearly free of red and blue, or the tint was not applied.
            if (p.g > 160) {
                EXPECT_LT(p.r, 40);
                EXPECT_LT(p.b, 40);
                inside ? ++inked : ++strays;
            }
        }
    }
    EXPECT_GT(inked, 40);
    EXPECT_EQ(strays, 0);
}

TEST_F(RenderTest, DesignResolutionNoBorderCoversTheFrame) {
    openSurface(200, 400);
    eng::Director* d = eng::Director::getInstance();
    // NoBorder takes the larger of the two ratios, max(200 / 100, 400 / 100) = 4, so the design
    // area fills the frame and overflows sideways.
    d->setDesignResolutionSize(100, 100, eng::ResolutionPolicy::NoBorder);
    // Scale 4: the 100 x 100 design area is 400 x 400 pixels; 25 points are cut each side.
    EXPECT_EQ(d->getVisibleSize(), eng::Size(50, 100));
    // The visible width is 200 / 4 = 50, and the hidden 50 points are split evenly: (100 - 50) / 2
    // = 25.
    EXPECT_EQ(d->getVisibleOrigin(), eng::Vec2(25, 0));
    eng::Scene* scene = eng::Scene::create();
    eng::LayerColor* shown = eng::LayerColor::create(eng::Color4B(0, 0, 255, 255), 50, 100);
    shown->setPosition(25, 0);
    eng::LayerColor* cut = eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), 25, 100);
    scene->addChild(shown);
    // The red strip covers x 0..25, ending where the visible part begins, and is added after the
    // blue one. An origin that is off to the left would bring red into the frame's left corners.
    scene->addChild(cut);
    d->runWithScene(scene);
    drawFrame();
    ASSERT_EQ(width, 200);
    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 399}, {199, 399}, {100, 200}})
        EXPECT_TRUE(nbtest::near(at(x, y), kBlue)) << x << "," << y << " " << at(x, y);
    // Window coordinates start at the top left with y downwards, so window y 0 is world y 100, and
    // window x 200 is 25 + 200 / 4 = 75.
    eng::Vec2 topLeft = surface->convertWindowToWorld(0, 0);
    eng::Vec2 bottomRight = surface->convertWindowToWorld(200, 400);
    EXPECT_NEAR(topLeft.x, 25, 1e-3);
    EXPECT_NEAR(topLeft.y, 100, 1e-3);
    EXPECT_NEAR(bottomRight.x, 75, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
}

TEST_F(RenderTest, PixelsPerPointScalesTheFrameNotTheWindow) {
    // The third argument is the number of pixels per point: the frame doubles to 100 x 160, while
    // the window is still measured in points.
    openSurface(50, 80, 2);
    EXPECT_EQ(surface->getFrameSizeInPixels(), eng::Size(100, 160));
    EXPECT_EQ(surface->getWindowSizeInPoints(), eng::Size(50, 80));
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
    openSurface(64, 32);
    eng::Scene* scene = runScene(eng::Color4B(10, 200, 30, 255));
    // Covers x 0..8, y 24..32, the top left corner of the frame.
    square(scene, 8, {4, 28}, {250, 250, 250});
    drawFrame();
    std::string path = nbtest::scratchDir() + "/shot.png";
    ASSERT_TRUE(surface->saveScreenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    // The loaded picture may have another pixel layout, such as three bytes per pixel, so it is
    // converted before `px` reads four bytes at a time. The conversion makes a new surface, and
    // the loaded one can go at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    ASSERT_EQ(rgba->w, 64);
    ASSERT_EQ(rgba->h, 32);
    auto px = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // PNG is lossless, so the colours must match with no tolerance.
    EXPECT_TRUE(nbtest::near(px(40, 20), {10, 200, 30, 255}, 0));
    // Row 4 from the top hits the square only if the file is written top row first.
    EXPECT_TRUE(nbtest::near(px(4, 4), {250, 250, 250, 255}, 0)) << px(4, 4);
    SDL_FreeSurface(rgba);
}

// A picture whose pixels vary everywhere (so bilinear sampling shows), fully opaque; `clearPixel`
// makes one pixel transparent.
SDL_Surface* patterned(int w, int h, int clearX = -1, int clearY = -1) {
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(pic->pixels) + y * pic->pitch;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + 4 * x;
            // The casts wrap modulo 256, for example 7 * 37 = 259 becomes 3, which keeps
            // neighbouring pixels different without any range check.
            p[0] = uint8_t(x * 37 + y * 11);
            p[1] = uint8_t(x * 5 + y * 53);
            p[2] = uint8_t((x ^ y) * 29);
            // The default of -1 matches no pixel, so without the last two arguments the picture is
            // fully opaque.
            p[3] = x == clearX && y == clearY ? 0 : 255;
        }
    }
    return pic;
}

// Needs no surface or renderer: opacity is decided from the pixels given to the texture.
TEST(TextureOpacity, OnlyAPictureWithNoTranslucentPixelIsOpaque) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
    SDL_Surface* halfAlpha = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    // Alpha 254 is one step below full, so a check that rounds or tolerates small differences
    // would fail here.
    SDL_FillRect(halfAlpha, nullptr, SDL_MapRGBA(halfAlpha->format, 255, 255, 255, 254));
    struct Case {
        SDL_Surface* surface;
        bool opaque;
        const char* what;
    } cases[] = {
        {patterned(7, 5), true, "every alpha 255"},
        {patterned(7, 5, 6, 4), false, "the last pixel transparent"},
        {patterned(7, 5, 0, 0), false, "the first pixel transparent"},
        {halfAlpha, false, "every alpha 254"},
        {rgb, true, "no alpha channel"},
    };
    for (const Case& c : cases) {
        eng::Texture* t = eng::Texture::createWithSurface(c.surface);
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_EQ(t->isOpaque(), c.opaque) << c.what;
        // New pixels decide again.
        ASSERT_TRUE(t->updateWithSurface(patterned(3, 3, c.opaque ? 1 : -1, 1)));
        // The update gives an opaque case a picture with pixel (1, 1) cleared, and a translucent
        // case one with none cleared, so the answer has to turn round each time.
        EXPECT_EQ(t->isOpaque(), !c.opaque) << c.what << ", updated";
    }
    // There is no fixture here to clean up, so the test drains the pool of the textures it made.
    eng::AutoreleasePool::getInstance()->drain();
}

TEST_F(RenderTest, ScaledOpaquePictureLooksExactlyAsBlendingItWould) {
    openSurface(200, 100);
    eng::Scene* scene = runScene(eng::Color4B(40, 80, 120, 255));
    // The same pixels twice; the second picture has one transparent pixel outside the part
    // drawn, so it is blended and the first is copied.
    const eng::Rect part(0, 0, 30, 20);
    eng::Texture* copied = eng::Texture::createWithSurface(patterned(30, 40));
    // Pixel (29, 39) is in the last row, while `part` takes only rows 0 to 19.
    eng::Texture* blended = eng::Texture::createWithSurface(patterned(30, 40, 29, 39));
    ASSERT_TRUE(copied->isOpaque());
    ASSERT_FALSE(blended->isOpaque());
    eng::Sprite* left = eng::Sprite::createWithTexture(copied, part);
    eng::Sprite* right = eng::Sprite::createWithTexture(blended, part);
    left->setPosition(50, 50);
    right->setPosition(150, 50); // 100 pixels on: the same sampling
    for (eng::Sprite* s : {left, right}) {
        // Uneven factors make the edges and samples fall between pixels, where two ways of drawing
        // would most easily differ. Each picture becomes 67.5 x 34 pixels and stays within its own
        // 100-pixel half.
        s->setScaleX(2.25f);
        s->setScaleY(1.7f);
        s->setColor({255, 200, 100}); // tinted as well
        scene->addChild(s);
    }
    drawFrame();
    int differing = 0, painted = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 100; ++x) {
            const Rgba a = at(x, y), b = at(x + 100, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++differing;
            // Counts pixels that are not background, since two empty halves would also be equal.
            // The scaled area is 67.5 * 34 = 2295 pixels, above the 1800 asked for below.
            if (!nbtest::near(a, {40, 80, 120, 255}, 0)) ++painted;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(painted, 60 * 30) << "the pictures were not drawn";
    // At half opacity the opaque picture blends over the background like any other.
    left->setOpacity(128);
    right->setOpacity(128);
    drawFrame();
    EXPECT_TRUE(nbtest::near(at(50, 50), at(150, 50), 0)) << at(50, 50) << " vs " << at(150, 50);
    // Equal pixels alone would also result if neither picture were drawn, so the mix must differ
    // from the background.
    EXPECT_FALSE(nbtest::near(at(50, 50), {40, 80, 120, 255}, 3)) << "nothing drawn at half opacity";
}

TEST_F(RenderTest, PngFileDrawsItsPixelsOnTheRendererAndOnTheNextOne) {
    const std::string file = nbtest::scratchDir() + "/picture.png";
    // Kept until the end of the test as the reference for every frame.
    SDL_Surface* pic = patterned(24, 16);
    ASSERT_EQ(IMG_SavePNG(pic, file.c_str()), 0) << IMG_GetError();
    // A software renderer takes the decoded pixels straight into its texture; a renderer that
    // comes after gets them decoded again, into its texture or the picture's own pixels.
    struct Case {
        bool intoFirst, intoNext;
        const char* what;
    } cases[] = {
        {true, true, "into both renderers' textures"},
        {true, false, "into the first renderer's texture, then the picture's own pixels"},
        {false, false, "the picture's own pixels throughout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openSurface(60, 40);
        // Has to come after the surface is opened and before the file is loaded, so that the
        // texture is made with no renderer to decode into.
        if (!c.intoFirst) eng::Texture::useRenderer(nullptr);
        eng::Texture* texture = eng::Texture::createWithFile(file);
        ASSERT_NE(texture, nullptr);
        texture->retain(); // outlives the surface
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                // The first renderer goes while the texture lives on, so the second round has to
                // draw the same texture object on a new one.
                nbtest::releaseEngine(surface);
                openSurface(60, 40);
                if (!c.intoNext) eng::Texture::useRenderer(nullptr);
            }
            eng::Scene* scene = runScene(eng::Color4B(0, 0, 0, 255));
            eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
            // Centred at (12, 8), the sprite's edges fall on whole pixels, so nothing is
            // interpolated and `framesPicture` can ask for exact equality.
            sprite->setPosition(12, 8); // the bottom-left 24 x 16 pixels, one texel each
            scene->addChild(sprite);
            drawFrame();
            EXPECT_TRUE(framesPicture(pic)) << (round ? "on the next renderer" : "on the first renderer");
        }
        // Balances the `retain` above, while the second round's surface is still open.
        texture->release();
        nbtest::releaseEngine(surface);
    }
    SDL_FreeSurface(pic);
}

} // namespace
