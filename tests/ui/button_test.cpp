// Buttons, switches and their looks with real sprites from generated pictures, clicked
// through the engine's dispatch.
#include "engine/sdl/Sprite.h"
#include "tests/engine/LogCapture.h"
#include "tests/ui/UiFixture.h"
#include "ui/LuButton.h"
#include "ui/LuButtonToggle.h"
#include "ui/LuInvocationMenu.h"
#include "ui/LuInvocationPoint.h"
#include "ui/LuScene.h"
#include "ui/LuView.h"
#include "ui/LuToggleAdapter.h"
#include "ui/LuToggleDouble.h"
#include "ui/LuToggleQuadra.h"
#include "ui/LuToggleShadow.h"
#include "ui/LuTouchClick.h"

#include <gtest/gtest.h>

namespace {

// Checks buttons and switches from picture files through to handler calls: a touch at kAt goes
// through the dispatcher to the control, which changes its look and calls a Target method that
// records the call. The fixture makes the pictures and the target before each test, and button()
// and toggle() put a control at kAt in the scene. Other tests call the looks, the adapter and the
// point invocation directly, without touches. Two screen classes aim controls at themselves to
// show when a popped screen is destroyed.
const eng::Vec2 kAt(180, 320);

// A handler target: records each call with the sender and, for a switch, its state then.
class Target : public eng::Node {
public:
    static Target* create() {
        auto* t = new Target();
        // The caller gets no reference of its own: a target that must outlast a drained pool has
        // to be retained, as SetUp does.
        t->autorelease();
        return t;
    }
    // Being virtual, it can be bound as &Target::onTap and still run a subclass's override. The
    // switch's state is read during the call, which is how the tests learn whether the flip came
    // before the handler.
    virtual void onTap(eng::Ref* sender) {
        senders.push_back(sender);
        if (auto* toggle = dynamic_cast<LuButtonToggle*>(sender)) statesSeen.push_back(toggle->isOn());
        // Takes the control out of the tree while its own click is still being handled.
        if (removeSender)
            if (auto* node = dynamic_cast<eng::Node*>(sender)) node->removeFromParent();
    }
    void onPoint(eng::Vec2 p) { points.push_back(p); }
    std::vector<eng::Ref*> senders;
    std::vector<bool> statesSeen;
    std::vector<eng::Vec2> points;
    bool removeSender = false;
};

class DerivedTarget : public Target {
public:
    static DerivedTarget* create() {
        auto* t = new DerivedTarget();
        t->autorelease();
        return t;
    }
    // Does not call the base method, so an empty senders list proves that the override alone ran.
    void onTap(eng::Ref*) override { ++derivedCalls; }
    int derivedCalls = 0;
};

class ButtonTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The sizes matter to later checks: a button must measure 100 by 40 and a four-image look
        // 60 by 60.
        picture("up.png", 100, 40);
        picture("down.png", 100, 40, {0, 0, 255, 255});
        picture("on-up.png", 60, 60);
        picture("on-down.png", 60, 60);
        picture("off-up.png", 60, 60);
        picture("off-down.png", 60, 60);
        target = Target::create();
        target->retain(); // the test's own, past frames that drain the pool
    }
    void TearDown() override {
        // Gives back the reference taken in SetUp before the fixture itself is taken down.
        target->release();
        UiFixture::TearDown();
    }
    // Returns null, with nothing added to the scene, when creation fails, so callers assert the
    // result before using it.
    LuButton* button() {
        LuButton* b = LuButton::createWithFileName("up.png", "down.png", target, &Target::onTap);
        if (b) {
            b->setPosition(kAt);
            scene->addChild(b);
        }
        return b;
    }
    // Like button(), but with four pictures in the order on-up, on-down, off-up, off-down; null is
    // passed through in the same way.
    LuButtonToggle* toggle() {
        LuButtonToggle* t = LuButtonToggle::createWithFileName("on-up.png", "on-down.png", "off-up.png",
                                                               "off-down.png", target, &Target::onTap);
        if (t) {
            t->setPosition(kAt);
            scene->addChild(t);
        }
        return t;
    }
    Target* target = nullptr;
};

TEST_F(ButtonTest, HandlerReceivesTheButtonAndThePressedLookShowsMeanwhile) {
    LuButton* b = button();
    ASSERT_NE(b, nullptr);
    // The look is the first child; the next test pins down that order.
    auto* look = dynamic_cast<LuToggleDouble*>(b->getChildren()[0]);
    ASSERT_NE(look, nullptr);
    // The touch is left open here so that the pressed look can be seen before the release turns it
    // into a click.
    down(kAt);
    EXPECT_FALSE(look->getUpSprite()->isVisible());
    EXPECT_TRUE(look->getDownSprite()->isVisible());
    up(kAt);
    EXPECT_TRUE(look->getUpSprite()->isVisible());
    EXPECT_FALSE(look->getDownSprite()->isVisible());
    ASSERT_EQ(target->senders.size(), 1u);
    // Senders are stored as eng::Ref pointers, so the button is converted to the same base before
    // the addresses are compared.
    EXPECT_EQ(target->senders[0], static_cast<eng::Ref*>(b));
}

TEST_F(ButtonTest, ButtonIsRenderInvocationAndClickInThatOrderAllUnits) {
    LuButton* b = button();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getChildrenCount(), 3u);
    EXPECT_NE(dynamic_cast<LuToggleDouble*>(b->getChildren()[0]), nullptr);
    EXPECT_NE(dynamic_cast<LuInvocationMenu*>(b->getChildren()[1]), nullptr);
    EXPECT_NE(dynamic_cast<LuTouchClick*>(b->getChildren()[2]), nullptr);
    // All three children count as units of the button, so the unit list is as long as the child
    // list.
    EXPECT_EQ(b->getUnits().size(), 3u);
    EXPECT_EQ(b->getContentSize(), eng::Size(100, 40));
}

TEST_F(ButtonTest, SwitchHasFlippedBeforeItsHandlerRuns) {
    LuButtonToggle* t = toggle();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isOn());
    tap(kAt);
    tap(kAt);
    // The switch starts on, so the first tap must show the handler false and the second true; the
    // reverse order would mean the handler ran before the flip.
    EXPECT_EQ(target->statesSeen, (std::vector<bool>{false, true}));
    EXPECT_EQ(target->senders.front(), static_cast<eng::Ref*>(t));
    t->click(); // a click by the program flips first too
    EXPECT_EQ(target->statesSeen.back(), false);
    EXPECT_FALSE(t->isOn());
}

TEST_F(ButtonTest, ChangeStateShowsTheOtherStatesUpLookAndRunsNoHandler) {
    LuButtonToggle* t = toggle();
    ASSERT_NE(t, nullptr);
    // The adapter's normal render stands for the on state and its selected render for the off
    // state.
    LuToggleAdapter* adapter = t->getToggleAdapter();
    auto* on = dynamic_cast<LuToggleDouble*>(adapter->getNormalRender());
    auto* off = dynamic_cast<LuToggleDouble*>(adapter->getSelectedRender());
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->isVisible());
    EXPECT_FALSE(off->isVisible());
    t->changeState();
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(on->isVisible());
    EXPECT_TRUE(off->isVisible());
    EXPECT_TRUE(off->getUpSprite()->isVisible());
    EXPECT_FALSE(off->getDownSprite()->isVisible());
    t->changeState();
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(on->isVisible());
    // Changing the state from the program swaps the looks twice here without a single handler
    // call, unlike click().
    EXPECT_TRUE(target->senders.empty());
}

TEST_F(ButtonTest, MissingPictureGivesNoButtonAndOneLineNamingIt) {
    struct Case {
        const char* what;
        std::function<eng::Node*(Target*)> make;
        const char* missing;
    };
    // Each case names one picture that was never made, in a different argument position, so every
    // failed load along the creation path must end in null.
    const Case cases[] = {
        {"one-image button", [](Target* t) { return LuButton::createWithFileName("gone.png", t, &Target::onTap); },
         "gone.png"},
        {"up image", [](Target* t) { return LuButton::createWithFileName("gone.png", "down.png", t, &Target::onTap); },
         "gone.png"},
        {"down image", [](Target* t) { return LuButton::createWithFileName("up.png", "gone.png", t, &Target::onTap); },
         "gone.png"},
        {"switch, off image",
         [](Target* t) { return LuButtonToggle::createWithFileName("on-up.png", "gone.png", t, &Target::onTap); },
         "gone.png"},
        {"switch, on-down image",
         [](Target* t) {
             return LuButtonToggle::createWithFileName("on-up.png", "lost.png", "off-up.png", "off-down.png", t,
                                                       &Target::onTap);
         },
         "lost.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the messages of one from being counted in the next.
        nbtest::LogCapture log;
        EXPECT_EQ(c.make(target), nullptr);
        // Checked with ASSERT because the failure message below reads the first line, which must
        // exist.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(c.missing), 1u) << log.lines()[0];
    }
}

TEST_F(ButtonTest, NullTargetOrEmptyHandlerGivesNoButton) {
    // A null target with a good handler and a good target with an empty handler are refused alike,
    // for buttons, switches and point invocations.
    EXPECT_EQ(LuButton::createWithFileName("up.png", "down.png", nullptr, LuMenuHandler(&Target::onTap)), nullptr);
    EXPECT_EQ(LuButton::createWithFileName("up.png", "down.png", target, LuMenuHandler()), nullptr);
    EXPECT_EQ(LuButtonToggle::createWithFileName("on-up.png", "off-up.png", target, nullptr), nullptr);
    EXPECT_EQ(LuInvocationPoint::createWithTargetedAction(target, LuPointHandler()), nullptr);
}

// Visibility is a state, not a counted pause: one show undoes any number of hides.
TEST_F(ButtonTest, HiddenTwiceShownOnceIsVisibleAndTakesTouches) {
    LuButton* b = button();
    ASSERT_NE(b, nullptr);
    b->setVisible(false);
    tap(kAt);
    EXPECT_TRUE(target->senders.empty());
    b->setVisible(false);
    b->setVisible(true);
    EXPECT_TRUE(b->isVisible());
    tap(kAt);
    EXPECT_EQ(target->senders.size(), 1u);
    // Showing a button that is already visible must not make it listen twice: the tap below adds
    // one call, giving 2 rather than 3.
    b->setVisible(true);
    tap(kAt);
    EXPECT_EQ(target->senders.size(), 2u);
}

// Touchability follows visibility and the holder's pause whatever the order of the calls:
// h = hide, s = show, e = the holder enters the stage, x = it leaves, p / r = the holder is
// paused / resumed (the counted pause a screen passes on).
TEST_F(ButtonTest, TouchabilityFollowsVisibilityAndPauseInAnyOrder) {
    // In "epphsr" the holder is paused twice and resumed once, so one pause remains and the button
    // is visible but not touchable; the second r in "epphsrr" makes it touchable. In "ehpr" the
    // resume does not undo the hide.
    struct Case {
        const char* steps;
        bool visible, touchable;
    } cases[] = {
        {"e", true, true},       {"he", false, false},    {"hes", true, true},     {"hhse", true, true},
        {"ehxe", false, false},  {"ehxes", true, true},   {"ep", true, false},     {"epr", true, true},
        {"ehps", true, false},   {"ehpsr", true, true},   {"hepsr", true, true},   {"epphsrr", true, true},
        {"epphsr", true, false}, {"ehpr", false, false},  {"sse", true, true},     {"exhshe", false, false},
    };
    for (bool isToggle : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(isToggle ? "switch " : "button ") + c.steps);
            LuEntity* holder = LuEntity::create();
            // The test's own reference keeps the holder alive while an x step has it off the
            // scene.
            holder->retain();
            LuEntity* b = nullptr;
            if (isToggle)
                b = LuButtonToggle::createWithFileName("on-up.png", "on-down.png", "off-up.png", "off-down.png",
                                                       target, &Target::onTap);
            else
                b = LuButton::createWithFileName("up.png", "down.png", target, &Target::onTap);
            ASSERT_NE(b, nullptr);
            b->setPosition(kAt);
            holder->addChild(b);
            for (const char* step = c.steps; *step; ++step) {
                switch (*step) {
                case 'h': b->setVisible(false); break;
                case 's': b->setVisible(true); break;
                case 'e': scene->addChild(holder); break;
                // Removed without clean-up, since the same holder may enter again later, as in
                // "ehxe".
                case 'x': scene->removeChild(holder, false); break;
                case 'p': holder->pause(); break;
                case 'r': holder->resume(); break;
                }
            }
            // The target is shared by all the cases, so calls recorded by an earlier one must be
            // dropped before this tap.
            target->senders.clear();
            tap(kAt);
            EXPECT_EQ(b->isVisible(), c.visible);
            EXPECT_EQ(target->senders.size(), c.touchable ? 1u : 0u);
            // Every sequence ends with the holder on the stage; left there, its control would
            // still sit at kAt and take the next case's tap.
            scene->removeChild(holder, true);
            holder->release();
        }
    }
}

TEST_F(ButtonTest, HiddenSwitchTakesNoTouches) {
    LuButtonToggle* t = toggle();
    ASSERT_NE(t, nullptr);
    t->setVisible(false);
    tap(kAt);
    // The tap while hidden must leave the state alone, so the single tap after showing is the
    // first flip and ends at off.
    EXPECT_TRUE(t->isOn());
    t->setVisible(true);
    tap(kAt);
    EXPECT_FALSE(t->isOn());
}

TEST_F(ButtonTest, HandlerMayBeVirtual) {
    DerivedTarget* derived = DerivedTarget::create();
    // The handler names the base method, yet the call must reach the override in DerivedTarget.
    LuButton* b = LuButton::createWithFileName("up.png", "down.png", derived, &Target::onTap);
    ASSERT_NE(b, nullptr);
    b->setPosition(kAt);
    scene->addChild(b);
    tap(kAt);
    EXPECT_EQ(derived->derivedCalls, 1);
    EXPECT_TRUE(derived->senders.empty());
}

TEST_F(ButtonTest, InvocationHoldsAnOutsideTargetUntilItIsDestroyed) {
    step(); // the target's creation reference goes
    const unsigned before = target->getReferenceCount();
    LuButton* b = button();
    ASSERT_NE(b, nullptr);
    // The button adds exactly one reference to a target outside its own tree, so the target cannot
    // vanish while the button can still call it.
    EXPECT_EQ(target->getReferenceCount(), before + 1);
    // Keeps the button alive through its removal, so that it can be put back and tapped again.
    b->retain();
    scene->removeChild(b, true);
    EXPECT_EQ(target->getReferenceCount(), before + 1) << "clean-up does not cut the button off";
    scene->addChild(b);
    tap(kAt);
    EXPECT_EQ(target->senders.size(), 1u);
    scene->removeChild(b, true);
    b->release();
    // The button's creation reference is still in the pool after the release above; draining it
    // destroys the button, and its hold on the target goes too.
    step();
    EXPECT_EQ(target->getReferenceCount(), before) << "dropped with the invocation";
}

TEST_F(ButtonTest, HandlerThatRemovesItsOwnButtonIsSafe) {
    target->removeSender = true;
    LuButton* b = button();
    ASSERT_NE(b, nullptr);
    tap(kAt);
    EXPECT_EQ(target->senders.size(), 1u);
    // The button can still be read here because its creation reference lasts until the frame ends;
    // after the step below the pointer must not be used.
    EXPECT_EQ(b->getParent(), nullptr);
    step(); // the button goes at the end of the frame
    // A tap on the same spot now finds no button, so the count stays at 1.
    tap(kAt);
    EXPECT_EQ(target->senders.size(), 1u);
}

// A screen whose button calls the screen itself: popping it must free it (no cycle through
// the invocation's reference), also when the button's own handler pops it.
class SelfAimedView : public LuView {
public:
    // The flag is written by the destructor, so it must outlive the view.
    static SelfAimedView* create(bool* destroyed) {
        auto* v = new SelfAimedView();
        v->_destroyed = destroyed;
        v->init();
        v->autorelease();
        // The button is created before it has a parent; only addChild makes its target its own
        // ancestor, the case in which a lasting reference would close a cycle.
        if (LuButton* b = LuButton::createWithFileName("up.png", "down.png", v, &SelfAimedView::onClose)) {
            b->setPosition(kAt);
            v->addChild(b);
        }
        return v;
    }
    // Pops the view from inside its own button's click, while both are still in use by the call.
    void onClose(eng::Ref*) { LuScene::getInstance()->popView(); }

protected:
    ~SelfAimedView() override { *_destroyed = true; }

private:
    bool* _destroyed = nullptr;
};

TEST_F(ButtonTest, ScreenWithAButtonAimedAtItselfIsFreedOncePopped) {
    LuScene* lu = LuScene::getInstance();
    scene->addChild(lu);
    bool destroyed = false;
    lu->pushView(SelfAimedView::create(&destroyed));
    // Ends the view's creation reference, so the pop that follows drops the last one and the view
    // is destroyed at once, with no further step.
    step();
    lu->popView();
    EXPECT_TRUE(destroyed);

    // A separate flag is needed, since the first is already true.
    bool closedByItsButton = false;
    lu->pushView(SelfAimedView::create(&closedByItsButton));
    step();
    tap(kAt);
    // The stack is empty as soon as the tap returns, but the view itself must last until the next
    // step because its button's handler was still running.
    EXPECT_TRUE(lu->getViewStack().empty());
    EXPECT_FALSE(closedByItsButton) << "kept until the frame ends";
    step();
    EXPECT_TRUE(closedByItsButton);
}

// A screen kept by its owner while it is off the stack: popped, it keeps working buttons
// when pushed again, and it is freed once the owner lets it go.
class ReusedView : public LuView {
public:
    // Both pointers belong to the test and must outlive the view: taps is written by the handler
    // and destroyed by the destructor.
    static ReusedView* create(bool* destroyed, int* taps) {
        auto* v = new ReusedView();
        v->_destroyed = destroyed;
        v->_taps = taps;
        v->init();
        v->autorelease();
        if (LuButton* b = LuButton::createWithFileName("up.png", "down.png", v, &ReusedView::onTap)) {
            b->setPosition(kAt);
            v->addChild(b);
        }
        if (LuButtonToggle* t = LuButtonToggle::createWithFileName("on-up.png", "off-up.png", v,
                                                                   LuMenuHandler(&ReusedView::onTap))) {
            // Placed 100 above the button: half heights of 20 and 30 leave the two well apart, so
            // each tap reaches one control only.
            t->setPosition(kAt + eng::Vec2(0, 100));
            v->addChild(t);
        }
        return v;
    }
    // The button and the switch share this handler, so a round of two taps adds 2.
    void onTap(eng::Ref*) { ++*_taps; }

protected:
    ~ReusedView() override { *_destroyed = true; }

private:
    bool* _destroyed = nullptr;
    int* _taps = nullptr;
};

TEST_F(ButtonTest, ScreenPushedAgainKeepsLiveButtonsAndIsStillFreed) {
    LuScene* lu = LuScene::getInstance();
    scene->addChild(lu);
    bool destroyed = false;
    int taps = 0;
    ReusedView* v = ReusedView::create(&destroyed, &taps);
    v->retain(); // the owner's
    // Several rounds show that popping does not wear the controls out: the running total must be
    // 2, 4 and 6, with the view alive after each pop.
    for (int round = 0; round < 3; ++round) {
        lu->pushView(v);
        step();
        tap(kAt);
        tap(kAt + eng::Vec2(0, 100));
        EXPECT_EQ(taps, 2 * (round + 1)) << "round " << round;
        lu->popView();
        step();
        EXPECT_FALSE(destroyed);
    }
    const unsigned held = v->getReferenceCount();
    // A higher count would mean that the stack or one of the self-aimed controls still held the
    // view, and the owner's release would then not free it.
    EXPECT_EQ(held, 1u) << "only the owner holds the popped screen";
    v->release();
    step();
    EXPECT_TRUE(destroyed);
}

TEST_F(ButtonTest, ShadowPressedLookIsABlackCopyAtOpacity100) {
    LuToggleShadow* shadow = LuToggleShadow::createWithFileName("up.png");
    ASSERT_NE(shadow, nullptr);
    eng::Sprite* pressed = shadow->getPressedSprite();
    ASSERT_NE(pressed, nullptr);
    EXPECT_FALSE(pressed->isVisible());
    // The pressed sprite is drawn above the plain one, which has the same texture.
    EXPECT_EQ(pressed->getLocalZOrder(), 1);
    EXPECT_EQ(pressed->getTexture(), shadow->getSprite()->getTexture());
    ASSERT_EQ(pressed->getChildrenCount(), 1u);
    auto* shade = dynamic_cast<eng::Sprite*>(pressed->getChildren()[0]);
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(shade->getOpacity(), 100);
    // With its corner anchor at the origin and the same size as the picture, the shade covers the
    // pressed sprite exactly.
    EXPECT_EQ(shade->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(shade->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(shade->getContentSize(), shadow->getSprite()->getContentSize());
    shadow->onTouchIn();
    EXPECT_FALSE(shadow->getSprite()->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    shadow->onTouchOut();
    EXPECT_TRUE(shadow->getSprite()->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // Opacity goes to both sprites, including the hidden one, so the look does not jump when it is
    // pressed.
    shadow->setOpacity(50);
    EXPECT_EQ(shadow->getSprite()->getOpacity(), 50);
    EXPECT_EQ(pressed->getOpacity(), 50);
    // The 100 by 40 picture is centred on the look's origin, so the box runs from (-50, -20) to
    // (50, 20).
    EXPECT_EQ(shadow->getBoundingBox(), eng::Rect(-50, -20, 100, 40));
}

TEST_F(ButtonTest, AdapterFlagAloneChangesNoRender) {
    LuToggleAdapter* adapter = LuToggleAdapter::createWithRender(LuToggleShadow::createWithFileName("on-up.png"),
                                                                 LuToggleShadow::createWithFileName("off-up.png"));
    ASSERT_NE(adapter, nullptr);
    // The setter changes the flag only; the renders wait for a click.
    adapter->setIsSelected(true);
    EXPECT_TRUE(adapter->getIsSelected());
    EXPECT_TRUE(adapter->getNormalRender()->isVisible());
    EXPECT_FALSE(adapter->getSelectedRender()->isVisible());
    // The click flips the flag from true to false and shows the render for the new value. That is
    // the normal one, which was already showing, so nothing changes on screen.
    adapter->onClick();
    EXPECT_FALSE(adapter->getIsSelected());
    EXPECT_TRUE(adapter->getNormalRender()->isVisible());
    EXPECT_FALSE(adapter->getSelectedRender()->isVisible());
    // An adapter needs both renders; a null second one gives no adapter.
    EXPECT_EQ(LuToggleAdapter::createWithRender(adapter->getNormalRender(), nullptr), nullptr);
}

TEST_F(ButtonTest, QuadraShowsOnlyTheImageOfItsStateAndTouch) {
    LuToggleQuadra* q = LuToggleQuadra::createWithFileName("on-up.png", "on-down.png", "off-up.png", "off-down.png");
    ASSERT_NE(q, nullptr);
    // Writes the four images as one digit each, 1 for visible, in the order normal up, normal
    // down, selected up, selected down, so a single comparison also catches two images shown at
    // once.
    auto visible = [q] {
        std::string v;
        for (eng::Sprite* s : {q->getNormalUpSprite(), q->getNormalDownSprite(), q->getSelectedUpSprite(),
                               q->getSelectedDownSprite()})
            v += s->isVisible() ? '1' : '0';
        return v;
    };
    EXPECT_EQ(visible(), "1000");
    struct Step {
        std::function<void()> call;
        const char* shown; // normal up, normal down, selected up, selected down
        bool selected;
    };
    // The picture lags behind the flag: onClick during a touch selects but leaves "0100" showing,
    // and onTouchOut then moves to "0010". Likewise setIsSelected(false) keeps "0010" until the
    // next onTouchOut gives "1000". The steps depend on each other and must run in this order.
    const Step steps[] = {
        {[q] { q->onTouchIn(); }, "0100", false},  {[q] { q->onClick(); }, "0100", true},
        {[q] { q->onTouchOut(); }, "0010", true},  {[q] { q->onTouchIn(); }, "0001", true},
        {[q] { q->onTouchOut(); }, "0010", true},  {[q] { q->setIsSelected(false); }, "0010", false},
        {[q] { q->onTouchOut(); }, "1000", false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].call();
        EXPECT_EQ(visible(), steps[i].shown) << "step " << i;
        EXPECT_EQ(q->getIsSelected(), steps[i].selected) << "step " << i;
    }
    q->setOpacity(10); // the images keep their own opacity
    EXPECT_EQ(q->getNormalUpSprite()->getOpacity(), 255);
    EXPECT_EQ(q->getContentSize(), eng::Size(60, 60));
}

TEST_F(ButtonTest, PointInvocationPassesThePoint) {
    LuInvocationPoint* invocation = LuInvocationPoint::createWithTargetedAction(target, &Target::onPoint);
    ASSERT_NE(invocation, nullptr);
    // The point is handed over as the caller gives it, with no touch or scene involved.
    invocation->invoke({3, 4});
    EXPECT_EQ(target->points, (std::vector<eng::Vec2>{{3, 4}}));
    invocation->cleanup();
    invocation->invoke({5, 6}); // clean-up does not cut the invocation off
    EXPECT_EQ(target->points.size(), 2u);
}

} // namespace
