// LuNodeArrange, LuPlaceAnchor and ZrVerticalParabolicBy, run by the engine's actions.
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiProbes.h"
#include "ui/LuNodeArrange.h"
#include "ui/LuPlaceAnchor.h"
#include "ui/ZrVerticalParabolicBy.h"

#include <gtest/gtest.h>

namespace {

// Drives rows and actions on nodes in the fixture's scene and checks the geometry that results.
// The tests make plain nodes with box(), whose centred anchor makes a position the middle of the
// node, then either hand them to a row and read sizes, positions and reference counts, or run an
// action on one and advance time with step(). Positions reached over several time steps are
// compared with a small tolerance, because the fractions of a second add up inexactly.
eng::Node* box(float w, float h) {
    eng::Node* n = eng::Node::create();
    n->setContentSize(eng::Size(w, h));
    n->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return n;
}

class ArrangeTest : public uitest::UiFixture {};

TEST_F(ArrangeTest, RowCentresItsNodesWithTheGap) {
    eng::Node* a = box(40, 10);
    eng::Node* b = box(60, 30);
    eng::Node* c = box(20, 5);
    LuNodeArrange* row = LuNodeArrange::createWithRendersVector({a, b, c});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getMargin(), 0);
    EXPECT_EQ(row->getContentSize(), eng::Size(120, 30));
    row->setMargin(10);
    // The widths 40 + 60 + 20 give 120, and two gaps of 10 make 140; the height is that of the
    // tallest node, 30.
    EXPECT_EQ(row->getContentSize(), eng::Size(140, 30));
    // The row is laid out around x = 0, so it starts at -70: a is centred at -70 + 20 = -50, b at
    // -70 + 40 + 10 + 30 = 10, and c at 70 - 10 = 60.
    EXPECT_EQ(a->getPosition(), eng::Vec2(-50, 0));
    EXPECT_EQ(b->getPosition(), eng::Vec2(10, 0));
    EXPECT_EQ(c->getPosition(), eng::Vec2(60, 0));
    EXPECT_EQ(row->getBoundingBox(), eng::Rect(0, 0, 140, 30)) << "the row's own box, not centred";
    EXPECT_EQ(row->getChildrenCount(), 3u);
}

TEST_F(ArrangeTest, RowOfOneNodeChangesNothing) {
    eng::Node* a = box(40, 10);
    a->setPosition(7, 9);
    LuNodeArrange* row = LuNodeArrange::createWithRendersVector({a});
    ASSERT_NE(row, nullptr);
    row->setMargin(25);
    // With a single node there is nothing to arrange: the size stays zero and the node keeps its
    // place, even after a margin is set.
    EXPECT_EQ(row->getContentSize(), eng::Size(0, 0));
    EXPECT_EQ(a->getPosition(), eng::Vec2(7, 9));
}

TEST_F(ArrangeTest, RowHoldsItsNodesAndPassesOpacity) {
    uitest::ProbeRender* r = uitest::ProbeRender::create(10, 10);
    eng::Node* n = box(10, 10);
    const unsigned before = n->getReferenceCount();
    LuNodeArrange* row = LuNodeArrange::createWithRendersVector({r, n});
    ASSERT_NE(row, nullptr);
    // Only the difference counts here, since the node's creation reference may still be pending in
    // the pool.
    EXPECT_EQ(n->getReferenceCount(), before + 2) << "the tree and the row";
    row->setOpacity(77);
    EXPECT_EQ(n->getOpacity(), 77);
    // Exactly one recorded value shows that the opacity reached the render once, and that building
    // the row sent none.
    EXPECT_EQ(r->opacities, (std::vector<uint8_t>{77}));
    EXPECT_EQ(row->getRender(), nullptr);
}

TEST_F(ArrangeTest, PlaceAnchorSetsTheAnchorAtOnce) {
    eng::Node* n = box(10, 10);
    scene->addChild(n);
    LuPlaceAnchor* place = LuPlaceAnchor::create(eng::Vec2(0.2f, 1));
    place->retain(); // kept past the frame that runs it
    n->runAction(place);
    step();
    EXPECT_EQ(n->getAnchorPoint(), eng::Vec2(0.2f, 1));
    LuPlaceAnchor* copy = place->clone();
    // Setting an anchor has no opposite, so the reverse carries the same anchor as the original.
    LuPlaceAnchor* back = place->reverse();
    EXPECT_EQ(copy->getAnchor(), eng::Vec2(0.2f, 1));
    EXPECT_EQ(back->getAnchor(), eng::Vec2(0.2f, 1));
    EXPECT_NE(copy, place);
    place->release();
}

TEST_F(ArrangeTest, ParabolicMoveComposesWithAMove) {
    // Either action may run first in a frame: neither undoes what the other moved.
    for (bool parabolicFirst : {true, false}) {
        SCOPED_TRACE(parabolicFirst ? "parabolic started first" : "move started first");
        eng::Node* n = eng::Node::create();
        n->setPosition(100, 100);
        scene->addChild(n);
        eng::Action* up = ZrVerticalParabolicBy::create(1, eng::Vec2(0, 100));
        eng::Action* side = eng::MoveBy::create(1, eng::Vec2(50, 0));
        n->runAction(parabolicFirst ? up : side);
        n->runAction(parabolicFirst ? side : up);
        // Five steps of 0.1 reach half of the one-second duration, so x has gained 25 of 50 and y
        // 50 of 100.
        for (int i = 0; i < 5; ++i) step(0.1f);
        EXPECT_NEAR(n->getPositionX(), 125, 1e-3);
        EXPECT_NEAR(n->getPositionY(), 150, 1e-3);
        // Six more steps bring the total to 1.1, past the end, so both actions finish whatever the
        // rounding, and neither may overshoot its delta.
        for (int i = 0; i < 6; ++i) step(0.1f);
        EXPECT_NEAR(n->getPositionX(), 150, 1e-3);
        EXPECT_NEAR(n->getPositionY(), 200, 1e-3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        scene->removeChild(n, true);
    }
}

TEST_F(ArrangeTest, ParabolicMoveKeepsAJumpMadeMeanwhile) {
    eng::Node* n = eng::Node::create();
    scene->addChild(n);
    n->runAction(ZrVerticalParabolicBy::create(1, eng::Vec2(10, 0)));
    step(0.5f);
    // The action has no vertical delta, so a y of 40 at the end is purely this jump; an action
    // that set positions from its starting point would put y back to 0.
    n->setPosition(n->getPosition() + eng::Vec2(0, 40)); // moved by someone else
    step(0.6f);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 40, 1e-3);
}

TEST_F(ArrangeTest, ParabolicReverseAndCloneKeepTheDuration) {
    ZrVerticalParabolicBy* move = ZrVerticalParabolicBy::create(0.4f, eng::Vec2(10, 20));
    ZrVerticalParabolicBy* back = move->reverse();
    ZrVerticalParabolicBy* copy = move->clone();
    EXPECT_EQ(back->getDelta(), eng::Vec2(-10, -20));
    EXPECT_FLOAT_EQ(back->getDuration(), 0.4f);
    EXPECT_EQ(copy->getDelta(), eng::Vec2(10, 20));
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);

    eng::Node* n = eng::Node::create();
    n->setPosition(5, 5);
    scene->addChild(n);
    // Each half lasts 0.4, so the first step ends at (5 + 10, 5 + 20) = (15, 25) and the second
    // brings the node back to (5, 5).
    n->runAction(eng::Sequence::create({move, back}));
    step(0.4f);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 25, 1e-3);
    step(0.4f);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-3);
}

} // namespace
