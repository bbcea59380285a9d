// LuHelper: the screen table (design size, size type, folder, content scale, the folder
// installed in the resource search), the two image flags, and the geometry.
#include "ui/LuHelper.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A fresh helper per case (the shared one keeps its size type for the process).
class FreshHelper : public LuHelper {
public:
    // Calling init here makes the object usable as a plain local variable, with no create call and
    // no reference counting.
    FreshHelper() { init(); }
};

// The director and the file utilities are shared by the whole process, so their state is put back
// before and after each test.
class HelperTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Director::getInstance()->reset(); }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        // Adaptation installs an image folder in the shared search, and it would otherwise stay in
        // force for later tests.
        eng::FileUtils::getInstance()->setResolutionDirectory("");
    }
    // The window as the engine reports it before adaptation.
    static void screen(float w, float h) {
        // The reset comes first so that a design size set for the previous window cannot affect
        // the new one.
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setFrameSize(eng::Size(w, h));
    }
};

TEST_F(HelperTest, TheScreenTable) {
    // From a ratio of 1.5 up the short side is 320: 480 x 800 gives 320 * 800 / 480 = 533.33.
    // Below it the long side is 480: 768 x 1024 gives 480 * 768 / 1024 = 360. The size type
    // follows the width, not the short side: 720 x 1280 is type 2, but 1280 x 720 is type 1.
    struct Row {
        float w, h;
        float designW, designH;
        int type;
        const char* folder;
        float scale;
    } rows[] = {
        {480, 800, 320, 533.33f, 3, "images-small", 1},   {640, 960, 320, 480, 2, "images-medium", 2},
        {720, 1280, 320, 568.89f, 2, "images-medium", 2}, {768, 1024, 360, 480, 2, "images-medium", 2},
        {1080, 1920, 320, 568.89f, 1, "images-large", 4}, {1440, 2960, 320, 570, 1, "images-large", 4},
        {600, 720, 384, 480, 2, "images-medium", 2},      {1280, 720, 568.89f, 320, 1, "images-large", 4},
    };
    eng::Director* director = eng::Director::getInstance();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(int(r.w)) + " x " + std::to_string(int(r.h)));
        screen(r.w, r.h);
        // The size type is computed once per helper, so each row needs a new one.
        FreshHelper helper;
        helper.adapterScreenResolution();
        EXPECT_NEAR(director->getDesignResolutionSize().width, r.designW, 0.01);
        EXPECT_NEAR(director->getDesignResolutionSize().height, r.designH, 0.01);
        EXPECT_EQ(helper.getScreenSizeType(), r.type);
        EXPECT_EQ(helper.getResolutionResourceFolder(), r.folder);
        EXPECT_FLOAT_EQ(director->getContentScaleFactor(), r.scale);
        EXPECT_EQ(eng::FileUtils::getInstance()->getResolutionDirectory(), std::string(r.folder) + "/");
        // Inside the ratio limits the design area has the screen's shape: nothing is cut.
        // Outside them it covers the screen and the overflow is cut on one axis.
        const float ratio = std::max(r.w, r.h) / std::min(r.w, r.h);
        const eng::Size visible = director->getVisibleSize();
        // The limits are 480 / 384 = 1.25 and 570 / 320 = 1.78125. At 1440 x 2960 the ratio is
        // 2.06, so the design stays at 320 x 570. Covering the window takes a factor of 2960 / 570
        // = 5.19, which leaves about 277 of the 320 units of width visible.
        if (ratio >= 1.25f && ratio <= 1.78125f) {
            EXPECT_NEAR(visible.width, r.designW, 0.05);
            EXPECT_NEAR(visible.height, r.designH, 0.05);
        } else {
            EXPECT_LE(visible.width, r.designW + 0.05);
            EXPECT_LE(visible.height, r.designH + 0.05);
            EXPECT_TRUE(std::fabs(visible.width - r.designW) < 0.05 || std::fabs(visible.height - r.designH) < 0.05);
        }
        // Fraction 1 is the far edge of the design area and the offset is added in design units:
        // for 480 x 800 the corner is 270, 483.33.
        const eng::Vec2 corner = helper.getScreenCoordPosition(1, 1, -50, -50);
        EXPECT_NEAR(corner.x, r.designW - 50, 0.01);
        EXPECT_NEAR(corner.y, r.designH - 50, 0.01);
    }

    // The two flags, set before the first computation; later changes do not count.
    screen(1080, 1920);
    FreshHelper noLarge;
    // A width of 1080 would give type 1. With large images off it falls back to medium.
    noLarge.setIsDisableLargeImage(true);
    EXPECT_EQ(noLarge.getScreenSizeType(), 2);
    // The type was stored by the first call, so clearing the flag no longer has an effect.
    noLarge.setIsDisableLargeImage(false);
    EXPECT_EQ(noLarge.getScreenSizeType(), 2) << "computed once";
    screen(480, 800);
    FreshHelper noSmall;
    // A width of 480 would give type 3. With small images off it moves up to medium.
    noSmall.setIsDisableSmallImage(true);
    EXPECT_TRUE(noSmall.getIsDisableSmallImage());
    EXPECT_EQ(noSmall.getScreenSizeType(), 2);
    screen(960, 1280);
    EXPECT_EQ(FreshHelper().getScreenSizeType(), 2) << "exactly 960 pixels is medium";
}

TEST_F(HelperTest, AnglesRotationsAndPositionsByAngle) {
    LuHelper* h = LuHelper::getInstance();
    struct Angle {
        eng::Vec2 point, target;
        float degrees;
    } angles[] = {
        {{1, 1}, {0, 0}, 45},  {{-1, 1}, {0, 0}, 135}, {{-1, -1}, {0, 0}, 225}, {{1, -1}, {0, 0}, 315},
        {{0, -5}, {0, 0}, 270}, {{0, 5}, {0, 0}, 90},  {{-3, 0}, {0, 0}, 180},  {{3, 0}, {0, 0}, 0},
        {{2, 2}, {2, 2}, 0},    {{11, 12}, {10, 10}, 63.43495f},
    };
    for (const Angle& a : angles)
        EXPECT_NEAR(h->getAngleWithTarget(a.point, a.target), a.degrees, 1e-3)
            << a.point.x << "," << a.point.y << " from " << a.target.x << "," << a.target.y;

    // Just below the x axis the fourth quadrant's 360 - tiny rounds to 360 in floats: the
    // range stops short of it.
    for (const eng::Vec2& p : {eng::Vec2(1, -1e-7f), eng::Vec2(1000, -1e-3f), eng::Vec2(3e8f, -1)}) {
        const float a = h->getAngleWithTarget(p, {0, 0});
        EXPECT_GE(a, 0.0f) << p.x << "," << p.y;
        EXPECT_LT(a, 360.0f) << p.x << "," << p.y;
    }

    const eng::Vec2 turned = h->rotatePosWithTarget({10, 0}, {0, 0}, 90);
    EXPECT_NEAR(turned.x, 0, 1e-4);
    EXPECT_NEAR(turned.y, 10, 1e-4);
    const eng::Vec2 about = h->rotatePosWithTarget({13, 4}, {10, 4}, -90);
    EXPECT_NEAR(about.x, 10, 1e-4);
    EXPECT_NEAR(about.y, 1, 1e-4);
    const eng::Vec2 back = h->getPosByAngle({0, 0}, 180, 2);
    EXPECT_NEAR(back.x, -2, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    const eng::Vec2 up = h->getPosByAngle({5, 5}, 90, 3);
    EXPECT_NEAR(up.x, 5, 1e-4);
    EXPECT_NEAR(up.y, 8, 1e-4);
}

TEST_F(HelperTest, ScreenCoordinatesAreFractionsOfTheWindowPlusPoints) {
    eng::Director::getInstance()->setFrameSize(eng::Size(360, 640));
    const eng::Vec2 centre = LuHelper::getInstance()->getScreenCoordPosition(0.5f, 0.5f, 0, 0);
    EXPECT_FLOAT_EQ(centre.x, 180);
    EXPECT_FLOAT_EQ(centre.y, 320);
    // Fractions are not clamped to the window: 0.5 * 360 - 70 = 110, and -0.2 * 640 + 10 = -118,
    // which lies below the bottom edge.
    const eng::Vec2 below = LuHelper::getInstance()->getScreenCoordPosition(0.5f, -0.2f, -70, 10);
    EXPECT_FLOAT_EQ(below.x, 110);
    EXPECT_FLOAT_EQ(below.y, -118);
}

} // namespace
