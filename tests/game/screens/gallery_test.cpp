// The README's gallery, drawn by the game itself on the software renderer at 360 x 640: the
// home screen, a game, the tutorial's step 3, the highest tile's glow, out of moves and a
// counted game, each reached
// through the real touch dispatch. With NB_GALLERY_DIR set the pictures are written there
// (scripts/gallery); every run checks a few of their pixels.
#include "tests/game/screens/ScreenFixture.h"

#include <cstdlib>

namespace {

using nbtest::Rgba;

const Rgba kScreen{216, 226, 231, 255};
const Rgba kTeal{51, 204, 204, 255};

class Gallery : public screentest::ScreenTest {
protected:
    // Draws, checks the screen colour in a corner, and writes the picture when asked.
    void shoot(const std::string& name) {
        drawFrame();
        EXPECT_TRUE(nbtest::near(pixelAtWorld(2, 2), kScreen, 4)) << name << ": " << pixelAtWorld(2, 2);
        if (const char* out = std::getenv("NB_GALLERY_DIR")) {
            EXPECT_TRUE(surface->saveScreenshot(std::string(out) + "/" + name + ".png")) << name;
        }
    }
    // Some pixel of the colour within the box.
    bool anyNear(const eng::Rect& box, Rgba colour) {
        for (float y = box.getMinY(); y <= box.getMaxY(); y += 1)
            for (float x = box.getMinX(); x <= box.getMaxX(); x += 1)
                if (nbtest::near(pixelAtWorld(x, y), colour, 12)) return true;
        return false;
    }
};

TEST_F(Gallery, HomeGameTutorialOutOfMovesAndCounted) {
    eng::SettingsStore::getInstance()->setIntegerForKey("GameBestScore", 1458);
    launch();
    ASSERT_NE(home(), nullptr);
    shoot("home");
    EXPECT_TRUE(anyNear(worldBox(home()->getBestScoreLabel()), kTeal)) << "the best score in teal";

    tapNode(home()->getPlayButton());
    ASSERT_NE(game(), nullptr);
    advance(0.6f);
    for (KoGrid::EScreenSlideDirection d : {KoGrid::Left, KoGrid::Down, KoGrid::Left, KoGrid::Up, KoGrid::Right})
        swipe(d);
    advance(0.5f);
    shoot("game");

    tapNode(game()->getHomeButton());
    ASSERT_NE(home(), nullptr);
    tapNode(home()->getTutorialButton());
    ASSERT_NE(game(), nullptr);
    swipe(KoGrid::Up);
    swipe(KoGrid::Left);
    ASSERT_EQ(game()->getTutorialStep(), 3);
    advance(0.5f);
    shoot("tutorial-step-3");

    // The highest tile glows: a 48 among smaller tiles, the warm halo in the gap around it.
    storeGame("1,3,0,0,6,48,2,0,12,6,3,0,0,0,0,0", "1,2,3", 2);
    LuScene::getInstance()->replaceView(KoHomeView::create());
    ASSERT_NE(game(), nullptr);
    advance(0.5f);
    shoot("highest-tile");
    KoTile* best = nullptr;
    for (KoTile* t : game()->getGrid()->getTiles())
        if (t->getValue() == 48) best = t;
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->isGlowing());
    const eng::Vec2 at = best->getParent()->convertToWorldSpace(best->getPosition());
    const Rgba halo = pixelAtWorld(at.x, at.y + 32);
    EXPECT_GT(int(halo.r) - int(halo.b), 40) << "the glow above the 48: " << halo;

    storeGame("1,2,6,12,12,3,6,12,3,6,12,6,6,12,3,12", "1,2,3", 3);
    LuScene::getInstance()->replaceView(KoHomeView::create());
    ASSERT_NE(game(), nullptr);
    advance(0.5f);
    swipe(KoGrid::Left);
    advance(0.8f);
    shoot("out-of-moves");

    tap({160, 120});
    tap({160, 120});
    advance(3);
    shoot("counted");
    EXPECT_TRUE(anyNear(worldBox(game()->getScoreLabel()), kTeal)) << "the total in teal";
}

} // namespace
