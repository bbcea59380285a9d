// Director: scene stack, frame order, animation switch, design metrics, reset.
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "tests/support/EngineFixture.h"

#include <ostream>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Steps the shared Director one frame at a time and checks what each frame did to scenes, timers,
// queued functions, drawing and the autorelease pool. Ordering tests collect events in one list,
// the scene log or the scripted platform's trace, and compare it whole, so an extra, missing or
// swapped event fails. Objects come from create() autoreleased, so a scene must reach runWithScene
// or another stack call before the next step drains the pool. The parameterised part checks design
// metrics, and the last test checks that reset undoes what the others set up.
class DirectorTest : public nbtest::EngineTest {
protected:
    std::vector<std::string> log; // outlives the scenes that write to it (reset in TearDown)
};

// A scene that records its stage events into a shared log.
class StageScene : public Scene {
public:
    static StageScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* s = new StageScene();
        s->init();
        s->setName(name);
        s->_log = log;
        // The caller gets no reference of its own: once the pool drains, the scene lives only if
        // something such as the Director has retained it.
        s->autorelease();
        return s;
    }
    void onEnter() override {
        // Logged before the base call, so the entry precedes whatever the base class triggers.
        _log->push_back(getName() + ".enter");
        Scene::onEnter();
    }
    void onExit() override {
        _log->push_back(getName() + ".exit");
        Scene::onExit();
    }

private:
    std::vector<std::string>* _log = nullptr;
};

// No step is run here, so the scene changes must take effect inside the calls themselves. Pushing
// b exits a first, and popping c makes a enter a second time.
TEST_F(DirectorTest, SceneStackEntersAndExitsScenes) {
    StageScene* a = StageScene::create("a", &log);
    StageScene* b = StageScene::create("b", &log);
    StageScene* c = StageScene::create("c", &log);
    director()->runWithScene(a);
    director()->pushScene(b);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    director()->replaceScene(c);
    // Replacing swaps the top of the stack, b for c, and leaves a below it, so the count stays 2.
    EXPECT_EQ(director()->getSceneCount(), 2u);
    director()->popScene();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.exit", "b.enter", "b.exit", "c.enter", "c.exit",
                                             "a.enter"}));
}

TEST_F(DirectorTest, ReplacedSceneLivesUntilTheEndOfTheFrame) {
    StageScene* a = StageScene::create("a", &log);
    director()->runWithScene(a);
    step(0); // only the Director holds a now
    bool sawAlive = false;
    // The switch happens inside a timer owned by the scene being replaced, so freeing that scene
    // at once would pull it out from under its own running callback.
    a->scheduleOnce(
        [&](float) {
            director()->replaceScene(StageScene::create("b", &log));
            sawAlive = a->getName() == "a"; // still safe to touch
        },
        0, "switch");
    step(0.1f);
    EXPECT_TRUE(sawAlive);
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
}

TEST_F(DirectorTest, FrameRunsInputQueueTimersDrawAndReleaseInOrder) {
    nbtest::ScriptedPlatform platform;
    director()->setPlatform(&platform);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(1, 2, 3, 255), 10, 10));
    director()->runWithScene(scene);
    std::vector<std::string>& trace = platform.trace;
    // Queued from inside the poll, the function must still run in the same frame, which shows that
    // the queue is drained after input.
    platform.onPoll = [&] { director()->runOnEngineThread([&] { trace.push_back("queue"); }); };
    scene->schedule([&](float) { trace.push_back("timer"); }, "t");
    // The pool holds the last reference, so the destructor marks the moment the pool is drained.
    struct Spy : Ref {
        std::vector<std::string>* t;
        ~Spy() override { t->push_back("release"); }
    };
    auto* spy = new Spy();
    spy->t = &trace;
    spy->autorelease();
    step(1.0f / 60);
    EXPECT_EQ(trace, (std::vector<std::string>{"poll", "queue", "timer", "begin", "present", "release"}));
    // The scene holds a single coloured layer, which gives one draw call.
    EXPECT_EQ(platform.renderer.calls.size(), 1u);
    EXPECT_TRUE(director()->didDrawLastFrame());
}

TEST_F(DirectorTest, UnchangedSceneIsNotDrawnAgain) {
    nbtest::ScriptedPlatform platform;
    director()->setPlatform(&platform);
    Scene* scene = Scene::create();
    Node* box = LayerColor::create(Color4B(1, 2, 3, 255), 10, 10);
    scene->addChild(box);
    director()->runWithScene(scene);
    step(0.1f);
    EXPECT_TRUE(director()->didDrawLastFrame());
    step(0.1f);
    EXPECT_FALSE(director()->didDrawLastFrame());
    box->setPosition(1, 1);
    step(0.1f);
    EXPECT_TRUE(director()->didDrawLastFrame());
    platform.withRenderer = false;
    // The box moves again so that the missing renderer, not an unchanged scene, is what prevents
    // the draw.
    box->setPosition(2, 2);
    step(0.1f);
    EXPECT_FALSE(director()->didDrawLastFrame());
}

TEST_F(DirectorTest, StoppedAnimationRunsNoTimersButStillDrainsQueueAndPool) {
    nbtest::ScriptedPlatform platform;
    director()->setPlatform(&platform);
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    int timers = 0, queued = 0;
    scene->schedule([&](float) { ++timers; }, "t");
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    director()->runOnEngineThread([&] { ++queued; });
    // The result is dropped on purpose: the pool alone holds the node, so a count of 0 after the
    // step proves the drain.
    Node::create();
    step(0.1f);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(AutoreleasePool::getInstance()->getObjectCount(), 0u);
    EXPECT_EQ(platform.trace, (std::vector<std::string>{"poll"}));
    director()->startAnimation();
    step(0.1f);
    // One run, not two: the frame stepped while stopped is not made up for later.
    EXPECT_EQ(timers, 1);
}

TEST_F(DirectorTest, BadFrameTimesCountAsZero) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    int runs = 0;
    scene->schedule([&](float) { ++runs; }, "t", 0.1f);
    // Infinity would fire the timer at once if it counted. A counted -1 would leave the timer at
    // -0.9 after the good step, and NaN would spoil its elapsed time, so the single run below
    // rules out both.
    for (float bad : {std::nanf(""), -1.0f, std::numeric_limits<float>::infinity()}) step(bad);
    EXPECT_EQ(runs, 0);
    step(0.1f);
    EXPECT_EQ(runs, 1);
}

// Each frame runs the functions that were queued when draining began. A function that queues
// itself again therefore cannot keep a frame from ending.
TEST_F(DirectorTest, QueuedFunctionThatQueuesMoreWaitsAFrame) {
    int second = 0;
    director()->runOnEngineThread([&] { director()->runOnEngineThread([&] { ++second; }); });
    step(0);
    EXPECT_EQ(second, 0);
    step(0);
    EXPECT_EQ(second, 1);
}

struct DesignCase {
    const char* name;
    Size frame, design;
    float scale;
    Size visible;
    Vec2 origin;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter, because DirectorTest already brings in the test base
// class.
class DirectorDesign : public DirectorTest, public ::testing::WithParamInterface<DesignCase> {};

// The scale is the larger of the two frame/design ratios, the visible size is frame/scale, and the
// origin is half of what is cut. For tallerFrame the ratios are 2 and 2.3667, so the visible width
// is 640/2.3667 = 270.423 and the origin x is (320 - 270.423)/2 = 24.789.
TEST_P(DirectorDesign, NoBorderCoversTheFrame) {
    const DesignCase& c = GetParam();
    director()->setFrameSize(c.frame);
    director()->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NoBorder);
    EXPECT_EQ(director()->getWinSize(), c.design);
    EXPECT_FLOAT_EQ(director()->getDesignScale(), c.scale);
    // The expected values are rounded to three decimals, hence the tolerance.
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 1e-3f);
    EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 1e-3f);
}

// In widerFrame the width wins with 1000/320 = 3.125, so 960/3.125 = 307.2 of the height shows and
// (480 - 307.2)/2 = 86.4 is cut at the bottom. The case names become part of the test names, so
// they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectorDesign,
    ::testing::Values(DesignCase{"sameShape", {640, 960}, {320, 480}, 2, {320, 480}, {0, 0}},
                      // The larger factor wins; the other axis overflows and is cut.
                      DesignCase{"tallerFrame", {640, 1136}, {320, 480}, 1136.0f / 480, {270.423f, 480}, {24.789f, 0}},
                      DesignCase{"widerFrame", {1000, 960}, {320, 480}, 3.125f, {320, 307.2f}, {0, 86.4f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, WithoutADesignSizeTheWindowIsTheFrameInPoints) {
    director()->setFrameSize({720, 1280});
    director()->setContentScaleFactor(2);
    // Pixels divided by the content scale: 720/2 = 360 and 1280/2 = 640.
    EXPECT_EQ(director()->getWinSize(), Size(360, 640));
    EXPECT_EQ(director()->getWinSizeInPixels(), Size(720, 1280));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
}

TEST_F(DirectorTest, BadMetricsAreRefusedAndLogged) {
    // This local hides the fixture's log of the same name.
    nbtest::LogCapture log;
    director()->setDesignResolutionSize(0, 480, ResolutionPolicy::NoBorder);
    director()->setContentScaleFactor(-1);
    director()->setAnimationInterval(0);
    EXPECT_EQ(director()->getDesignResolutionSize(), Size());
    EXPECT_EQ(director()->getContentScaleFactor(), 1);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(DirectorTest, ResetLeavesAFreshDirector) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    auto* l = EventListenerTouchOneByOne::create();
    // A fixed-priority listener is tied to no node, so dropping the scene would not remove it;
    // reset has to clear the dispatcher as well.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, -1);
    scene->schedule([](float) {}, "t");
    director()->setContentScaleFactor(4);
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 1u); // the action manager only
    EXPECT_EQ(director()->getContentScaleFactor(), 1);
    EXPECT_EQ(AutoreleasePool::getInstance()->getObjectCount(), 0u);
    EXPECT_TRUE(director()->isEngineThread());
}

} // namespace
