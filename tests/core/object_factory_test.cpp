/*
 * Makes reference-counted objects through ZwObjectFactory and ZoPoolT, steps the engine frame by
 * frame and checks when they go away. The factory holds one reference to each object it makes, and
 * a check in each frame destroys those that nobody else holds. Creation, retain or release, and
 * then at least one frame is therefore the order the tests follow. They watch the live and tracked
 * counts and, for actions, the effect on a node.
 */
#include "core/ZoPoolT.h"
#include "core/ZwObjectFactory.h"

#include "engine/actions/CallFunc.h"
#include "engine/core/Director.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/core/Node.h"
#include "engine/actions/Place.h"
#include "engine/core/Scene.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

#include <gtest/gtest.h>

namespace {

// Counts its living instances, so a test can tell a destroyed object from one that is merely no
// longer tracked.
struct Probe : eng::Ref {
    static int alive;
    // Initialised in the class, so reading 5 at the end shows that the constructor really ran on
    // the pool's memory.
    int payload[5] = {1, 2, 3, 4, 5};
    Probe() { ++alive; }
    ~Probe() override { --alive; }
};
int Probe::alive = 0;

// The factory outlives each test, so counts are taken relative to what it tracked when the test
// began.
class ObjectFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        factory = ZwObjectFactory::shareFactory();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        // One frame before the baseline, so that leftovers of an earlier test can be recycled and
        // do not count.
        frame();
        baseline = factory->getTrackedCount();
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }
    static void frame() { eng::Director::getInstance()->stepFrame(1.0f / 60.0f); }
    // Unsigned: a count below the baseline would wrap to a huge number and fail the comparison.
    size_t tracked() const { return factory->getTrackedCount() - baseline; }

    ZwObjectFactory* factory = nullptr;
    eng::Scene* scene = nullptr;
    size_t baseline = 0;
};

TEST_F(ObjectFactoryTest, OneFactory) {
    EXPECT_EQ(ZwObjectFactory::shareFactory(), factory);
}

TEST_F(ObjectFactoryTest, AnObjectNobodyRetainsIsDestroyedAtTheNextCheckAndItsBlockReused) {
    Probe* p = factory->createObject<Probe>();
    ASSERT_NE(p, nullptr);
    // The one reference is the factory's own; the caller gets a plain pointer that is valid only
    // until the next check unless it is retained.
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_EQ(p->payload[4], 5) << "default-constructed";
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(tracked(), 1u);
    frame();
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(tracked(), 0u);
    // The memory went back to the pool with the size of the type.
    Probe* again = factory->createObject<Probe>();
    // Compares addresses only, as the first object is gone by now. They match because the freed
    // block is the next one handed out for that size.
    EXPECT_EQ(again, p);
    frame();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ObjectFactoryTest, ARetainedObjectStaysUntilItsLastOutsideReferenceIsDropped) {
    Probe* p = factory->createObject<Probe>();
    // The count goes 1, 2, 3. The two releases below bring it back to 1, and only then may the
    // check take the object.
    p->retain();
    p->retain();
    frame();
    frame();
    EXPECT_EQ(Probe::alive, 1);
    p->release();
    frame();
    EXPECT_EQ(Probe::alive, 1);
    p->release();
    EXPECT_EQ(Probe::alive, 1) << "recycling waits for the check";
    frame();
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(tracked(), 0u);
}

TEST_F(ObjectFactoryTest, ThePerFrameCheckSurvivesAnEngineReset) {
    // Undoes what set-up started, so the check has to run again without the test starting another
    // scene.
    eng::Director::getInstance()->reset();
    Probe* p = factory->createObject<Probe>();
    ASSERT_NE(p, nullptr);
    ZwObjectFactory::shareFactory();
    frame();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ObjectFactoryTest, APooledMoveRunsOnANodeAndIsRecycledAfterItEnds) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    eng::MoveTo* move = ZoPoolT<eng::MoveTo>::create(0.1f, eng::Vec2(50, 20));
    ASSERT_NE(move, nullptr);
    node->runAction(move);
    // One reference is the factory's, the other belongs to the engine running the action.
    EXPECT_EQ(move->getReferenceCount(), 2u);
    // Three frames are 0.05 s, half of the move.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(tracked(), 1u) << "still running";
    // Thirteen frames in all, about 0.22 s: enough to end the 0.1 s move and leave checks over to
    // recycle it.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    EXPECT_FLOAT_EQ(node->getPositionY(), 20);
    EXPECT_EQ(tracked(), 0u) << "recycled once the action manager let go";
}

TEST_F(ObjectFactoryTest, PooledInstantActionsDoTheirWork) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(ZoPoolT<eng::Sequence>::create({ZoPoolT<eng::Place>::create(eng::Vec2(7, 8)),
                                                    ZoPoolT<eng::Hide>::create(),
                                                    ZoPoolT<eng::CallFunc>::create([&calls] { ++calls; })}));
    // The sequence and its three parts are tracked separately.
    EXPECT_EQ(tracked(), 4u);
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_FLOAT_EQ(node->getPositionX(), 7);
    EXPECT_FLOAT_EQ(node->getPositionY(), 8);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(calls, 1);
    // More than one check is needed: the parts stay referenced until the sequence is destroyed.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(tracked(), 0u) << "the sequence and, after it, the parts it held";
}

TEST_F(ObjectFactoryTest, SpawnAndBezierFromThePool) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    eng::BezierConfig curve{eng::Vec2(0, 10), eng::Vec2(10, 10), eng::Vec2(10, 0)};
    eng::Spawn* spawn = ZoPoolT<eng::Spawn>::create(ZoPoolT<eng::BezierBy>::create(0.05f, curve),
                                                    ZoPoolT<eng::MoveTo>::create(0.05f, eng::Vec2(3, 3)));
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.05f);
    node->runAction(spawn);
    // Twelve frames are 0.2 s against a duration of 0.05 s, which leaves time for the spawn and
    // then its parts to be recycled.
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(tracked(), 0u);
}

TEST_F(ObjectFactoryTest, SequenceOfTwoKeepsItsPartsAliveWhileItLives) {
    eng::MoveTo* a = ZoPoolT<eng::MoveTo>::create(0.1f, eng::Vec2(1, 1));
    eng::MoveTo* b = ZoPoolT<eng::MoveTo>::create(0.1f, eng::Vec2(2, 2));
    eng::Sequence* seq = ZoPoolT<eng::Sequence>::create(a, b);
    ASSERT_NE(seq, nullptr);
    // The sequence is never run, so this reference is all that keeps it through the next frame.
    seq->retain();
    frame();
    EXPECT_EQ(tracked(), 3u);
    // The factory and the sequence hold one each; the test itself never retained `a`.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    seq->release();
    frame(); // the sequence goes; its parts drop back to the factory's reference
    frame();
    EXPECT_EQ(tracked(), 0u);
}

} // namespace
