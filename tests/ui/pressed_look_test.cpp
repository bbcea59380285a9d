// The pressed look of one-image buttons as drawn: the software renderer's pixels while a
// finger is down and after it is lifted.
#include "engine/events/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/TestFiles.h"
#include "ui/LuButton.h"
#include "ui/LuButtonToggle.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using nbtest::Rgba;

// A black copy at opacity 100 over an opaque colour c leaves c · (255 − 100) / 255.
int darkened(int c) {
    // The division cuts off the fraction: 200 gives 121 (31000 / 255 = 121.6), 120 gives 72 and 40
    // gives 24. The renderer may round differently, so pixels are compared with a tolerance.
    return c * (255 - 100) / 255;
}

class Target : public eng::Node {
public:
    static Target* create() {
        auto* t = new Target();
        t->autorelease();
        return t;
    }
    void onTap(eng::Ref*) { ++taps; }
    int taps = 0;
};

// Opens a surface of 100 by 100 and runs a scene on it, with a scratch folder for pictures that
// are made on the spot in known colours.
class PressedLookTest : public nbtest::HeadlessFixture {
protected:
    void SetUp() override {
        dir = nbtest::scratchDir();
        // The folder goes to the front of the search path, so the test's pictures are found first.
        // TearDown counts on that place when it removes the entry.
        eng::FileUtils::getInstance()->addSearchPath(dir, true);
        openSurface(100, 100);
        scene = eng::Scene::create();
        // An opaque black layer behind everything gives the pixels beside a button a known colour.
        scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)), -1);
        eng::Director::getInstance()->runWithScene(scene);
        target = Target::create();
        target->retain();
    }
    void TearDown() override {
        target->release();
        HeadlessFixture::TearDown();
        std::vector<std::string> paths = eng::FileUtils::getInstance()->getSearchPaths();
        // Removes the scratch folder, which SetUp put first, and keeps the other search paths.
        if (!paths.empty()) paths.erase(paths.begin());
        eng::FileUtils::getInstance()->setSearchPaths(paths);
    }
    std::string picture(const std::string& name, int w, int h, SDL_Color c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(s, nullptr);
        // EXPECT does not end the function, so a failed surface has to be caught before it is
        // filled.
        if (!s) return name;
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        EXPECT_EQ(IMG_SavePNG(s, (dir + "/" + name).c_str()), 0);
        SDL_FreeSurface(s);
        return name;
    }
    void touch(eng::TouchPhase phase, eng::Vec2 p) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 1, p);
    }

    std::string dir;
    eng::Scene* scene = nullptr;
    Target* target = nullptr;
};

TEST_F(PressedLookTest, OneImageButtonIsDarkenedInPlaceWhilePressed) {
    // A 40 x 20 image centred at (50, 50): it covers x 30..69 and y 40..59.
    picture("plain.png", 40, 20, {200, 120, 40, 255});
    LuButton* button = LuButton::createWithFileName("plain.png", target, &Target::onTap);
    ASSERT_NE(button, nullptr);
    button->setPosition(50, 50);
    scene->addChild(button);

    const Rgba up{200, 120, 40, 255};
    const Rgba pressed{darkened(200), darkened(120), darkened(40), 255};
    const Rgba black{0, 0, 0, 255};
    struct Probe {
        int x, y;
        const char* where;
        bool onImage;
    };
    // The image reaches 20 to each side and 10 up and down from its centre. The probes take pixels
    // just inside two corners and just outside the four edges, so a dark copy that is shifted or
    // too large would be noticed.
    const Probe probes[] = {
        {50, 50, "centre", true},          {30, 40, "bottom-left pixel", true},
        {69, 59, "top-right pixel", true}, {29, 50, "left of the image", false},
        {70, 50, "right of it", false},    {50, 60, "above it", false},
        {50, 39, "below it", false},
    };
    // Draws a frame first, so the pixels show the state after the last touch. Outside the image
    // black is expected in every phase.
    auto check = [&](Rgba onImage, const char* phase) {
        drawFrame();
        for (const Probe& p : probes) {
            const Rgba expected = p.onImage ? onImage : black;
            EXPECT_TRUE(nbtest::near(atWorld(p.x, p.y), expected))
                << phase << ", " << p.where << ": " << atWorld(p.x, p.y) << " instead of " << expected;
        }
    };
    check(up, "before the press");
    touch(eng::TouchPhase::Began, {50, 50});
    check(pressed, "pressed");
    // The box is 40 * 1.5 = 60 wide and so ends at x = 80, which leaves 85 outside.
    touch(eng::TouchPhase::Moved, {85, 50}); // beyond the 1.5-fold box: the up look
    check(up, "strayed out");
    touch(eng::TouchPhase::Moved, {52, 50});
    check(pressed, "back on the image");
    touch(eng::TouchPhase::Ended, {52, 50});
    check(up, "lifted");
    // Straying out and coming back does not cancel the press: lifting the finger on the image
    // still counts as one tap.
    EXPECT_EQ(target->taps, 1);
}

TEST_F(PressedLookTest, OneImageSwitchDarkensTheImageOfItsState) {
    picture("on.png", 20, 20, {0, 200, 0, 255});
    picture("off.png", 20, 20, {200, 0, 0, 255});
    LuButtonToggle* toggle = LuButtonToggle::createWithFileName("on.png", "off.png", target, &Target::onTap);
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(50, 50);
    scene->addChild(toggle);

    // The expected picture and state after each touch. The switch flips on lifting, not on
    // pressing, so the darkened image is still that of the old state.
    struct Step {
        eng::TouchPhase phase; // Cancelled stands for "no touch, just draw"
        Rgba shown;
        bool on;
    };
    const Step steps[] = {
        {eng::TouchPhase::Cancelled, {0, 200, 0, 255}, true},
        {eng::TouchPhase::Began, {0, darkened(200), 0, 255}, true},
        {eng::TouchPhase::Ended, {200, 0, 0, 255}, false}, // flipped, and shown up
        {eng::TouchPhase::Began, {darkened(200), 0, 0, 255}, false},
        {eng::TouchPhase::Ended, {0, 200, 0, 255}, true},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // The first step sends no touch and checks the starting state, which is on.
        if (steps[i].phase != eng::TouchPhase::Cancelled) touch(steps[i].phase, {50, 50});
        drawFrame();
        EXPECT_TRUE(nbtest::near(atWorld(50, 50), steps[i].shown)) << "step " << i << ": " << atWorld(50, 50);
        EXPECT_EQ(toggle->isOn(), steps[i].on) << "step " << i;
    }
    // The five steps hold two complete presses, and each reports once.
    EXPECT_EQ(target->taps, 2);
}

} // namespace
