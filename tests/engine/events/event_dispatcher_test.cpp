// Event dispatch: order, claiming and swallowing, paused and off-stage nodes, keys.
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/Scene.h"
#include "engine/events/Touch.h"
#include "tests/support/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Each test registers listeners on the running scene's nodes or at fixed priorities, feeds made-up
// touches and keys straight into the director's dispatcher, and checks which handlers ran and in
// what order. The handlers append short strings to the shared `log`, which starts empty because
// gtest builds a new fixture object for each test; a test with several stages clears it in between
// or compares the whole history. Dispatching is synchronous, so the log can be read as soon as a
// dispatch call returns.
class EventTest : public nbtest::EngineTest {
protected:
    // The scene has to be the running one before a test dispatches, because listeners on nodes
    // that are not on stage get nothing. The tests dispatch right after this, with no step() in
    // between.
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        dispatcher = director()->getEventDispatcher();
    }

    // A one-at-a-time listener that logs "<name>.<phase>" and claims when `claim` is set.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claim, bool swallow) {
        // The listener comes back unregistered: the caller chooses node or fixed priority, and may
        // still replace a handler before dispatching.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // `name` and `claim` are captured by value because the handler runs long after this call
        // has returned. The result is the claim; the swallow flag has an effect only together with
        // it, so claim=false with swallow=true still lets the touch through.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        return l;
    }

    // The default z of 0 makes siblings draw in the order they were added, so in these tests the
    // node added later is the one offered a touch first.
    Node* addNode(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    // One complete touch, moved from (5,5) to (6,6) and ended, so its id is free again afterwards.
    // A listener that refuses Began logs a single entry for it, a claimer logs three.
    void tap(int id = 1) {
        dispatcher->dispatchTouch(TouchPhase::Began, id, {5, 5});
        dispatcher->dispatchTouch(TouchPhase::Moved, id, {6, 6});
        dispatcher->dispatchTouch(TouchPhase::Ended, id, {6, 6});
    }

    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventTest, TopmostDrawnNodeIsOfferedFirst) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 0);   // same z, added later: drawn above back
    Node* under = addNode(scene, -1);  // drawn below the scene's own content
    Node* frontChild = addNode(front); // drawn above its parent
    // The listeners are registered in an order that is neither the expected one nor its reverse,
    // so only sorting by the tree can give the expected log.
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("under", false, false), under);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("back", false, false), back);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("front", false, false), front);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("frontChild", false, false), frontChild);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("scene", false, false), scene);
    // Nobody claims, so the touch travels down the whole list and one Began shows the full order.
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"frontChild.began", "front.began", "back.began", "scene.began",
                                             "under.began"}));
    log.clear();
    // At z 5 `back` is drawn above `front` (z 0) and its child, with no listener registered again.
    // The next touch takes id 2 because touch 1 was never ended.
    scene->reorderChild(back, 5); // order follows the current tree
    dispatcher->dispatchTouch(TouchPhase::Began, 2, {0, 0});
    EXPECT_EQ(log.front(), "back.began");
}

// Lower numbers go first: negative priorities run before the scene graph listeners and positive
// ones after them, here -9, -1, graph, 1, 5.
TEST_F(EventTest, FixedPrioritiesGoAroundTheSceneGraph) {
    Node* n = addNode(scene);
    dispatcher->addEventListenerWithFixedPriority(touchListener("plus5", false, false), 5);
    dispatcher->addEventListenerWithFixedPriority(touchListener("minus1", false, false), -1);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("graph", false, false), n);
    dispatcher->addEventListenerWithFixedPriority(touchListener("minus9", false, false), -9);
    dispatcher->addEventListenerWithFixedPriority(touchListener("plus1", false, false), 1);
    {
        // Priority 0 is refused with a log line, which is why "zero" is missing from the expected
        // order below. The inner scope limits the capture to this one registration.
        nbtest::LogCapture capture;
        dispatcher->addEventListenerWithFixedPriority(touchListener("zero", false, false), 0);
        EXPECT_TRUE(capture.contains("reserved"));
    }
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"minus9.began", "minus1.began", "graph.began", "plus1.began",
                                             "plus5.began"}));
}

// `below` would claim too, but it is never offered Began, and a listener without a claim gets no
// Moved or Ended either.
TEST_F(EventTest, SwallowingClaimerTakesTheWholeTouch) {
    Node* below = addNode(scene);
    Node* above = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("below", true, true), below);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("above", true, true), above);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"above.began", "above.moved", "above.ended"}));
}

// Both listeners claim, so each later phase goes to both, topmost first. The swallow flag of
// `below` changes nothing for `above`, which has already had its turn.
TEST_F(EventTest, NonSwallowingClaimerLetsTheTouchThrough) {
    Node* below = addNode(scene);
    Node* above = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("below", true, true), below);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("above", true, false), above);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"above.began", "below.began", "above.moved", "below.moved",
                                             "above.ended", "below.ended"}));
}

TEST_F(EventTest, OnlyClaimersReceiveTheRestOfTheTouch) {
    Node* below = addNode(scene);
    Node* above = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("below", true, true), below);
    // Swallowing is set but the claim is refused, so the touch still reaches `below`.
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("above", false, true), above);
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    // Cancelled closes a touch just as Ended does: the claimer hears of it and the active count
    // returns to 0.
    dispatcher->dispatchTouch(TouchPhase::Cancelled, 1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"above.began", "below.began", "below.cancelled"}));
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
}

TEST_F(EventTest, PausedAndOffStageNodesReceiveNothing) {
    Node* paused = addNode(scene);
    Node* offStage = Node::create();
    // No parent holds this node, so the test takes a reference of its own and gives it back with
    // release() at the end.
    offStage->retain();
    Node* shown = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("paused", true, true), paused);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("offStage", true, true), offStage);
    // `shown` is drawn above `paused` and refuses the touch, so the touch would go on to `paused`
    // if pausing did not exclude it.
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("shown", false, false), shown);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { log.push_back("key"); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, paused);
    paused->pause();
    tap();
    dispatcher->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(log, (std::vector<std::string>{"shown.began"}));
    log.clear();
    // Resuming the node is enough: its key listener stayed registered throughout the pause.
    paused->resume();
    dispatcher->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(log, (std::vector<std::string>{"key"}));
    offStage->release();
}

TEST_F(EventTest, ClaimerPausedAfterClaimingGetsNoMoreButForgetsTheTouch) {
    Node* n = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("n", true, true), n);
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    n->pause();
    // The paused claimer is not told of the end, but the touch is closed all the same. Had the
    // claim survived, the Moved after resume() would log "n.moved".
    dispatcher->dispatchTouch(TouchPhase::Ended, 1, {0, 0});
    n->resume();
    dispatcher->dispatchTouch(TouchPhase::Moved, 1, {0, 0}); // unknown touch now: ignored
    EXPECT_EQ(log, (std::vector<std::string>{"n.began"}));
}

TEST_F(EventTest, AllAtOnceListenersGetTheTouchesNobodySwallowed) {
    Node* n = addNode(scene);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) {
        log.push_back("all.began " + std::to_string(t.front()->getId()));
    };
    all->onTouchesEnded = [this](const std::vector<Touch*>& t, Event*) {
        log.push_back("all.ended " + std::to_string(t.front()->getId()));
    };
    // On the scene itself, this listener sits below `n`, and it sees only what the one-at-a-time
    // listener lets through: touch 2, not touch 1.
    dispatcher->addEventListenerWithSceneGraphPriority(all, scene);
    auto* picky = touchListener("picky", false, true);
    // Only the Began handler is replaced; "picky.ended" still comes from the handler that
    // touchListener() installed.
    picky->onTouchBegan = [this](Touch* t, Event*) {
        log.push_back("picky.began");
        return t->getId() == 1; // claims (and swallows) touch 1 only
    };
    dispatcher->addEventListenerWithSceneGraphPriority(picky, n);
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    dispatcher->dispatchTouch(TouchPhase::Began, 2, {0, 0});
    dispatcher->dispatchTouch(TouchPhase::Ended, 2, {0, 0});
    dispatcher->dispatchTouch(TouchPhase::Ended, 1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"picky.began", "picky.began", "all.began 2", "all.ended 2",
                                             "picky.ended"}));
}

TEST_F(EventTest, TouchReportsLocationsAndDelta) {
    Node* n = addNode(scene);
    Vec2 start, previous, delta;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Each move overwrites the three values, so the checks see the second one: start stays
    // (10,10), previous is (15,12), and delta is (20-15, 20-12) = (5,8).
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        delta = t->getDelta();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher->dispatchTouch(TouchPhase::Began, 3, {10, 10});
    dispatcher->dispatchTouch(TouchPhase::Moved, 3, {15, 12});
    dispatcher->dispatchTouch(TouchPhase::Moved, 3, {20, 20});
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(previous, Vec2(15, 12));
    EXPECT_EQ(delta, Vec2(5, 8));
}

TEST_F(EventTest, ListenersAddedOrRemovedDuringDispatchApplyAfterIt) {
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    auto* late = touchListener("late", false, false);
    auto* victim = touchListener("victim", false, false);
    auto* first = touchListener("first", false, false);
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first.began");
        // Removal already counts within the running dispatch: `victim` is next in line below
        // `first`, yet touch 1 never reaches it.
        dispatcher->removeEventListener(victim);
        // This handler runs for both touches, and registering a listener twice is refused with a
        // log line, hence the check. `late` gets nothing from touch 1, but its priority -1 puts it
        // ahead of `first` for touch 2.
        if (!late->isRegistered()) dispatcher->addEventListenerWithFixedPriority(late, -1);
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(victim, a);
    dispatcher->addEventListenerWithSceneGraphPriority(first, b); // b is above a
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"first.began"}));
    log.clear();
    dispatcher->dispatchTouch(TouchPhase::Began, 2, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"late.began", "first.began"}));
}

TEST_F(EventTest, ListenerMayDestroyItsOwnNodeWhileHandlingATouch) {
    Node* n = addNode(scene);
    auto* l = touchListener("n", true, true);
    // The handler claims the touch after its own node has gone, so the dispatcher is left with a
    // claim whose target no longer exists. The Ended below must cope with that, and the listener
    // must be gone from the count.
    l->onTouchBegan = [&](Touch*, Event*) {
        n->removeFromParent(); // last reference: the node dies here
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    // This must come after addNode() and the registration: by then the scene holds the node, and
    // removeFromParent() really drops the last reference.
    step(0); // drop the creation reference so removal destroys the node
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    dispatcher->dispatchTouch(TouchPhase::Ended, 1, {0, 0});
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
}

TEST_F(EventTest, DisabledListenerIsSkipped) {
    Node* n = addNode(scene);
    auto* l = touchListener("n", true, true);
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    // Disabled after registration, a listener that would otherwise claim and swallow gets no phase
    // at all.
    l->setEnabled(false);
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, KeyListenersGetPressAndReleaseWithTheKeyCode) {
    Node* n = addNode(scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, Event*) { log.push_back(k == KeyCode::Back ? "press back" : "press"); };
    keys->onKeyReleased = [this](KeyCode k, Event*) {
        log.push_back(k == KeyCode::Back ? "release back" : "release");
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, n);
    dispatcher->dispatchKey(KeyCode::Back, true);
    dispatcher->dispatchKey(KeyCode::Back, false);
    // A second key shows that the code is passed through: it logs plain "release", not "release
    // back".
    dispatcher->dispatchKey(KeyCode::Enter, false);
    EXPECT_EQ(log, (std::vector<std::string>{"press back", "release back", "release"}));
    // Removal by node needs no listener pointer. The size stays at 3 because the Back release that
    // follows finds no listener.
    dispatcher->removeEventListenersForTarget(n);
    dispatcher->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventTest, HeldInputCancelsTheTouchUnderWayAndDropsTouchesAndKeysUntilLetGo) {
    Node* n = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("a", true, true), n);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { log.push_back("key"); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, n);
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {5, 5});
    // Holding input cancels the live touch inside this call, so the active count is 0 before
    // anything else is dispatched.
    dispatcher->setInputHeld(true);
    EXPECT_TRUE(dispatcher->isInputHeld());
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
    // Everything sent during the hold is dropped, not queued: the rest of touch 1, all of touch 2
    // and the key never show up, even after the hold ends.
    dispatcher->dispatchTouch(TouchPhase::Moved, 1, {6, 6});
    tap(2);
    dispatcher->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.cancelled"}));
    dispatcher->setInputHeld(false);
    tap(3);
    dispatcher->dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "a.cancelled", "a.began", "a.moved", "a.ended", "key"}));
}

TEST_F(EventTest, RegisteringTwiceIsRefused) {
    nbtest::LogCapture capture;
    Node* n = addNode(scene);
    auto* l = touchListener("n", true, true);
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    // The second call leaves the first registration in place, so the count stays 1 and only a log
    // line tells of it.
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    EXPECT_TRUE(capture.contains("already registered"));
}

TEST_F(EventTest, BeganWithALiveIdCancelsTheOldTouch) {
    Node* n = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("n", true, true), n);
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    // With no Ended in between, the old touch is cancelled before the new one is offered, so the
    // claimer sees its touches properly paired and one touch is active, not two.
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"n.began", "n.cancelled", "n.began"}));
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 1u);
}

} // namespace

namespace {

TEST_F(EventTest, ListenersOfACoveredSceneGetNothingUntilItRunsAgain) {
    Node* n = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("covered", true, true), n);
    dispatcher->addEventListenerWithFixedPriority(touchListener("fixed", false, false), 1);
    // The push takes effect at once, without a step(). The fixed-priority listener belongs to no
    // node, so covering the scene does not silence it.
    director()->pushScene(Scene::create());
    tap(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed.began"}));
    log.clear();
    director()->popScene();
    // Back on stage, `covered` claims and swallows ahead of priority 1, so "fixed" is missing this
    // time.
    tap(2);
    EXPECT_EQ(log, (std::vector<std::string>{"covered.began", "covered.moved", "covered.ended"}));
}

TEST_F(EventTest, ListenersThatThrowAreLoggedAndTheDispatchGoesOn) {
    nbtest::LogCapture capture;
    Node* below = addNode(scene);
    Node* above = addNode(scene);
    auto* bad = touchListener("bad", true, true);
    // A throw counts as not claiming: `bad` is set to swallow, yet the touch goes on to `below`,
    // and `bad` gets no later phase. The explicit bool return type is needed because a lambda that
    // only throws would be deduced as void.
    bad->onTouchBegan = [](Touch*, Event*) -> bool { throw std::runtime_error("broken handler"); };
    dispatcher->addEventListenerWithSceneGraphPriority(bad, above);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener("below", true, true), below);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"below.began", "below.moved", "below.ended"}));
    EXPECT_TRUE(capture.contains("broken handler"));
}

} // namespace
