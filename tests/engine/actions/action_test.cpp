// Actions: composition of moves, easing, composites, instant parts and lifetimes.
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Drives actions on a node in a live scene through simulated frames and checks where the node ends
// up. The fixture builds one scene and one node per test. A test then attaches actions with
// runAction, advances time with step (a frame length and an optional number of frames), and reads
// position, scale, opacity or reference counts. Relative moves must add up with other changes,
// absolute ones must end exactly on their value. The later tests cover wrappers that own an inner
// action and an ActionManager driven by hand. Expected values depend on the exact frame lengths,
// so changing a step means recomputing them.
class ActionTest : public nbtest::EngineTest {
protected:
    // The base set-up has to come first, because the scene is handed to its director. The node is
    // attached to the running scene so that stepping frames advances its actions.
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Halfway through, x is 10 + 0.5 * 100 = 60 and y is 10 + 0.5 * 50 = 35. If each move wrote start
// plus offset instead of adding its change, the second would wipe out the first one's progress.
TEST_F(ActionTest, TwoMoveBysOnOneNodeAddUp) {
    node->setPosition(10, 10);
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(1, {0, 50}));
    step(0.25f, 2);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 35, 1e-3f);
    step(0.25f, 2);
    EXPECT_EQ(node->getPosition(), Vec2(110, 60));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, MoveByComposesWithABezierAndADirectMove) {
    node->runAction(MoveBy::create(1, {100, 0}));
    // The curve bulges upwards but its end offset is zero, so once finished it must contribute
    // nothing. The final y is then just the 1000 added by hand.
    node->runAction(BezierBy::create(1, BezierConfig{{0, 30}, {0, 30}, {0, 0}}));
    step(0.5f);
    node->setPosition(node->getPosition() + Vec2(0, 1000)); // someone moves it meanwhile
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 1000, 1e-3f);
}

// Exact comparison is intended: start + (end - start) in floats need not give the end value back,
// so the last update has to land on the target itself. Seven frames of 1/60 s are about 0.117 s,
// which is past the 0.1 s duration.
TEST_F(ActionTest, MoveToAndScaleToEndExactly) {
    node->setPosition(0.1f, 0.7f);
    node->setScale(0.3f);
    node->runAction(MoveTo::create(0.1f, {0.3f, 123.456f}));
    node->runAction(ScaleTo::create(0.1f, 1.7f, 0.9f));
    step(1.0f / 60, 7);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 123.456f));
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), 0.9f);
}

TEST_F(ActionTest, ActionOfOneTimerLengthEndsInTheFrameTheTimerFires) {
    // A move started by input and a timer of the same length scheduled with it: the move
    // must be complete when the timer runs (actions run first).
    node->runAction(MoveBy::create(0.1f, {10, 0}));
    // Starts at a value the move never produces, so a timer that did not fire is told apart from
    // one that fired before the move was complete.
    float xWhenTimerFired = -1;
    node->scheduleOnce([&](float) { xWhenTimerFired = node->getPositionX(); }, 0.1f, "merge");
    step(1.0f / 60, 6);
    EXPECT_EQ(xWhenTimerFired, 10);
}

struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> make;
};

// googletest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseEnds : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

// Back easing leaves the 0 to 1 range in between, yet it must meet both ends like the others: x is
// 3 at time zero and 103 after one second, compared exactly.
TEST_P(EaseEnds, MapZeroToStartAndOneExactlyToEnd) {
    node->setPosition(3, 0);
    node->runAction(GetParam().make(MoveTo::create(1, {103, 0})));
    // A zero-length frame applies the action at its start without using up any of its second, so
    // the following step still completes it.
    step(0);
    EXPECT_EQ(node->getPositionX(), 3);
    step(1);
    EXPECT_EQ(node->getPositionX(), 103);
}

// The last argument turns each case name into the test's suffix, so names must be unique and hold
// only characters that googletest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseEnds,
    ::testing::Values(EaseCase{"easeIn", [](ActionInterval* a) { return EaseIn::create(a, 2.5f); }},
                      EaseCase{"easeOut", [](ActionInterval* a) { return EaseOut::create(a, 2.5f); }},
                      EaseCase{"easeInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); }},
                      EaseCase{"backIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
                      EaseCase{"backOut", [](ActionInterval* a) { return EaseBackOut::create(a); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, EaseCurvesHaveTheirShapes) {
    auto* in = EaseIn::create(DelayTime::create(1), 2);
    auto* out = EaseOut::create(DelayTime::create(1), 2);
    auto* inOut = EaseInOut::create(DelayTime::create(1), 2);
    auto* backIn = EaseBackIn::create(DelayTime::create(1));
    auto* backOut = EaseBackOut::create(DelayTime::create(1));
    EXPECT_FLOAT_EQ(in->ease(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(out->ease(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(inOut->ease(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(inOut->ease(0.75f), 0.875f);
    EXPECT_LT(backIn->ease(0.3f), 0.0f);  // pulls back first
    EXPECT_GT(backOut->ease(0.7f), 1.0f); // overshoots before settling
}

TEST_F(ActionTest, BackOutOvershootsTheTargetMidway) {
    // The relative and the absolute moves and the scale all follow the curve past their end.
    struct Case {
        const char* name;
        // Builds a fresh action when the loop reaches the case, so no action is created before it
        // is needed.
        std::function<ActionInterval*()> make;
        std::function<float()> read;
    };
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(1, {100, 0}); }, [&] { return node->getPositionX(); }},
        {"MoveTo", [] { return MoveTo::create(1, {100, 0}); }, [&] { return node->getPositionX(); }},
        {"ScaleTo", [] { return ScaleTo::create(1, 100); }, [&] { return node->getScaleX(); }},
    };
    for (const Case& c : cases) {
        // Both properties go back to zero for each case, so every one of them travels from 0 to
        // 100 and a reading above 100 can only come from the overshoot.
        node->setPosition(0, 0);
        node->setScale(0);
        node->runAction(EaseBackOut::create(c.make()));
        step(0.7f);
        EXPECT_GT(c.read(), 100) << c.name;
        // Together with the 0.7 s before, this makes up the full second, so the action ends here.
        step(0.3f);
        EXPECT_EQ(c.read(), 100) << c.name << " lands exactly on its end";
        node->stopAllActions();
    }
}

// The callbacks record x when they fire, which proves the order as well as the count: the first
// sees 0 before the move has changed anything, the second sees the whole 50.
TEST_F(ActionTest, SequenceRunsPartsInTurnAndInstantsFireOnce) {
    std::vector<std::string> calls;
    node->runAction(Sequence::create({
        CallFunc::create([&] { calls.push_back("start x=" + std::to_string(int(node->getPositionX()))); }),
        MoveBy::create(0.5f, {50, 0}),
        CallFunc::create([&] { calls.push_back("mid x=" + std::to_string(int(node->getPositionX()))); }),
        DelayTime::create(0.25f),
        CallFunc::create([&] { calls.push_back("end"); }),
    }));
    // The parts last 0.75 s in total and ten frames cover 1.25 s, so a callback that fired again
    // after the end would show up. Frames of 0.125 s are exact in binary, so the move ends right
    // on the fourth one.
    step(0.125f, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"start x=0", "mid x=50", "end"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// With no duration at all, each part must still take full effect and in order: Place sets (7, 8),
// then the zero-length move adds (1, 1) to give (8, 9). Swapping the two would leave (7, 8).
TEST_F(ActionTest, SequenceOfZeroDurationPartsCompletesInOneStep) {
    int calls = 0;
    node->runAction(Sequence::create({CallFunc::create([&] { ++calls; }), Place::create({7, 8}),
                                      MoveBy::create(0, {1, 1}), CallFunc::create([&] { ++calls; })}));
    step(1.0f / 60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getPosition(), Vec2(8, 9));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // An empty list still gives an action that can be run, and it has to finish in its first step
    // rather than stay registered.
    node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
    step(1.0f / 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One frame of 0.5 s spans two whole moves and part of the third. They use 0.2 s and add 20, the
// remaining 0.3 s of the one-second move adds 3, so x is 23. Skipped parts must still be completed
// and their callbacks fired in order.
TEST_F(ActionTest, SequenceStepsOverSeveralPartsInOneLargeStep) {
    std::vector<int> order;
    node->runAction(Sequence::create({MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { order.push_back(1); }),
                                      MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { order.push_back(2); }),
                                      MoveBy::create(1, {10, 0})}));
    step(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NEAR(node->getPositionX(), 23, 1e-3f);
}

TEST_F(ActionTest, TwoPartFormsMatchTheListForms) {
    int calls = 0;
    node->runAction(Sequence::create(MoveBy::create(0.1f, {5, 0}), CallFunc::create([&] { ++calls; })));
    node->runAction(Spawn::create(MoveBy::create(0.1f, {0, 5}), CallFunc::create([&] { ++calls; })));
    // The step equals the duration of both composites, so the callback at the tail of the sequence
    // has to fire in the same frame in which its move ends.
    step(0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}

// The duration is the maximum of the parts, here max(1, 0.5, 0) = 1. Parts that finish early must
// hold their result and not fire again while the longest one goes on, hence the second check that
// calls is still 1.
TEST_F(ActionTest, SpawnRunsPartsTogetherForTheLongestDuration) {
    int calls = 0;
    auto* spawn = Spawn::create({MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2),
                                 CallFunc::create([&] { ++calls; })});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
    step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRestartsTheInnerActionEachTime) {
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] { ++calls; })}),
                                   3));
    // Twenty frames cover a full second although three rounds need only 0.3 s, so a fourth round
    // would be noticed in both the counter and x.
    step(0.05f, 20);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 3, 1e-4f);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingUntilStopped) {
    int calls = 0;
    Action* forever = node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    forever->setTag(5);
    // Twenty-one frames make 1.05 s. Ten rounds of 0.1 s are over by then and the eleventh is only
    // half done, so small rounding errors in the summed time cannot change the count.
    step(0.05f, 21);
    EXPECT_EQ(calls, 10);
    // The lookup must return the very object that runAction handed back, and a tag set after the
    // start must count.
    EXPECT_EQ(node->getActionByTag(5), forever);
    node->stopActionByTag(5);
    step(0.05f, 4);
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionTest, RemoveSelfInASequenceDetachesTheNodeAndStopsTheRest) {
    Node* child = Node::create();
    scene->addChild(child);
    int after = 0;
    child->runAction(Sequence::create({FadeOut::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    // A second action on the same child, still far from its end when the child is removed, shows
    // that the clean-up drops all of the child's actions and not just the sequence that triggered
    // it.
    child->runAction(MoveBy::create(1, {1, 0}));
    step(0); // drop the creation reference: the actions are what keeps the child alive
    // The test's own reference lets the child be inspected after its removal. Without it, the
    // scene and the action manager would drop the last ones and the checks below would read a
    // destroyed node.
    child->retain();
    // Two frames finish the 0.1 s fade. The removal and the callback take no time, so the callback
    // would fire in this same frame if the sequence were not stopped.
    step(0.05f, 2);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(after, 0); // the sequence was stopped by the clean-up
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getReferenceCount(), 1u); // the action manager let go
    child->release();
}

TEST_F(ActionTest, RemoveSelfOfTheLastReferenceDestroysTheNodeAfterTheUpdate) {
    Node* child = Node::create();
    scene->addChild(child);
    child->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create()}));
    // The delay ends in the first frame; the other two give leftover uses of the node a chance to
    // show. The test takes no reference, so the child pointer must not be used after this.
    step(0.05f, 3); // under the sanitizers this also proves nothing touches it afterwards
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, RunningActionKeepsItsTargetAlive) {
    Node* child = Node::create();
    child->retain();
    scene->addChild(child);
    child->runAction(MoveBy::create(0.2f, {5, 0}));
    // Passing false removes the child without cleaning up its actions, so the move carries on once
    // the child is added again.
    scene->removeChild(child, false);
    scene->addChild(child);
    step(0); // drain creation reference
    // Taken as a baseline while the move is running, so the check below depends only on the one
    // reference given back when it ends.
    const unsigned int during = child->getReferenceCount();
    step(0.2f);
    EXPECT_EQ(child->getReferenceCount(), during - 1); // the action manager let go
    child->release();
}

// Halfway through the fade the opacity is 200 - 0.5 * 100 = 150. Hide takes no time and therefore
// acts in the frame in which the fade ends. The rotation runs alongside for a full second, so it
// has reached 45 degrees by then.
TEST_F(ActionTest, FadesAndVisibilityAndRotation) {
    node->setOpacity(200);
    node->runAction(Sequence::create({FadeTo::create(0.5f, 100), Hide::create()}));
    node->runAction(RotateBy::create(1, 90));
    step(0.25f);
    EXPECT_EQ(node->getOpacity(), 150);
    step(0.25f);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_FALSE(node->isVisible());
    EXPECT_NEAR(node->getRotation(), 45, 1e-3f);
    node->runAction(Sequence::create({Show::create(), FadeIn::create(0.5f)}));
    step(0.5f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, ReverseAndCloneGiveIndependentActions) {
    node->runAction(Sequence::create({MoveBy::create(0.1f, {10, 5}), MoveBy::create(0.1f, {10, 5})->reverse()}));
    auto* scale = ScaleBy::create(0.1f, 2);
    // The factors multiply to 2 * 1/2 * 2 = 2. Each part is a separate object, because a single
    // action could not hold the progress of three places in the sequence.
    node->runAction(Sequence::create({scale, scale->clone()->reverse(), scale->clone()}));
    step(0.1f, 4);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4f);
    EXPECT_NEAR(node->getScale(), 2, 1e-5f);
    // An absolute move does not know where it will start, so it has no reverse and returns null.
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
}

// The callback empties the node's action list while that list is being stepped. Neither the rest
// of the sequence nor the second move may act afterwards; two frames of 0.5 s would otherwise
// complete both and leave x at 10.
TEST_F(ActionTest, StopAllActionsFromACallbackInsideAnActionIsSafe) {
    node->runAction(Sequence::create({CallFunc::create([&] { node->stopAllActions(); }), MoveBy::create(1, {9, 0})}));
    node->runAction(MoveBy::create(1, {1, 0}));
    step(0.5f, 2);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A layer above adds its own action: a vertical hop that composes with other moves.
class Hop : public ActionInterval {
public:
    // The new action is autoreleased, so a caller who wants it beyond the next drain of the pool
    // must retain it or hand it to something that does.
    static Hop* create(float duration, float height) {
        auto* h = new Hop();
        h->initWithDuration(duration);
        h->_height = height;
        h->autorelease();
        return h;
    }
    Hop* clone() const override { return create(_duration, _height); }
    // The hop is symmetric in time, since t * (1 - t) is the same for t and 1 - t, and it ends
    // where it began. Its reverse is therefore an equal hop.
    Hop* reverse() const override { return clone(); }
    // The base call sets the target that update writes to. Resetting the last offset matters when
    // the action is started again after being stopped midway: otherwise the first update would
    // subtract height that belongs to the earlier run.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        _lastOffset = 0;
    }
    // Adds only the change since the previous update to the current y, which is what lets it
    // combine with other moves. The parabola peaks at t = 0.5 with exactly the height, 4 * 40 *
    // 0.5 * 0.5 = 40, and is zero at both ends.
    void update(float t) override {
        const float offset = 4 * _height * t * (1 - t);
        _target->setPositionY(_target->getPositionY() + offset - _lastOffset);
        _lastOffset = offset;
    }

private:
    float _height = 0;
    // The part of the hop already contained in the target's y.
    float _lastOffset = 0;
};

TEST_F(ActionTest, DerivedActionsComposeWithEngineMoves) {
    node->runAction(Hop::create(1, 40));
    node->runAction(MoveBy::create(1, {100, 10}));
    // Halfway, the hop is at its peak of 40 and the move has added 5, giving 45. At the end the
    // hop has taken everything back and only the move's 10 remain.
    step(0.5f);
    EXPECT_NEAR(node->getPositionY(), 45, 1e-3f);
    step(0.5f);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
}

} // namespace

namespace {

TEST_F(ActionTest, RunningAnActionTwiceAtOnceIsRefusedButAFinishedOneRunsAgain) {
    nbtest::LogCapture log;
    MoveBy* move = MoveBy::create(0.1f, {10, 0});
    move->retain(); // kept across runs
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(move);
    // An action holds the state of one run, so the second start is refused with a log line. It
    // must leave the other node without an action and the first run undisturbed.
    other->runAction(move);
    EXPECT_TRUE(log.contains("already running"));
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    step(0.1f);
    EXPECT_EQ(node->getPositionX(), 10);
    // The run on the first node has ended, so the same object may start again on a new target and
    // count from zero.
    other->runAction(move);
    step(0.1f);
    EXPECT_EQ(other->getPositionX(), 10);
    EXPECT_EQ(node->getPositionX(), 10);
    move->release();
}

TEST_F(ActionTest, PausedTargetKeepsItsActionsWhereTheyWere) {
    node->runAction(MoveBy::create(1, {100, 0}));
    step(0.25f);
    node->pause();
    // Two seconds pass while paused, more than the whole move lasts. Nothing may be caught up on
    // resuming: x stays at 25 and the next 0.25 s brings it to 50.
    step(0.5f, 4);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    node->resume();
    step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
}

} // namespace

namespace {

// Easing and endless repetition both drive one inner action: it starts with the wrapper's
// target, stops with it, is held for the wrapper's life, and a missing one is refused.
struct WrapperCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    const char* refusal; // names the wrapper in its one log line
};

const WrapperCase kWrappers[] = {
    {"easeIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }, "ease"},
    {"easeInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, "ease"},
    {"backOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, "ease"},
    {"repeatForever", [](ActionInterval* a) { return RepeatForever::create(a); }, "RepeatForever"},
};

TEST_F(ActionTest, WrappersStartAndStopTheirInnerActionWithThemselves) {
    for (const WrapperCase& c : kWrappers) {
        MoveBy* inner = MoveBy::create(1, {10, 0});
        inner->retain();
        // Drains the creation reference so that the test's own is the only one left; the exact
        // counts below rely on that.
        AutoreleasePool::getInstance()->drain();
        ASSERT_EQ(inner->getReferenceCount(), 1u) << c.name;
        ActionInterval* wrapper = c.wrap(inner);
        ASSERT_NE(wrapper, nullptr) << c.name;
        EXPECT_EQ(inner->getReferenceCount(), 2u) << c.name << ": the wrapper holds its inner action";

        wrapper->retain(); // looked at after it stops
        node->runAction(wrapper);
        EXPECT_EQ(inner->getTarget(), node) << c.name;
        step(0.25f);
        node->stopAllActions();
        EXPECT_EQ(wrapper->getTarget(), nullptr) << c.name;
        EXPECT_EQ(inner->getTarget(), nullptr) << c.name << ": stopping the wrapper stops the inner action";
        // The wrapper's creation reference still sits in the pool, so the count drops to the
        // test's single one only after this drain. The release that follows then destroys the
        // wrapper.
        AutoreleasePool::getInstance()->drain();
        ASSERT_EQ(wrapper->getReferenceCount(), 1u) << c.name;
        wrapper->release();
        EXPECT_EQ(inner->getReferenceCount(), 1u) << c.name << ": the wrapper's end releases its inner action";

        // Stopped, the inner action is free to run on its own again.
        Node* other = Node::create();
        scene->addChild(other);
        other->runAction(inner);
        EXPECT_EQ(inner->getTarget(), other) << c.name;
        other->stopAllActions();
        inner->release();
    }
}

TEST_F(ActionTest, WrappersRefuseAMissingInnerActionWithOneLine) {
    for (const WrapperCase& c : kWrappers) {
        nbtest::LogCapture log;
        EXPECT_EQ(c.wrap(nullptr), nullptr) << c.name;
        // Must stop the test on failure, because the next line reads the first log entry in its
        // message.
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_TRUE(log.contains(std::string(c.refusal) + ": null action")) << c.name << ": " << log.lines()[0];
    }
}

} // namespace

namespace {

// The manager reuses the record of a target whose actions are all gone: a later target
// starts from its own pause state with no actions of the old one, and references balance.
TEST_F(ActionTest, AReusedTargetRecordStartsAfresh) {
    // A manager of its own, apart from the director's, so that time passes for these actions only
    // through the update calls here.
    ActionManager manager;
    Node* a = Node::create();
    Node* b = Node::create();
    a->retain();
    b->retain();
    step(0); // drain creation references
    const unsigned int aRefs = a->getReferenceCount(), bRefs = b->getReferenceCount();

    manager.addAction(MoveBy::create(1, {10, 0}), a, true);
    manager.addAction(MoveBy::create(1, {0, 10}), a, true);
    EXPECT_TRUE(manager.isTargetPaused(a));
    // Two actions were added for this target, yet its count must return exactly to the baseline.
    manager.removeAllActionsFromTarget(a);
    EXPECT_EQ(a->getReferenceCount(), aRefs);

    // Added unpaused right after a paused target was dropped: a pause flag left over from the old
    // one would keep this move from advancing.
    manager.addAction(MoveBy::create(1, {100, 0}), b, false);
    EXPECT_FALSE(manager.isTargetPaused(b));
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(b), 1u);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a), 0u);
    EXPECT_EQ(manager.getNumberOfRunningActions(), 1u);
    manager.update(0.5f);
    EXPECT_NEAR(b->getPositionX(), 50, 1e-3f);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(a->getPositionY(), 0);

    // Dropped during an update (the action ends), then a new one for the same target.
    manager.update(0.5f);
    EXPECT_EQ(b->getReferenceCount(), bRefs);
    manager.addAction(MoveBy::create(1, {0, 40}), b, true);
    EXPECT_TRUE(manager.isTargetPaused(b));
    // While the target is paused the update must not move it or use up the action's time, so half
    // a second after the resume y is 0.5 * 40 = 20.
    manager.update(0.5f);
    EXPECT_EQ(b->getPositionY(), 0);
    manager.resumeTarget(b);
    manager.update(0.5f);
    EXPECT_NEAR(b->getPositionY(), 20, 1e-3f);
    manager.removeAllActions();
    EXPECT_EQ(b->getReferenceCount(), bRefs);
    a->release();
    b->release();
}

// A target whose last action ends in an update and that is given a new one in the same
// update (from a callback) keeps the new one, which first steps in the next update.
TEST_F(ActionTest, ATargetDroppedAndRestartedInOneUpdateKeepsTheNewAction) {
    node->runAction(Sequence::create({MoveBy::create(0.1f, {1, 0}), CallFunc::create([this] {
                                          node->runAction(MoveBy::create(1, {0, 100}));
                                      })}));
    // The move ends and the callback adds the new action within this one frame. y is still 0
    // afterwards, and the next 0.5 s gives exactly half of the 100.
    step(0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getPositionY(), 0);
    step(0.5f);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3f);
}

} // namespace
