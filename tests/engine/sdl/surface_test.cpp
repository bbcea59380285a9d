// Surface creation paths (window on the dummy driver, headless, fallback when the video
// driver fails), textures outliving a surface, sprite frames, and labels following the
// screen's pixel density.
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/LogCapture.h"

#include "engine/sdl/LabelTTF.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/SpriteFrame.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/Texture.h"

namespace {

// Opens surfaces in different ways, draws small scenes on them and reads pixels or sizes back.
// Tests either set run options and call Surface::create themselves or use the fixture's
// openSurface; both come before anything is drawn, and drawFrame has to run before atWorld can
// show a change. The director is shared state: it keeps the running scene while a surface is
// replaced, and its scale and design size decide how many pixels make a point.
const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

class SurfaceTest : public nbtest::HeadlessFixture {};

TEST_F(SurfaceTest, WindowOnTheDummyDriverDrawsAndReadsBack) {
    eng::RunOptions o;
    o.width = 40;
    o.height = 30;
    // Has to come before create, which takes its size from these options; the frame size of 40 x
    // 30 below depends on it.
    eng::Surface::setRunOptions(o);
    surface = eng::Surface::create("Kobalt");
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->isHeadless());
    EXPECT_FALSE(surface->isVirtualClock());
    ASSERT_NE(surface->getWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(surface->getWindow()), "Kobalt");
    EXPECT_EQ(surface->getFrameSizeInPixels(), eng::Size(40, 30));
    EXPECT_EQ(eng::Director::getInstance()->getPlatform(), surface);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 255, 255)));
    eng::Director::getInstance()->runWithScene(scene);
    surface->requestScreenshot(""); // none pending
    // A step may leave out drawing, as didDrawLastFrame implies, so the scene is marked as changed
    // before the step that must draw.
    eng::Node::markSceneDirty();
    eng::Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_TRUE(eng::Director::getInstance()->didDrawLastFrame());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(surface->getSdlRenderer()->readPixels(px, w, h));
    EXPECT_EQ(w, 40);
    // The first four bytes are the first pixel in the order red, green, blue, alpha. The blue
    // layer gives 255 at index 2 and 0 at index 0.
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[0], 0);
}

TEST_F(SurfaceTest, BrokenVideoDriverFallsBackToHeadlessWithOneLine) {
    // Override priority makes this hint win over a driver chosen in the environment, so the
    // failure doesn't depend on how the tests are started.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    eng::RunOptions o;
    o.width = 32;
    o.height = 32;
    eng::Surface::setRunOptions(o);
    nbtest::LogCapture log;
    surface = eng::Surface::create("t");
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isHeadless());
    EXPECT_FALSE(surface->isVirtualClock()) << "only --headless steps a virtual clock";
    EXPECT_EQ(log.count("running headless"), 1u);
    EXPECT_EQ(surface->getFrameSizeInPixels(), eng::Size(32, 32));
}

TEST_F(SurfaceTest, TexturesSurviveTheirRendererGoingAway) {
    openSurface(20, 20);
    eng::Texture* tex = eng::Texture::createWithSurface(nbtest::whiteSquare(4));
    // The test holds its own reference, so the texture's life doesn't depend on the scene or the
    // surface; the release at the end balances it.
    tex->retain();
    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* s = eng::Sprite::createWithTexture(tex);
    s->setPosition(10, 10);
    scene->addChild(s);
    eng::Director::getInstance()->runWithScene(scene);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(10, 10), {255, 255, 255, 255}));
    delete surface; // takes the SDL renderer and its uploads along
    // The fixture uses this pointer too, so it must not keep the deleted address.
    surface = nullptr;
    openSurface(20, 20);
    // No node is rebuilt in between: the scene and sprite first drawn on the old surface are drawn
    // again on the new one.
    drawFrame(); // uploads again to the new renderer
    EXPECT_TRUE(nbtest::near(atWorld(10, 10), {255, 255, 255, 255})) << atWorld(10, 10);
    tex->release();
}

TEST_F(SurfaceTest, SpriteFramesAreSharedByName) {
    openSurface(40, 20);
    // A 20 x 10 sheet with a red left half and a green right half, so the colour in the middle of
    // a sprite tells which frame it shows.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
    SDL_FillRect(pic, &left, SDL_MapRGBA(pic->format, 255, 0, 0, 255));
    SDL_FillRect(pic, &right, SDL_MapRGBA(pic->format, 0, 255, 0, 255));
    eng::Texture* sheet = eng::Texture::createWithSurface(pic);
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFrame(eng::SpriteFrame::createWithTexture(sheet, eng::Rect(0, 0, 10, 10)), "red.png");
    frames->addSpriteFrame(eng::SpriteFrame::createWithTexture(sheet, eng::Rect(10, 0, 10, 10)), "green.png");
    // The rectangle would reach x = 15 + 10 = 25 on a sheet 20 wide, so no frame is made.
    EXPECT_EQ(eng::SpriteFrame::createWithTexture(sheet, eng::Rect(15, 0, 10, 10)), nullptr) << "off the sheet";
    EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
    eng::Sprite* g = eng::Sprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getContentSize(), eng::Size(10, 10));
    g->setPosition(10, 10);
    eng::Sprite* r = eng::Sprite::createWithSpriteFrame(frames->getSpriteFrameByName("red.png"));
    // The two sprites are 10 wide and 20 apart, so they can't overlap and each probe reads only
    // one of them.
    r->setPosition(30, 10);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(g);
    scene->addChild(r);
    eng::Director::getInstance()->runWithScene(scene);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(10, 10), {0, 255, 0, 255})) << atWorld(10, 10);
    EXPECT_TRUE(nbtest::near(atWorld(30, 10), {255, 0, 0, 255})) << atWorld(30, 10);
    r->setSpriteFrame(frames->getSpriteFrameByName("green.png"));
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(30, 10), {0, 255, 0, 255}));
    // By now both sprites show the green frame, so taking it out of the cache puts both of them to
    // the test.
    frames->removeSpriteFrameByName("green.png");
    EXPECT_FALSE(frames->hasSpriteFrame("green.png"));
    drawFrame(); // the sprites keep their frames' texture alive
    EXPECT_TRUE(nbtest::near(atWorld(10, 10), {0, 255, 0, 255}));
    frames->removeSpriteFrames();
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
}

TEST_F(SurfaceTest, ContentScaleFactorMakesPicturePixelsSmallerPoints) {
    openSurface(40, 40);
    // Two picture pixels per point, so the 16-pixel square below measures 16 / 2 = 8 points.
    eng::Director::getInstance()->setContentScaleFactor(2);
    eng::Sprite* s = eng::Sprite::createWithTexture(eng::Texture::createWithSurface(nbtest::whiteSquare(16)));
    EXPECT_EQ(s->getContentSize(), eng::Size(8, 8));
    s->setTextureRect(eng::Rect(0, 0, 4, 2)); // points: 8 x 4 picture pixels
    EXPECT_EQ(s->getContentSize(), eng::Size(4, 2));
    EXPECT_EQ(s->getTextureRect(), eng::Rect(0, 0, 4, 2));
}

TEST_F(SurfaceTest, LabelRendersAgainAtTheNewPixelDensity) {
    openSurface(200, 200);
    eng::LabelTTF* label = eng::LabelTTF::create("42", kFont, 20);
    ASSERT_NE(label, nullptr);
    eng::Size before = label->getContentSize();
    // Taken after creation, so the label's first rendering is already counted and only later ones
    // add to it.
    unsigned renders = label->getRenderCount();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(label);
    eng::Director::getInstance()->runWithScene(scene);
    // 200 pixels showing a 100-point design: two pixels per point.
    eng::Director::getInstance()->setDesignResolutionSize(100, 100, eng::ResolutionPolicy::NoBorder);
    drawFrame();
    // The density goes from one pixel per point to 200 / 100 = 2, and that single change must cost
    // exactly one new rendering.
    EXPECT_EQ(label->getRenderCount(), renders + 1);
    // Text set at twice the size needn't be exactly twice as wide, hence the tolerance of 1.5
    // points.
    EXPECT_NEAR(label->getContentSize().width, before.width, 1.5) << "the size in points stays";
}

} // namespace
