// Touch behaviours through the engine's real dispatch: click within the enlarged box,
// drag against click at 20 points, pausing, and the disabler under a popup.
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiProbes.h"
#include "ui/LuScene.h"
#include "ui/LuTouchClick.h"
#include "ui/LuTouchDisabler.h"
#include "ui/LuTouchDragOrClick.h"
#include "ui/LuView.h"

#include <gtest/gtest.h>

using uitest::ProbeInvocation;
using uitest::ProbePointInvocation;
using uitest::ProbeRender;

namespace {

// Each test builds nodes under the fixture's scene, sends touches at world points, and then reads
// what the probes recorded: the render's string of look letters, the invocation's call count, or
// the list of points it was given. Nodes added later lie above earlier ones and are offered the
// touch first, so the order of the addChild calls is part of most set-ups. Loops remove each rig's
// owner before the next case, since a rig left behind would stand at the same spot and take part
// in the next touch.
const eng::Vec2 kCentre(180, 320);

// An owner entity at kCentre with a 100 x 40 render, an invocation and a click behaviour,
// assembled like a button.
struct ClickRig {
    LuEntity* owner;
    ProbeRender* render;
    ProbeInvocation* invocation;
    LuTouchClick* click;
};

// The render is handed to the invocation as well as to the click, which lets the probe note the
// looks at the moment it is called. At the default place the render covers x 130 to 230 and y 300
// to 340.
ClickRig makeClickRig(eng::Node* parent, eng::Vec2 at = kCentre) {
    ClickRig rig;
    rig.owner = LuEntity::create();
    rig.render = ProbeRender::create(100, 40);
    rig.invocation = ProbeInvocation::create(rig.render);
    rig.click = LuTouchClick::createWithRenderAndInVocation(rig.render, rig.invocation);
    rig.owner->addChild(rig.render);
    rig.owner->addChild(rig.invocation);
    rig.owner->addChild(rig.click);
    rig.owner->setPosition(at);
    parent->addChild(rig.owner);
    return rig;
}

// A view that counts the touches offered to it and claims them.
class CountingView : public LuView {
public:
    static CountingView* create() {
        auto* view = new CountingView();
        view->init();
        view->autorelease();
        return view;
    }
    // Returning true is what brings the matching lift to onTouchEnded. The view takes no touches
    // until a test calls setTouchEnabled(true), so a count of 0 means something only after that
    // call.
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return true;
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class TouchTest : public uitest::UiFixture {};

TEST_F(TouchTest, GetRectMultEnlargesAboutTheCentre) {
    // The extra half is shared by both sides: the width grows by 50, so x goes from -50 to -75,
    // and the height by 20, so y goes from -20 to -30.
    EXPECT_EQ(LuTouchClick::getRectMult(eng::Rect(-50, -20, 100, 40), 1.5f), eng::Rect(-75, -30, 150, 60));
    EXPECT_EQ(LuTouchClick::getRectMult(eng::Rect(10, 10, 20, 20), 1.0f), eng::Rect(10, 10, 20, 20));
}

TEST_F(TouchTest, LiftWithinTheEnlargedBoxClicksAndOutsideDoesNot) {
    struct Case {
        eng::Vec2 offset; // from the centre, where the finger moves and lifts
        bool clicks;
        const char* looks; // render calls in order
    };
    // The render is 100 x 40, so the 1.5-fold box reaches 75 and 30 points from the centre.
    const Case cases[] = {
        {{0, 0}, true, "IICO"},    {{70, 0}, true, "IICO"},  {{75, 0}, true, "IICO"},
        {{80, 0}, false, "IOO"},   {{-80, 0}, false, "IOO"}, {{0, 29}, true, "IICO"},
        {{0, -31}, false, "IOO"},  {{74, 29}, true, "IICO"}, {{76, 29}, false, "IOO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
        ClickRig rig = makeClickRig(scene);
        // The press is at the centre in every case, so only the place of the move and lift decides
        // the outcome.
        down(kCentre);
        move(kCentre + c.offset);
        up(kCentre + c.offset);
        EXPECT_EQ(rig.invocation->calls, c.clicks ? 1 : 0);
        EXPECT_EQ(rig.render->looks, c.looks);
        if (c.clicks) {
            EXPECT_EQ(rig.invocation->looksAtCall, "IIC") << "the render is clicked before the invocation";
        }
        scene->removeChild(rig.owner, true);
    }
}

TEST_F(TouchTest, PressMustStartOnTheRenderItself) {
    const eng::Vec2 starts[] = {{51, 0}, {-51, 0}, {0, 21}, {0, -21}};
    for (eng::Vec2 start : starts) {
        ClickRig rig = makeClickRig(scene);
        down(kCentre + start);
        // Moving onto the render afterwards does not help: a touch that was not claimed when it
        // began is never reported to the click.
        move(kCentre);
        up(kCentre);
        EXPECT_EQ(rig.render->looks, "") << start.x << "," << start.y;
        EXPECT_EQ(rig.invocation->calls, 0);
        scene->removeChild(rig.owner, true);
    }
    ClickRig edge = makeClickRig(scene);
    down(kCentre + eng::Vec2(50, 20)); // the corner itself belongs to the box
    EXPECT_EQ(edge.render->looks, "I");
}

TEST_F(TouchTest, ClickFollowsTheOwnerWhenItMovesOrScales) {
    // The render now spans x -10 to 90 and y 580 to 620, so the tap at kCentre misses it, while
    // (85, 615), at 45 and 15 points from its centre, hits.
    ClickRig rig = makeClickRig(scene, eng::Vec2(40, 600));
    tap(kCentre);
    EXPECT_EQ(rig.invocation->calls, 0);
    tap(eng::Vec2(85, 615));
    EXPECT_EQ(rig.invocation->calls, 1);
    // At scale 2 the render reaches 100 and 40 points from the centre. The next tap would miss at
    // scale 1, so it shows that the box follows the owner's current transform.
    rig.owner->setScale(2);
    tap(eng::Vec2(135, 635)); // 95 and 35 points from the centre: inside the doubled box
    EXPECT_EQ(rig.invocation->calls, 2);
}

TEST_F(TouchTest, CancelShowsTheUpLookOnly) {
    ClickRig rig = makeClickRig(scene);
    down(kCentre);
    cancel(kCentre);
    // There is no C, and just one O, because no move came before the cancel.
    EXPECT_EQ(rig.render->looks, "IO");
    EXPECT_EQ(rig.invocation->calls, 0);
}

TEST_F(TouchTest, PausedClickIgnoresNewTouchesButFinishesAClaimedOne) {
    ClickRig rig = makeClickRig(scene);
    down(kCentre);
    // Pausing the owner also pauses the behaviour attached to it. The touch was claimed before
    // this, so its lift still has to click; otherwise the button would stay in its pressed look.
    rig.owner->pause();
    EXPECT_TRUE(rig.click->isForcePaused());
    up(kCentre);
    EXPECT_EQ(rig.invocation->calls, 1);
    // The looks pile up over a rig's life, so they are cleared to let the next check see the
    // paused tap alone.
    rig.render->looks.clear();
    tap(kCentre);
    EXPECT_EQ(rig.render->looks, "");
    EXPECT_EQ(rig.invocation->calls, 1);
    rig.owner->resume();
    tap(kCentre);
    EXPECT_EQ(rig.invocation->calls, 2);
}

TEST_F(TouchTest, ClickSwallowsWhatItClaims) {
    // This view is added before the rig and therefore lies under it; the other way round, it would
    // claim the touch first.
    CountingView* below = CountingView::create();
    below->setTouchEnabled(true);
    scene->addChild(below);
    ClickRig rig = makeClickRig(scene);
    tap(kCentre);
    EXPECT_EQ(rig.invocation->calls, 1);
    EXPECT_EQ(below->began, 0);
    tap(kCentre + eng::Vec2(60, 0)); // beside the render: not claimed, so it goes on below
    EXPECT_EQ(below->began, 1);
}

TEST_F(TouchTest, MissingRenderOrInvocationGivesNoClickBehaviour) {
    ProbeRender* render = ProbeRender::create(10, 10);
    // Both parts are required, and the result is a null pointer when either is missing, so a
    // caller has to check it before adding it to an owner.
    EXPECT_EQ(LuTouchClick::createWithRenderAndInVocation(render, nullptr), nullptr);
    EXPECT_EQ(LuTouchClick::createWithRenderAndInVocation(nullptr, ProbeInvocation::create()), nullptr);
}

struct DragRig {
    LuEntity* owner;
    ProbePointInvocation* drag;
    ProbePointInvocation* click;
    LuTouchDragOrClick* behaviour;
};

// Both probes are created and added whatever the flags say. With a flag off, the behaviour
// receives null, and the unused probe can still be checked for staying empty.
DragRig makeDragRig(eng::Node* parent, bool withDrag = true, bool withClick = true) {
    DragRig rig;
    rig.owner = LuEntity::create();
    rig.drag = ProbePointInvocation::create();
    rig.click = ProbePointInvocation::create();
    rig.behaviour = LuTouchDragOrClick::createWithDragAndClickVocation(withDrag ? rig.drag : nullptr,
                                                                       withClick ? rig.click : nullptr);
    rig.owner->addChild(rig.drag);
    rig.owner->addChild(rig.click);
    rig.owner->addChild(rig.behaviour);
    rig.owner->setPosition(100, 100);
    parent->addChild(rig.owner);
    return rig;
}

TEST_F(TouchTest, DragAndClickAreToldApartAtTwentyPoints) {
    struct Case {
        std::vector<eng::Vec2> moves; // world points after going down at (200, 200)
        // The owner's position is taken off each world point: (225, 200) is reported as (125,
        // 100).
        std::vector<eng::Vec2> dragPoints; // in the owner's space (it stands at (100, 100))
        std::vector<eng::Vec2> clickPoints;
    };
    // The distance is measured in a straight line from the press: (212, 216) is 12 and 16 away,
    // and 144 + 256 = 400 is 20 squared. In the last case the move of 10 reports nothing, the one
    // of 30 starts the drag, and coming back to 10 does not turn it into a click.
    const Case cases[] = {
        {{{215, 200}}, {}, {{115, 100}}},                                      // 15 points: a click
        {{{220, 200}}, {}, {{120, 100}}},                                      // exactly 20: still a click
        {{{212, 216}}, {}, {{112, 116}}},                                      // 20 along a slant
        {{{225, 200}}, {{125, 100}, {125, 100}}, {}},                          // 25: drag on the move and the lift
        {{{210, 200}, {230, 200}, {210, 200}}, {{130, 100}, {110, 100}, {110, 100}}, {}}, // stays a drag
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        DragRig rig = makeDragRig(scene);
        down({200, 200});
        for (eng::Vec2 p : c.moves) move(p);
        // The lift repeats the last move's point, which is why a drag's final point appears twice.
        up(c.moves.back());
        EXPECT_EQ(rig.drag->points, c.dragPoints);
        EXPECT_EQ(rig.click->points, c.clickPoints);
        scene->removeChild(rig.owner, true);
    }
}

TEST_F(TouchTest, DragStateLastsUntilTheNextTouchBegins) {
    DragRig rig = makeDragRig(scene);
    down({200, 200});
    move({250, 200});
    cancel({250, 200}); // a cancel ends like a lift
    // One point comes from the move and one from the cancel.
    EXPECT_EQ(rig.drag->points.size(), 2u);
    EXPECT_TRUE(rig.behaviour->isDragging());
    // The flag is reset when this touch begins; if it were not, the tap would be reported as a
    // drag and the click list would stay empty.
    tap({200, 200});
    EXPECT_FALSE(rig.behaviour->isDragging());
    EXPECT_EQ(rig.click->points.size(), 1u);
}

TEST_F(TouchTest, DragOrClickSkipsAMissingInvocationAndDoesNotSwallow) {
    CountingView* below = CountingView::create();
    below->setTouchEnabled(true);
    scene->addChild(below);
    // The travel of 60 points makes this a drag, and with no drag invocation nothing is called:
    // the click does not stand in for it.
    DragRig rig = makeDragRig(scene, /*withDrag=*/false, /*withClick=*/true);
    down({200, 200});
    move({260, 200});
    up({260, 200});
    EXPECT_TRUE(rig.drag->points.empty());
    EXPECT_TRUE(rig.click->points.empty());
    EXPECT_EQ(below->began, 1) << "the touch also reaches what lies below";
    EXPECT_EQ(below->ended, 1);
}

TEST_F(TouchTest, PausedDragOrClickClaimsNothing) {
    DragRig rig = makeDragRig(scene);
    rig.owner->pause();
    tap({200, 200});
    EXPECT_TRUE(rig.click->points.empty());
    rig.owner->resume();
    tap({200, 200});
    EXPECT_EQ(rig.click->points.size(), 1u);
}

TEST_F(TouchTest, PausedDragOrClickFinishesATouchItHadClaimed) {
    struct Case {
        float travel; // points moved after the pause
        std::size_t drags, clicks;
    };
    // 10 points stay within the limit of 20 and give one click; 30 points give two drag calls, one
    // on the move and one on the lift. The limit is thus still applied to a move that comes after
    // the pause.
    const Case cases[] = {{10, 0, 1}, {30, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travel);
        DragRig rig = makeDragRig(scene);
        down({200, 200});
        rig.owner->pause();
        move({200 + c.travel, 200});
        up({200 + c.travel, 200});
        EXPECT_EQ(rig.drag->points.size(), c.drags);
        EXPECT_EQ(rig.click->points.size(), c.clicks);
        scene->removeChild(rig.owner, true);
    }
}

TEST_F(TouchTest, DisablerBlocksTheViewBeneathWhileButtonsAboveItWork) {
    CountingView* view = CountingView::create();
    view->setTouchEnabled(true);
    scene->addChild(view);
    ClickRig below = makeClickRig(view, {180, 100});

    LuEntity* popup = LuEntity::create();
    LuTouchDisabler* disabler = LuTouchDisabler::create();
    // The disabler goes in before the popup's button, so the button lies above it and gets its
    // touches first.
    popup->addChild(disabler);
    ClickRig above = makeClickRig(popup, {180, 400});
    scene->addChild(popup);

    tap({180, 100});
    EXPECT_EQ(below.invocation->calls, 0);
    EXPECT_EQ(view->began, 0);
    // No button stands here, so this tap tests the view itself.
    tap({10, 10});
    EXPECT_EQ(view->began, 0);
    tap({180, 400});
    EXPECT_EQ(above.invocation->calls, 1);

    disabler->forcePause(); // a paused disabler lets touches through
    tap({180, 100});
    EXPECT_EQ(below.invocation->calls, 1);
    tap({10, 10});
    // The count is 1 and not 2 because the tap at (180, 100) was swallowed by the button lying on
    // the view.
    EXPECT_EQ(view->began, 1);
}

// The same through the view stack: a popup view holding a disabler and a button, pushed
// above a screen with a button of its own; popping the popup frees the screen again.
TEST_F(TouchTest, PopupViewWithADisablerBlocksTheScreenBelowItInTheStack) {
    LuScene* lu = LuScene::getInstance();
    scene->addChild(lu);
    CountingView* screen = CountingView::create();
    screen->setTouchEnabled(true);
    ClickRig below = makeClickRig(screen, {180, 100});
    lu->pushView(screen);
    // Unlike the screen, the popup gets no setTouchEnabled call; the blocking comes from the
    // disabler inside it.
    LuView* popup = LuView::create();
    popup->addChild(LuTouchDisabler::create());
    ClickRig above = makeClickRig(popup, {180, 400});
    lu->pushView(popup);

    tap({180, 100});
    tap({10, 10});
    EXPECT_EQ(below.invocation->calls, 0);
    EXPECT_EQ(screen->began, 0);
    tap({180, 400});
    EXPECT_EQ(above.invocation->calls, 1);

    lu->popView();
    tap({180, 100});
    EXPECT_EQ(below.invocation->calls, 1);
    tap({10, 10});
    EXPECT_EQ(screen->began, 1);
    tap({180, 400}); // the popup's button went with it
    EXPECT_EQ(above.invocation->calls, 1);
    // The scene comes from getInstance and is shared, so the screen is popped too, leaving the
    // stack empty for whoever uses it next.
    lu->popView();
    EXPECT_TRUE(lu->getViewStack().empty());
}

} // namespace
