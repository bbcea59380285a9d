// LuPopupView: its children, the appear and disappear animations on the virtual clock,
// and the cover blocking the screen beneath while the popup's own button works. And the
// style record.
#include "ui/LuButton.h"
#include "ui/LuPopupView.h"
#include "ui/LuPopupViewStyle.h"
#include "ui/LuTouchDisabler.h"
#include "ui/LuView.h"

#include "engine/core/LayerColor.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Receives the button callbacks and counts them. create returns an autoreleased object, so whoever
// keeps it longer has to retain it.
class Target : public eng::Ref {
public:
    static Target* create() {
        auto* t = new Target();
        t->autorelease();
        return t;
    }
    void onTap(eng::Ref*) { ++taps; }
    int taps = 0;
};

class PopupTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        // The base is set up first and torn down last, because the pictures and the window height
        // depend on what it prepares.
        UiFixture::SetUp();
        picture("up.png", 100, 40);
        picture("down.png", 100, 40);
        target = Target::create();
        // Keeps the target alive through all the frames a test runs. TearDown releases it.
        target->retain();
        winHeight = eng::Director::getInstance()->getWinSize().height;
    }
    void TearDown() override {
        target->release();
        UiFixture::TearDown();
    }
    // Runs `seconds` of frames of 1/60 s.
    void run(float seconds) {
        // Half a frame is added before the cut to int, so a product such as 0.1 * 60 that comes
        // out just under 6 still gives 6 frames.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) step();
    }
    LuPopupView* popupOnScene() {
        LuPopupView* popup = LuPopupView::create();
        scene->addChild(popup);
        return popup;
    }
    // Every button reports to the same target, so a test tells two buttons apart by when the count
    // rises.
    LuButton* button(eng::Node* parent, eng::Vec2 at) {
        LuButton* b = LuButton::createWithFileName("up.png", "down.png", target, &Target::onTap);
        b->setPosition(at);
        parent->addChild(b);
        return b;
    }

    Target* target = nullptr;
    float winHeight = 0;
};

TEST_F(PopupTest, ACoverADisablerAndAHiddenContentViewInDrawingOrder) {
    LuPopupView* popup = popupOnScene();
    const auto& children = popup->getChildren();
    // The checks below index the children directly, so a wrong count has to end the test here.
    ASSERT_EQ(children.size(), 3u);
    auto* cover = dynamic_cast<eng::LayerColor*>(children[0]);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getColor().r, 0);
    EXPECT_EQ(cover->getColor().g, 0);
    EXPECT_EQ(cover->getColor().b, 0);
    EXPECT_EQ(cover->getOpacity(), 150);
    EXPECT_EQ(cover->getContentSize().width, eng::Director::getInstance()->getWinSize().width);
    EXPECT_EQ(cover->getContentSize().height, winHeight);
    // The disabler lies above the cover and below the content, which lets it stop touches for the
    // screen while the content's buttons still get theirs.
    EXPECT_NE(dynamic_cast<LuTouchDisabler*>(children[1]), nullptr);
    EXPECT_EQ(children[2], popup->getContentView());
    EXPECT_FALSE(popup->getContentView()->isVisible());
}

TEST_F(PopupTest, AppearingFromTheTopEasesOutAndSettlesAtRestIn03Seconds) {
    LuPopupView* popup = popupOnScene();
    LuView* content = popup->getContentView();
    popup->appearFromTop();
    EXPECT_TRUE(content->isVisible());
    // The content starts one full window height up, outside the visible area, and moves down to 0.
    EXPECT_FLOAT_EQ(content->getPosition().y, winHeight);
    run(0.1f);
    // A back-out easing has covered about 91 % of the way after a third of the time.
    EXPECT_LT(content->getPosition().y, 0.2f * winHeight);
    EXPECT_GT(content->getNumberOfRunningActions(), 0u) << "still running before 0.3 s";
    // Together with the first 0.1 s this makes 0.35 s, a few frames more than the animation needs.
    run(0.25f);
    EXPECT_EQ(content->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(content->getPosition().x, 0);
    EXPECT_FLOAT_EQ(content->getPosition().y, 0);
    EXPECT_FLOAT_EQ(content->getScale(), 1);
}

TEST_F(PopupTest, AppearStateEndsAnAppearAtOnce) {
    LuPopupView* popup = popupOnScene();
    LuView* content = popup->getContentView();
    popup->appearFromCenter();
    EXPECT_FLOAT_EQ(content->getScale(), 0);
    run(0.1f);
    EXPECT_GT(content->getScale(), 0);
    // The bound is above 1 because the easing may overshoot before it settles.
    EXPECT_LT(content->getScale(), 1.2f);
    popup->appearState();
    EXPECT_FLOAT_EQ(content->getScale(), 1);
    EXPECT_EQ(content->getNumberOfRunningActions(), 0u);
    // This is as long as a whole appear animation, so an action left running would show itself in
    // the scale.
    run(0.3f);
    EXPECT_FLOAT_EQ(content->getScale(), 1) << "nothing moves afterwards";
}

TEST_F(PopupTest, DismissedToTheCentreItJumpsToRestShrinksAndLeavesItsParent) {
    LuPopupView* popup = popupOnScene();
    LuView* content = popup->getContentView();
    popup->retain(); // the test's own, to look at it after it left
    popup->appearFromTop();
    run(0.1f);
    EXPECT_GT(content->getPosition().y, 0.0f);
    // Called in the middle of the appear animation. The content is put at rest first, so the
    // shrinking starts from a known position and scale.
    popup->disappearToCenter();
    EXPECT_FLOAT_EQ(content->getPosition().y, 0) << "at rest first";
    EXPECT_FLOAT_EQ(content->getScale(), 1);
    // The scale rises above 1 before it falls, so the largest value over the first six frames is
    // kept instead of the last one.
    float largest = 1;
    for (int i = 0; i < 6; ++i) {
        step();
        largest = std::max(largest, content->getScale());
    }
    EXPECT_GT(largest, 1) << "the back-in easing pulls back first";
    // The popup stays in the scene for as long as the animation runs and is removed only at its
    // end.
    EXPECT_EQ(popup->getParent(), scene);
    run(0.25f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_NEAR(content->getScale(), 0, 1e-4);
    popup->release();
}

TEST_F(PopupTest, DismissedToTheTopItLeavesAWindowHeightUpAndIsGone) {
    LuPopupView* popup = popupOnScene();
    popup->retain();
    popup->appearFromCenter();
    // Lets the appear animation finish, so this test covers a dismissal from rest.
    run(0.4f);
    popup->disappearToTop();
    run(0.1f);
    EXPECT_EQ(popup->getParent(), scene);
    run(0.25f);
    EXPECT_EQ(popup->getParent(), nullptr);
    // The end position mirrors the start of appearFromTop: one window height up.
    EXPECT_NEAR(popup->getContentView()->getPosition().y, winHeight, 1e-3);
    popup->release();
}

TEST_F(PopupTest, ThePopupBlocksTheScreenBeneathWhileItsOwnButtonWorks) {
    LuView* screen = LuView::create();
    scene->addChild(screen);
    button(screen, {180, 100});
    LuPopupView* popup = LuPopupView::create();
    screen->addChild(popup);
    // The content rests at the origin, so this position is also the one on screen, but only once
    // the appear animation is over. That is why the frames run before the first tap.
    button(popup->getContentView(), {180, 400});
    popup->appearFromTop();
    run(0.4f);

    tap({180, 100});
    EXPECT_EQ(target->taps, 0) << "the screen's button is covered";
    tap({180, 400});
    EXPECT_EQ(target->taps, 1) << "the popup's button works";
    popup->disappearToTop();
    run(0.4f);
    tap({180, 100});
    // The count was 1 from the popup's button, so 2 means that this tap reached the button on the
    // screen.
    EXPECT_EQ(target->taps, 2) << "free again once the popup is gone";
}

// The style is a plain record, so this test needs neither a window nor a scene.
TEST(PopupViewStyle, FourNamesThatStartEmpty) {
    LuPopupViewStyle* style = LuPopupViewStyle::create();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->getBgImageName(), "");
    EXPECT_EQ(style->getCancleBtnBgImageName(), "");
    // Four different values, so a setter that wrote to another's field would show up in the
    // checks.
    style->setBgImageName("bg.png");
    style->setTitleImageName("title.png");
    style->setOkBtnImageName("ok.png");
    style->setCancleBtnBgImageName("cancel.png");
    EXPECT_EQ(style->getBgImageName(), "bg.png");
    EXPECT_EQ(style->getTitleImageName(), "title.png");
    EXPECT_EQ(style->getOkBtnImageName(), "ok.png");
    EXPECT_EQ(style->getCancleBtnBgImageName(), "cancel.png");
}

} // namespace
