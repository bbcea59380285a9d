// LuEntity: counted pause, units kept in step with the children, size, box, opacity.
#include "tests/ui/UiProbes.h"

#include <gtest/gtest.h>

using uitest::CountingEntity;
using uitest::ProbeRender;
using uitest::ProbeUnit;

namespace {

// GoogleTest builds a new fixture object for each test, so the stage exists before the body runs,
// even in tests that never name it, and pause counts cannot carry over from one test to the next.
class EntityTest : public ::testing::Test {
protected:
    uitest::StageFixture stage;
};

TEST_F(EntityTest, ResumeWithoutPauseStaysAtZeroAndStillForcesResume) {
    CountingEntity* e = CountingEntity::create();
    // The count stops at 0 instead of going to -1, yet the forced resume still runs. Stage entry
    // relies on this, because an entity that was never paused also has to be started.
    e->resume();
    EXPECT_EQ(e->getPauseCount(), 0);
    EXPECT_FALSE(e->isPaused());
    EXPECT_EQ(e->resumes, 1);
    EXPECT_EQ(e->pauses, 0);
}

TEST_F(EntityTest, NestedPausesReachUnitsOnceEachWay) {
    CountingEntity* e = CountingEntity::create();
    ProbeUnit* unit = ProbeUnit::create();
    e->addChild(unit);
    e->pause();
    // Only the step from 0 to 1 is passed on. This second call takes the count from 1 to 2 and the
    // unit keeps a single pause.
    e->pause();
    EXPECT_EQ(e->getPauseCount(), 2);
    EXPECT_EQ(unit->pauses, 1);
    // The count goes from 2 to 1, so the entity is still paused and nothing is forwarded. The next
    // resume takes it to 0 and reaches the unit.
    e->resume();
    EXPECT_TRUE(e->isPaused());
    EXPECT_EQ(e->resumes, 0);
    EXPECT_EQ(unit->resumes, 0);
    e->resume();
    EXPECT_FALSE(e->isPaused());
    EXPECT_EQ(e->resumes, 1);
    EXPECT_EQ(unit->resumes, 1);
    EXPECT_EQ(unit->pauses, 1);
}

TEST_F(EntityTest, InnerEntityIsPausedCountedAndInnermostUnitForcedOnce) {
    LuEntity* outer = LuEntity::create();
    LuEntity* inner = LuEntity::create();
    ProbeUnit* unit = ProbeUnit::create();
    inner->addChild(unit);
    outer->addChild(inner);
    // The outer entity passes its pause on as a counted one, so inner goes from 0 to 1 and in turn
    // pauses its own unit once.
    outer->pause();
    EXPECT_EQ(inner->getPauseCount(), 1);
    EXPECT_EQ(unit->pauses, 1);
    inner->pause(); // paused again on its own: nests, no second forced pause
    outer->resume();
    // Inner stood at 2, one from outer and one of its own. The outer resume takes away one, and
    // the unit stays paused until inner reaches 0.
    EXPECT_EQ(inner->getPauseCount(), 1);
    EXPECT_EQ(unit->resumes, 0);
}

TEST_F(EntityTest, EveryAddFormRegistersAUnitAtTheEnd) {
    // The three overloads of addChild are run through the same checks, since a form that skipped
    // registration would leave a child that never hears of a pause.
    const std::vector<std::function<void(LuEntity*, eng::Node*)>> forms = {
        [](LuEntity* e, eng::Node* c) { e->addChild(c); },
        [](LuEntity* e, eng::Node* c) { e->addChild(c, 3); },
        [](LuEntity* e, eng::Node* c) { e->addChild(c, -2, 7); },
    };
    for (std::size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(i);
        LuEntity* e = LuEntity::create();
        ProbeUnit* first = ProbeUnit::create();
        // This unit is registered without being a child. It gives the list an earlier entry, so
        // back() can tell the end from the start, and it has to survive the removal of the other
        // unit below.
        e->addUnit(first);
        ProbeUnit* unit = ProbeUnit::create();
        forms[i](e, unit);
        ASSERT_EQ(e->getUnits().size(), 2u);
        // The cast turns the probe into the pointer type the list holds, so both sides of the
        // comparison have the same type.
        EXPECT_EQ(e->getUnits().back(), static_cast<LuInterfaceUnit*>(unit));
        forms[i](e, eng::Node::create()); // a plain node is no unit
        EXPECT_EQ(e->getUnits().size(), 2u);
        e->removeChild(unit, true);
        ASSERT_EQ(e->getUnits().size(), 1u);
        EXPECT_EQ(e->getUnits().front(), static_cast<LuInterfaceUnit*>(first));
    }
}

TEST_F(EntityTest, AddUnitAgainMovesItToTheEndAndRemoveIgnoresStrangers) {
    LuEntity* e = LuEntity::create();
    ProbeUnit* a = ProbeUnit::create();
    ProbeUnit* b = ProbeUnit::create();
    ProbeUnit* stranger = ProbeUnit::create();
    e->addUnit(a);
    e->addUnit(b);
    // Adding a again drops its old place: the list goes from a, b to b, a, with no duplicate that
    // would be paused twice. The null and the unregistered unit after it leave the list as it is.
    e->addUnit(a);
    e->addUnit(nullptr);
    e->removeUnit(stranger);
    e->removeUnit(nullptr);
    const std::vector<LuInterfaceUnit*> expected = {b, a};
    EXPECT_EQ(e->getUnits(), expected);
}

TEST_F(EntityTest, ChildRefusedByTheEngineIsNotRegistered) {
    LuEntity* owner = LuEntity::create();
    LuEntity* other = LuEntity::create();
    ProbeUnit* unit = ProbeUnit::create();
    owner->addChild(unit);
    other->addChild(unit); // has a parent already
    // Registration depends on the engine accepting the child. Otherwise a pause of other would
    // reach a unit that belongs to owner.
    EXPECT_TRUE(other->getUnits().empty());
    EXPECT_EQ(unit->getParent(), owner);
}

TEST_F(EntityTest, SizeIsTheLargestChildExtentAndTheBoxIsCentred) {
    LuEntity* e = LuEntity::create();
    EXPECT_EQ(e->getContentSize(), eng::Size(0, 0));
    ProbeRender* wide = ProbeRender::create(100, 20);
    e->addChild(wide);
    e->addChild(ProbeRender::create(40, 60));
    wide->setPosition(500, 500); // positions are not taken into account
    // The two axes are taken separately: the width is max(100, 40) and the height max(20, 60), so
    // the result matches neither child.
    EXPECT_EQ(e->getContentSize(), eng::Size(100, 60));
    e->setPosition(200, 300);
    // The position is the centre of the box: 200 - 100 / 2 = 150 and 300 - 60 / 2 = 270.
    EXPECT_EQ(e->getBoundingBox(), eng::Rect(150, 270, 100, 60));
    e->removeChild(wide, true);
    EXPECT_EQ(e->getContentSize(), eng::Size(40, 60));
}

TEST_F(EntityTest, OpacityReachesChildrenAndRenderUnits) {
    LuEntity* e = LuEntity::create();
    ProbeRender* child = ProbeRender::create(10, 10);
    ProbeRender* unitOnly = ProbeRender::create(10, 10);
    eng::Node* plain = eng::Node::create();
    e->addChild(child);
    e->addChild(plain);
    // Registered but not added as a child, so the opacity reaches it by the unit list alone and is
    // recorded once, while the plain node gets it as a child alone.
    e->addUnit(unitOnly);
    e->setOpacity(128);
    EXPECT_EQ(e->getOpacity(), 128);
    EXPECT_EQ(plain->getOpacity(), 128);
    EXPECT_EQ(child->opacities, (std::vector<uint8_t>{128, 128})); // as child and as render unit
    EXPECT_EQ(unitOnly->opacities, (std::vector<uint8_t>{128}));
}

TEST_F(EntityTest, ForcedPauseWalksTheListAsItStoodAtTheStart) {
    LuEntity* e = LuEntity::create();
    ProbeUnit* adder = ProbeUnit::create();
    ProbeUnit* late = ProbeUnit::create();
    // The callback changes the unit list while e is walking it. The newcomer must neither upset
    // the walk nor be paused by it, but it stays registered afterwards.
    adder->onPause = [&] { e->addUnit(late); };
    e->addUnit(adder);
    e->pause();
    EXPECT_EQ(adder->pauses, 1);
    EXPECT_EQ(late->pauses, 0);
    EXPECT_EQ(e->getUnits().size(), 2u);
}

TEST_F(EntityTest, InitWithUnitVectorRegistersInOrder) {
    ProbeUnit* a = ProbeUnit::create();
    ProbeUnit* b = ProbeUnit::create();
    CountingEntity* e = CountingEntity::create();
    // The null entry is skipped, so two units remain, in the order given.
    ASSERT_TRUE(e->initWithUnitVector({a, b, nullptr}));
    const std::vector<LuInterfaceUnit*> expected = {a, b};
    EXPECT_EQ(e->getUnits(), expected);
    EXPECT_EQ(e->getContentSize(), eng::Size(0, 0));
}

TEST_F(EntityTest, StageEntryResumesAndLeavingPausesOnce) {
    CountingEntity* e = CountingEntity::create();
    ProbeUnit* unit = ProbeUnit::create();
    e->addChild(unit);
    // The scene is already running, so adding e enters the stage at once. The count is 0 and stays
    // there, but the forced resume reaches both e and its unit.
    stage.scene->addChild(e);
    EXPECT_TRUE(e->isRunning());
    EXPECT_EQ(e->resumes, 1);
    EXPECT_EQ(unit->resumes, 1);
    // removeChild gives up the scene's reference, so the test holds its own while it looks at e
    // and adds it again.
    e->retain();
    stage.scene->removeChild(e, true);
    EXPECT_EQ(e->getPauseCount(), 1);
    EXPECT_EQ(e->pauses, 1);
    EXPECT_EQ(unit->pauses, 1);
    // The pause made on leaving is undone here, from 1 to 0, which gives the second resume.
    stage.scene->addChild(e);
    EXPECT_EQ(e->getPauseCount(), 0);
    EXPECT_EQ(e->resumes, 2);
    e->release();
}

// Entering the stage undoes one pause, even one made before the first entry.
TEST_F(EntityTest, StageEntryUndoesAPauseMadeBeforeIt) {
    CountingEntity* e = CountingEntity::create();
    e->pause();
    stage.scene->addChild(e);
    EXPECT_FALSE(e->isPaused());
}

TEST_F(EntityTest, PausedEntityStopsItsTimersUntilResumed) {
    LuEntity* e = LuEntity::create();
    stage.scene->addChild(e);
    int runs = 0;
    e->schedule([&](float) { ++runs; }, "tick");
    stage.step();
    e->pause();
    stage.step();
    stage.step();
    e->resume();
    stage.step();
    // One run before the pause and one after the resume. The two steps in between are lost, not
    // made up for later.
    EXPECT_EQ(runs, 2);
}

} // namespace
