// The progress bar: its percentage is kept within 0..100 and it draws that share of its
// sprite from the left.
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/sdl/ProgressTimer.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/Texture.h"
#include "tests/engine/HeadlessFixture.h"

#include <cmath>

namespace {

class ProgressTimerTest : public nbtest::HeadlessFixture {};

TEST_F(ProgressTimerTest, KeepsThePercentageWithinBounds) {
    openSurface(100, 100);
    eng::ProgressTimer* bar = eng::ProgressTimer::create(
        eng::Sprite::createWithTexture(eng::Texture::createWithSurface(nbtest::whiteSquare(10))));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), eng::Size(10, 10));
    // Values inside the range pass unchanged and the ends are allowed. NaN needs a rule of its
    // own, because every ordered comparison with it is false and a plain clamp may let it through;
    // here it becomes 0.
    struct Case {
        float in, out;
    } cases[] = {{40, 40}, {-5, 0}, {250, 100}, {std::nanf(""), 0}, {100, 100}};
    for (const Case& c : cases) {
        bar->setPercentage(c.in);
        EXPECT_EQ(bar->getPercentage(), c.out) << c.in;
    }
    EXPECT_EQ(eng::ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, DrawsTheLeftShareOfItsSprite) {
    openSurface(100, 100);
    eng::Scene* scene = eng::Scene::create();
    // The black layer lies at order -1, below the bar, so any part of the sprite that is not drawn
    // reads as black in the probes.
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255)), -1);
    eng::Sprite* sprite = eng::Sprite::createWithTexture(eng::Texture::createWithSurface(nbtest::whiteSquare(40)));
    // The picture is white, so the tint alone decides the colour: the drawn part is pure red.
    sprite->setColor(eng::Color3B(255, 0, 0));
    eng::ProgressTimer* bar = eng::ProgressTimer::create(sprite);
    bar->setPosition(50, 50); // covers 30..70
    scene->addChild(bar);
    eng::Director::getInstance()->runWithScene(scene);
    // A quarter of 40 is 10, so x 30..40 is drawn: the probe at 35 is red and the one at 45 is
    // still black.
    bar->setPercentage(25);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(35, 50), {255, 0, 0, 255})) << atWorld(35, 50);
    EXPECT_TRUE(nbtest::near(atWorld(45, 50), {0, 0, 0, 255})) << atWorld(45, 50);
    // At 0 even the part next to the left edge has to vanish, so the point that was red a frame
    // ago is black.
    bar->setPercentage(0);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(35, 50), {0, 0, 0, 255})) << atWorld(35, 50);
    // At 100 the sprite reaches x 70 again, and 65 lies in the share that is drawn last.
    bar->setPercentage(100);
    drawFrame();
    EXPECT_TRUE(nbtest::near(atWorld(65, 50), {255, 0, 0, 255})) << atWorld(65, 50);
}

} // namespace
