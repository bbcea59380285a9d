// The desktop window on the dummy video driver: hidden until its first frame, a resized
// window shows the frame scaled to fit between bands and maps the mouse through the same
// transform, and the window's size and place come back at the next start.
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"

#include "engine/core/FileUtils.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/core/WindowPlacement.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kBand = 0x102030;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowFitTest : public nbtest::HeadlessFixture {
protected:
    void SetUp() override {
        dataDir = nbtest::scratchDir() + "/";
        eng::FileUtils::getInstance()->setWritablePath(dataDir);
    }
    void openWindow(int w, int h) {
        eng::RunOptions o;
        o.width = w;
        o.height = h;
        o.bandColor = kBand;
        openSurfaceWith(o);
        ASSERT_NE(surface, nullptr);
        ASSERT_NE(surface->getWindow(), nullptr);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(eng::Color4B(255, 0, 0, 255)));
        eng::Director::getInstance()->runWithScene(scene);
    }
    void resize(int w, int h) {
        SDL_SetWindowSize(surface->getWindow(), w, h);
        surface->pollInput();
    }

    std::string dataDir;
};

TEST_F(WindowFitTest, WindowStaysHiddenUntilItsFirstFrame) {
    openWindow(40, 30);
    EXPECT_NE(SDL_GetWindowFlags(surface->getWindow()) & SDL_WINDOW_HIDDEN, 0u);
    drawFrame();
    surface->present();
    EXPECT_EQ(SDL_GetWindowFlags(surface->getWindow()) & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_NE(SDL_GetWindowFlags(surface->getWindow()) & SDL_WINDOW_RESIZABLE, 0u);
}

// The frame keeps the size the application adapted to; a wider or taller window centres it.
TEST_F(WindowFitTest, ResizedWindowLetterboxesTheFrame) {
    struct Case {
        int w, h;
        eng::Rect picture;
        int bandX, bandY, inX, inY;
    } cases[] = {
        {80, 30, eng::Rect(20, 0, 40, 30), 5, 15, 40, 15},    // wider: bands left and right
        {40, 90, eng::Rect(0, 30, 40, 30), 20, 10, 20, 45},   // taller: bands above and below
        {120, 90, eng::Rect(0, 0, 120, 90), -1, -1, 60, 45},  // same shape: scaled, no band
    };
    openWindow(40, 30);
    for (const Case& c : cases) {
        resize(c.w, c.h);
        EXPECT_EQ(surface->getFrameSizeInPixels(), eng::Size(40, 30));
        EXPECT_EQ(surface->getOutputSizeInPixels(), eng::Size(float(c.w), float(c.h)));
        const eng::Rect r = surface->getPictureRect();
        EXPECT_EQ(r.origin, c.picture.origin) << c.w << "x" << c.h;
        EXPECT_EQ(r.size, c.picture.size) << c.w << "x" << c.h;
        drawFrame();
        ASSERT_EQ(width, c.w);
        if (c.bandX >= 0) {
            EXPECT_TRUE(nbtest::near(at(c.bandX, c.bandY), {0x10, 0x20, 0x30, 255})) << at(c.bandX, c.bandY);
        }
        EXPECT_TRUE(nbtest::near(at(c.inX, c.inY), {255, 0, 0, 255})) << at(c.inX, c.inY);
        // The picture's corners are the world's.
        const eng::Vec2 bottomLeft = surface->convertWindowToWorld(r.getMinX(), r.getMaxY());
        const eng::Vec2 topRight = surface->convertWindowToWorld(r.getMaxX(), r.getMinY());
        EXPECT_NEAR(bottomLeft.x, 0, 0.01);
        EXPECT_NEAR(bottomLeft.y, 0, 0.01);
        EXPECT_NEAR(topRight.x, 40, 0.01);
        EXPECT_NEAR(topRight.y, 30, 0.01);
    }
}

TEST_F(WindowFitTest, ClickOnTheScaledPictureLandsAtItsDesignPoint) {
    openWindow(40, 30);
    resize(80, 30); // picture at x 20..60
    eng::Vec2 got(-1, -1);
    auto* touch = eng::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        got = t->getLocation();
        return true;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touch, eng::Director::getInstance()->getRunningScene());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 30; // 10 points into the picture
    e.button.y = 10; // 10 points from the top: y 20 in the world
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    drawFrame();
    EXPECT_NEAR(got.x, 10, 0.01);
    EXPECT_NEAR(got.y, 20, 0.01);
}

TEST_F(WindowFitTest, SizeAndPlaceComeBackAtTheNextStart) {
    openWindow(40, 30);
    resize(100, 60);
    surface->saveWindowPlacement();
    eng::WindowPlacement kept;
    ASSERT_TRUE(eng::parseWindowPlacement(readText(dataDir + "window.txt"), kept));
    EXPECT_EQ(kept.width, 100);
    EXPECT_EQ(kept.height, 60);
    EXPECT_FALSE(kept.fullscreen);
    nbtest::releaseEngine(surface);

    openWindow(40, 30);
    int w = 0, h = 0;
    SDL_GetWindowSize(surface->getWindow(), &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 60);
    // The application adapts to the real pixels: the largest frame of its shape in the window.
    EXPECT_EQ(surface->getFrameSizeInPixels(), eng::Size(80, 60));
}

TEST_F(WindowFitTest, PlacementOfAnotherPictureOrMalformedIsNotTaken) {
    struct Case {
        const char* text;
        size_t logLines;
    } cases[] = {
        {"0 0 100 60 0 50 30 100\n", 0},  // made for a 50 x 30 picture
        {"0 0 100 60 0 40 30 200\n", 0},  // for 2 pixels per point
        {"0 0 100 sixty 0 40 30 100\n", 1},
        {"0 0 0 60 0 40 30 100\n", 1},
        {"", 1},
    };
    for (const Case& c : cases) {
        nbtest::writeText(dataDir + "window.txt", c.text);
        nbtest::LogCapture log;
        openWindow(40, 30);
        int w = 0, h = 0;
        SDL_GetWindowSize(surface->getWindow(), &w, &h);
        EXPECT_EQ(w, 40) << c.text;
        EXPECT_EQ(h, 30) << c.text;
        EXPECT_EQ(log.count("window placement"), c.logLines) << c.text;
        nbtest::releaseEngine(surface);
    }
}

// The application adapts to the pixels the window really has: a dense phone on a small
// desktop opens scaled down to fit it, and full screen gives the largest frame of its shape.
TEST_F(WindowFitTest, FirstWindowFitsTheDesktopAndFullScreenAdaptsToIt) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Rect usable{}, display{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    eng::RunOptions o;
    o.width = 360;
    o.height = 640;
    o.pixelsPerPoint = 2; // 720 x 1280, taller than the dummy display
    openSurfaceWith(o);
    int w = 0, h = 0;
    SDL_GetWindowSize(surface->getWindow(), &w, &h);
    EXPECT_LT(h, usable.h);
    EXPECT_LE(w, usable.w);
    EXPECT_NEAR(double(w) / h, 360.0 / 640, 0.01);
    EXPECT_EQ(surface->getFrameSizeInPixels(), eng::Size(float(w), float(h)));
    nbtest::releaseEngine(surface);

    o.pixelsPerPoint = 1;
    o.fullscreen = true;
    openSurfaceWith(o);
    EXPECT_TRUE(surface->isFullscreen());
    const float k = std::min(display.w / 360.0f, display.h / 640.0f);
    EXPECT_EQ(surface->getFrameSizeInPixels(), eng::Size(std::round(360 * k), std::round(640 * k)));
}

// F11 belongs to the window (full screen on, then off); Escape still reaches the game.
TEST_F(WindowFitTest, F11TogglesFullScreenAndEscapeStaysTheBackKey) {
    openWindow(40, 30);
    std::vector<eng::KeyCode> keys;
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](eng::KeyCode k, eng::Event*) { keys.push_back(k); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, eng::Director::getInstance()->getRunningScene());
    auto press = [](SDL_Keycode sym) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
    };
    press(SDLK_F11);
    surface->pollInput();
    EXPECT_TRUE(surface->isFullscreen());
    press(SDLK_F11);
    press(SDLK_ESCAPE);
    surface->pollInput();
    EXPECT_FALSE(surface->isFullscreen());
    ASSERT_EQ(keys.size(), 1u) << "F11 is not the game's";
    EXPECT_EQ(keys[0], eng::KeyCode::Back);
}

TEST(WindowPlacement, FormatsAndParsesBack) {
    eng::WindowPlacement p;
    p.x = -12;
    p.y = 40;
    p.width = 580;
    p.height = 1032;
    p.fullscreen = true;
    p.designWidth = 360;
    p.designHeight = 640;
    p.pixelsPerPointCentis = 200;
    const std::string text = eng::formatWindowPlacement(p);
    EXPECT_EQ(text, "-12 40 580 1032 1 360 640 200\n");
    eng::WindowPlacement back;
    ASSERT_TRUE(eng::parseWindowPlacement(text, back));
    EXPECT_EQ(back, p);
}

TEST(WindowPlacement, RefusesMalformedText) {
    const char* bad[] = {
        "",
        "1 2 3 4 0 5 6",                 // a field missing
        "1 2 3 4 0 5 6 100 7",           // one too many
        "1 2 3 4 2 5 6 100",             // full screen neither 0 nor 1
        "1 2 0 4 0 5 6 100",             // zero width
        "1 2 3 16385 0 5 6 100",         // too tall
        "99999 2 3 4 0 5 6 100",         // off every desktop
        "1 2 3 4 0 5 6 24",              // pixels per point below 0.25
        "1  2 3 4 0 5 6 100",            // two spaces
        "+1 2 3 4 0 5 6 100",            // a sign other than minus
        "1 2 3 4 0 5 6 100\n\n",         // a second line
        "1 2 3 4 0 5 6 1e2",
    };
    for (const char* text : bad) {
        eng::WindowPlacement p;
        p.width = 7;
        EXPECT_FALSE(eng::parseWindowPlacement(text, p)) << text;
        EXPECT_EQ(p.width, 7) << "left as it was: " << text;
    }
}

} // namespace
