// Scene-graph nodes: stage events, children order, transforms, drawing, clean-up.
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/Layer.h"
#include "engine/core/LayerColor.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/Touch.h"
#include "tests/support/EngineFixture.h"

#include <ostream>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Scene-graph behaviour is checked against a live director: the fixture runs an empty scene, and
// tests attach nodes to it, step time by hand and look at the result. Probe nodes log into this
// shared list, so the order of events across a tree can be compared as one sequence; it outlives a
// test, hence the clearing in SetUp. Created nodes are autoreleased, so one held by neither a
// parent nor a retain lasts until the next frame step drains the pool.
std::vector<std::string> gCalls;

// Records its stage events and draws into gCalls.
class Probe : public Node {
public:
    static Probe* create(const std::string& name) {
        auto* p = new Probe();
        p->setName(name);
        // Hands the creation reference to the pool, so the caller owns nothing and need not
        // release the result.
        p->autorelease();
        return p;
    }
    void onEnter() override {
        // Logged before the base call, because Node::onEnter goes on to enter the children and
        // resume this node; logging afterwards would turn the recorded order round.
        gCalls.push_back(getName() + ".enter");
        Node::onEnter();
    }
    void onExit() override {
        gCalls.push_back(getName() + ".exit");
        Node::onExit();
    }
    void pause() override {
        gCalls.push_back(getName() + ".pause");
        Node::pause();
    }
    void resume() override {
        gCalls.push_back(getName() + ".resume");
        Node::resume();
    }
    void draw(Renderer&, const AffineTransform&, uint8_t alpha) override {
        // Nothing is sent to the renderer, so a Probe shows up in gCalls but not among a
        // RecordingRenderer's calls.
        gCalls.push_back(getName() + ".draw");
        lastAlpha = alpha;
    }
    // Stays 0 until the first draw, so a non-zero value also proves that the node was drawn.
    uint8_t lastAlpha = 0;
};

class NodeTest : public nbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gCalls.clear();
        scene = Scene::create();
        // Puts the scene on stage at once, so nodes added to it later enter within addChild, with
        // no frame step between.
        director()->runWithScene(scene);
    }
    Scene* scene = nullptr;
};

// Gives the children in their stored order without sorting, so callers run sortAllChildren first.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

// Entering is depth first, and a node resumes after its whole subtree has done so. Leaving also
// goes from the top down, but there a node is paused before its children are told to exit.
TEST_F(NodeTest, EnterResumesAfterChildrenAndExitPausesBeforeThem) {
    Probe* parent = Probe::create("p");
    parent->addChild(Probe::create("a"));
    parent->getChildren()[0]->addChild(Probe::create("a1"));
    parent->addChild(Probe::create("b"));
    gCalls.clear();

    scene->addChild(parent);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.enter", "a.enter", "a1.enter", "a1.resume", "a.resume", "b.enter",
                                                "b.resume", "p.resume"}));
    EXPECT_TRUE(parent->isRunning());

    gCalls.clear();
    scene->removeChild(parent);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.exit", "p.pause", "a.exit", "a.pause", "a1.exit", "a1.pause",
                                                "b.exit", "b.pause"}));
    // The node can still be read after its removal because no frame has been stepped, so the pool
    // still holds its creation reference.
    EXPECT_FALSE(parent->isRunning());
}

// Linking nodes under a parent that is off stage sends no events; they come when an ancestor joins
// the running scene.
TEST_F(NodeTest, AddingToANodeOffStageEntersNothing) {
    Probe* parent = Probe::create("p");
    parent->addChild(Probe::create("a"));
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(parent->getChildren()[0]->isRunning());
}

TEST_F(NodeTest, EqualZKeepsInsertionOrderAndReorderMovesToEnd) {
    Node* root = Node::create();
    const std::vector<std::pair<std::string, int>> adds = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}};
    for (const auto& [name, z] : adds) {
        Node* n = Node::create();
        n->setName(name);
        root->addChild(n, z);
    }
    // The sort goes by z and keeps equal values in order of arrival: b and e at -1, a and c at 0,
    // then d at 2.
    root->sortAllChildren();
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    root->reorderChild(root->getChildByName("a"), 0); // same z: now after c
    // A reordered child counts as newly arrived, so d lands behind b and e, which already had -1.
    root->reorderChild(root->getChildByName("d"), -1);
    root->sortAllChildren();
    EXPECT_EQ(names(root), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
}

TEST_F(NodeTest, VisitDrawsNegativeZThenSelfThenRestAndSkipsInvisibleSubtrees) {
    Probe* root = Probe::create("root");
    Probe* front = Probe::create("front");
    Probe* back = Probe::create("back");
    Probe* hidden = Probe::create("hidden");
    hidden->addChild(Probe::create("hiddenChild"));
    // With z 0 this node would draw between root and front. Hiding it also silences its child,
    // which is itself visible.
    hidden->setVisible(false);
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(hidden, 0);
    gCalls.clear();
    nbtest::RecordingRenderer r;
    // The tree is not attached to the scene: drawing depends on visibility, not on being on stage.
    root->visit(r);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"back.draw", "root.draw", "front.draw"}));
}

TEST_F(NodeTest, GetChildByTagAndTagFromAdd) {
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child, 3, 42);
    EXPECT_EQ(root->getChildByTag(42), child);
    EXPECT_EQ(child->getLocalZOrder(), 3);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
}

// A refused add is logged and leaves both parents as they were; the child has to be removed from
// its first parent before it can move.
TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    nbtest::LogCapture log;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("already has a parent"));
}

struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    // The test maps this point to `expected` and back again, so the two must be exact counterparts
    // and the scales must not be zero.
    Vec2 local;       // a point in node space
    Vec2 expected;    // where it lands in the parent
    Rect box;         // bounding box in the parent
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure in place of the raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

// TEST_P needs the parameter interface; deriving from NodeTest as well keeps its running scene and
// set-up.
class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

// For scaledAboutAnchor the anchor lies at (50, 25) in the node and scales to (100, 75); taking
// that from position (100, 100) puts the node's origin at (0, 25). With the anchor ignored, the
// position places the corner itself, so (0, 0) lands on (100, 100) and not (50, 75).
TEST_P(NodeTransformTest, MapsPointsAndBoxes) {
    const TransformCase& c = GetParam();
    Node* n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    expectNear(n->getNodeToParentTransform().apply(c.local), c.expected);
    // The box encloses the transformed corners. A 90 degree turn takes (100, 0) to (0, -100) and
    // (0, 50) to (50, 0), giving origin (0, -100) and size 50 x 100.
    const Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3f);
    EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3f);
    EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3f);
    EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3f);
    // And back again.
    expectNear(n->getParentToNodeTransform().apply(c.expected), c.local);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransformTest,
    ::testing::Values(
        TransformCase{"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {1, 2}, {11, 22}, {10, 20, 100, 50}},
        TransformCase{"centreAnchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {50, 75},
                      {50, 75, 100, 50}},
        TransformCase{"scaledAboutAnchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {0, 0}, {0, 25},
                      {0, 25, 200, 150}},
        // Clockwise: the local +x axis points down the screen after 90 degrees.
        TransformCase{"rotatedClockwise", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, false, {10, 0}, {0, -10},
                      {0, -100, 50, 100}},
        TransformCase{"ignoreAnchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, true, {0, 0}, {100, 100},
                      {100, 100, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, WorldConversionComposesParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 5);
    child->setRotation(180);
    parent->addChild(child);
    // The half turn takes (1, 0) to (-1, 0), the child's position moves it to (9, 5), and the
    // parent's scale and position bring it to (118, 210), the point used for the way back.
    expectNear(child->convertToWorldSpace({1, 0}), {100 + 2 * (10 - 1), 200 + 2 * 5});
    expectNear(child->convertToNodeSpace({118, 210}), {1, 0});
    Touch* touch = Touch::create(1, {118, 210});
    expectNear(child->convertTouchToNodeSpace(touch), {1, 0});
}

TEST_F(NodeTest, SkewShearsAlongTheAxes) {
    Node* n = Node::create();
    n->setSkewX(45);
    // A skew of 45 degrees shifts x by y times tan 45, so a point 10 up moves 10 sideways.
    expectNear(n->getNodeToParentTransform().apply({0, 10}), {10, 10});
    // Cleared so that the next check measures the y skew alone.
    n->setSkewX(0);
    n->setSkewY(45);
    expectNear(n->getNodeToParentTransform().apply({10, 0}), {10, 10});
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenEnabled) {
    Probe* parent = Probe::create("p");
    Probe* child = Probe::create("c");
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(255);
    nbtest::RecordingRenderer r;
    parent->visit(r);
    EXPECT_EQ(parent->lastAlpha, 128);
    EXPECT_EQ(child->lastAlpha, 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    // The flag is set on the parent and governs what its children inherit: the child's 255 becomes
    // 255 * 128 / 255 = 128.
    parent->setCascadeOpacityEnabled(true);
    // A second visit is needed because lastAlpha changes only inside draw.
    parent->visit(r);
    EXPECT_EQ(child->lastAlpha, 128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, LayerColorDrawsItsColourTimesOpacity) {
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 50, 40);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(5, 6);
    // Replaces the alpha of 200 given at creation. The root's 128 then scales it in integer
    // arithmetic: 100 * 128 / 255 = 50.
    layer->setOpacity(100);
    nbtest::RecordingRenderer r;
    Node* root = Node::create();
    root->setOpacity(128);
    root->setCascadeOpacityEnabled(true);
    root->addChild(layer);
    root->visit(r);
    // An assertion that ends the test, since the lines below index the first call. The plain root
    // node draws nothing itself, which leaves one call.
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_TRUE(r.calls[0].solid);
    EXPECT_EQ(r.calls[0].size, Size(50, 40));
    EXPECT_EQ(r.calls[0].color, Color4B(10, 20, 30, 100 * 128 / 255));
    expectNear(r.calls[0].world.apply({0, 0}), {5, 6});
}

TEST_F(NodeTest, LayersAreWindowSizedAndPlacedByTheirCorner) {
    // Set before any layer is created, because the default size is taken from the design
    // resolution.
    director()->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(320, 480));
    layer->setPosition(10, 10);
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 10, 320, 480));
    EXPECT_EQ(LayerColor::create(Color4B(0, 0, 0, 255))->getContentSize(), Size(320, 480));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(320, 480));
}

TEST_F(NodeTest, TimersAndActionsWaitUntilTheNodeEntersTheStage) {
    Node* n = Node::create();
    // The step below drains the pool while the node has no parent, so without this reference it
    // would be destroyed there.
    n->retain();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, "tick");
    n->runAction(MoveBy::create(1, {100, 0}));
    step(0.5f);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    scene->addChild(n);
    // Just the half second on stage counts: the one-second move reaches 50. Had the earlier step
    // counted as well, it would have reached 100.
    step(0.5f);
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3f);
    n->release();
}

TEST_F(NodeTest, PauseStopsOnlyThisNodesTimersActionsAndListeners) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int parentRuns = 0, childRuns = 0;
    // Both nodes use the key "t" without a clash, since timer keys belong to their node.
    parent->schedule([&](float) { ++parentRuns; }, "t");
    child->schedule([&](float) { ++childRuns; }, "t");
    parent->runAction(MoveBy::create(1, {10, 0}));
    // Pausing does not reach down the tree, so the child's timer still runs in the next step.
    parent->pause();
    step(0.5f);
    EXPECT_EQ(parentRuns, 0);
    EXPECT_EQ(childRuns, 1);
    EXPECT_EQ(parent->getPositionX(), 0);
    parent->resume();
    step(0.5f);
    EXPECT_EQ(parentRuns, 1);
    // The move carries on from where it stopped: 0.5 of its one second gives 5 of the 10 units.
    EXPECT_NEAR(parent->getPositionX(), 5, 1e-3f);
}

TEST_F(NodeTest, RemoveWithCleanupStopsTheSubtreesActionsAndTimers) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // Keeps the parent, and through it the child, alive so both can be queried after the scene has
    // let go.
    parent->retain();
    child->schedule([](float) {}, "t");
    child->runAction(MoveBy::create(1, {10, 0}));
    parent->runAction(MoveBy::create(1, {10, 0}));
    // Passing true extends the clean-up to the whole subtree, so the child's timer and action go
    // as well as the parent's action.
    scene->removeChild(parent, true);
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    parent->release();
}

TEST_F(NodeTest, RemoveWithoutCleanupKeepsThemForReAdding) {
    Node* n = Node::create();
    scene->addChild(n);
    n->retain();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, "t");
    // Passing false leaves the timer registered but paused, so adding the node again resumes it
    // without another schedule call.
    scene->removeChild(n, false);
    step(0.1f);
    EXPECT_EQ(runs, 0); // off the stage: paused
    EXPECT_TRUE(n->isScheduled("t"));
    scene->addChild(n);
    step(0.1f);
    EXPECT_EQ(runs, 1);
    n->release();
}

TEST_F(NodeTest, DestroyingANodeRemovesItsListenersAndTimers) {
    Node* n = Node::create();
    n->retain();
    auto* listener = EventListenerTouchOneByOne::create();
    // The listener must outlive the node for its state to be read after the node is gone.
    listener->retain();
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, n);
    n->schedule([](float) {}, "t");
    // Counted with the node's own timer included, and compared as a difference so that other
    // timers in the scheduler do not matter.
    const std::size_t timers = director()->getScheduler()->getTimerCount();
    director()->stepFrame(0); // drains the creation reference
    // With the pool's reference drained, this drops the last one and destroys the node. Without
    // the drain it would survive and the checks below would fail.
    n->release();
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getSceneGraphNode(), nullptr);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), timers - 1);
    listener->release();
}

TEST_F(NodeTest, MutatorsMarkTheSceneDirty) {
    Node* n = Node::create();
    // The changes run in order on one node: removeAllChildren relies on the addChild before it to
    // have something to remove.
    const std::vector<std::function<void()>> changes = {
        [&] { n->setPosition(1, 2); },       [&] { n->setScale(2); },
        [&] { n->setRotation(10); },         [&] { n->setOpacity(3); },
        [&] { n->setVisible(false); },       [&] { n->setColor(Color3B(1, 2, 3)); },
        [&] { n->setContentSize({4, 5}); }, [&] { n->addChild(Node::create()); },
        [&] { n->removeAllChildren(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // The flag is shared by all nodes, so it is reset before each change; otherwise an earlier
        // change could hide one that fails to mark the scene.
        Node::clearSceneDirty();
        changes[i]();
        EXPECT_TRUE(Node::isSceneDirty()) << "change " << i;
    }
}

} // namespace

namespace {

// Counts calls of each add form, as the UI's entity does its bookkeeping per add.
class CountingParent : public eng::Node {
public:
    static CountingParent* create() {
        auto* p = new CountingParent();
        p->autorelease();
        return p;
    }
    // Each form forwards to the same form of the base. If a base form called another one
    // virtually, it would come back into an override here and one add would be counted twice.
    void addChild(eng::Node* child) override {
        ++adds;
        Node::addChild(child);
    }
    void addChild(eng::Node* child, int z) override {
        ++adds;
        Node::addChild(child, z);
    }
    void addChild(eng::Node* child, int z, int tag) override {
        ++adds;
        Node::addChild(child, z, tag);
    }
    int adds = 0;
};

TEST_F(NodeTest, EachAddFormReachesAnOverrideExactlyOnce) {
    CountingParent* p = CountingParent::create();
    p->addChild(eng::Node::create());
    p->addChild(eng::Node::create(), 1);
    p->addChild(eng::Node::create(), 1, 9);
    EXPECT_EQ(p->adds, 3);
    EXPECT_EQ(p->getChildrenCount(), 3u);
}

} // namespace

namespace {

// Removes itself from its parent when it leaves the stage.
class SelfRemover : public eng::Node {
public:
    static SelfRemover* create() {
        auto* n = new SelfRemover();
        n->autorelease();
        return n;
    }
    void onExit() override {
        Node::onExit();
        // Called while the parent may already be in the middle of removing this node, so the
        // parent's removal is entered a second time for the same child.
        removeFromParent();
    }
};

TEST_F(NodeTest, ChildThatRemovesItselfWhileLeavingIsRemovedOnce) {
    eng::Node* parent = eng::Node::create();
    scene->addChild(parent);
    parent->addChild(SelfRemover::create());
    parent->addChild(eng::Node::create());
    // Without the drain, the pool's reference would keep a child alive and mask a release too
    // many.
    step(0); // only the tree holds the children now
    parent->removeChild(parent->getChildren()[0]);
    // The nested removal must take out the one child: a drop to 0 would mean its sibling had gone
    // too.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ReplacingWithASceneFromDeeperInTheStackIsRefused) {
    nbtest::LogCapture log;
    eng::Scene* other = eng::Scene::create();
    director()->pushScene(other);
    // The stack is `scene`, then `other`. Replacing the top with `scene` would put it there twice,
    // so the call is logged and both count and running scene stay as they were.
    director()->replaceScene(scene); // scene is below `other`
    EXPECT_EQ(director()->getSceneCount(), 2u);
    EXPECT_EQ(director()->getRunningScene(), other);
    EXPECT_TRUE(log.contains("already on the stack"));
}

} // namespace
