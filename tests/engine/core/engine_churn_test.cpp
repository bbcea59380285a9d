// Churn: nodes, timers, actions and listeners created and destroyed from inside each
// other's callbacks for many frames (seeded). Run under the sanitizers this catches
// lifetime faults; here it checks that the services end up consistent.
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Applies random operations to random nodes of the running scene and lets the callbacks they
// install do the same, so the tree, timers, actions and listeners change while the engine is
// walking them. randomOperation is the single entry point: the test loop calls it directly, and
// timers, CallFunc actions and touch handlers call it again from within a frame or a touch
// dispatch. All choices come from one seeded generator. After the last frame a reset must leave
// every service empty except for the action manager's own timer.
class Churn : public nbtest::EngineTest {
protected:
    unsigned int seed = 2024;
    // Returns 0 to n - 1, so n must not be 0. The unsigned product wraps at 32 bits, and the shift
    // drops the low bits, which repeat soonest in this kind of generator.
    unsigned int rnd(unsigned int n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    }

    // Any node of the running scene (the scene itself included).
    Node* pickNode() {
        // The list is rebuilt on each call because any earlier operation may have freed nodes. The
        // scene itself is in it, so the size passed to rnd is at least 1.
        std::vector<Node*> all;
        std::function<void(Node*)> walk = [&](Node* n) {
            all.push_back(n);
            for (Node* c : n->getChildren()) walk(c);
        };
        walk(director()->getRunningScene());
        return all[rnd(static_cast<unsigned int>(all.size()))];
    }

    int operations = 0;
    void randomOperation() {
        ++operations;
        Node* target = pickNode();
        switch (rnd(9)) {
        case 0:
        case 1: {
            Node* child = Node::create();
            // Z orders run from -2 to 2, so children land both behind and in front of their
            // parent.
            target->addChild(child, static_cast<int>(rnd(5)) - 2);
            break;
        }
        case 2:
            // The running scene has to stay, since pickNode starts from it. Any other target may
            // be the very node whose callback is running now.
            if (target != director()->getRunningScene()) target->removeFromParentAndCleanup(rnd(2) == 0);
            break;
        case 3:
            // The middle step re-enters this function from a running action, and one time in three
            // the sequence ends by removing its own node. The cast gives both branches of the
            // conditional a common type.
            target->runAction(Sequence::create({MoveBy::create(0.01f * rnd(10), {1, 1}),
                                                CallFunc::create([this] { randomOperation(); }),
                                                rnd(3) == 0 ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                                            : DelayTime::create(0.02f)}));
            break;
        case 4:
            // With just three keys, a new timer often meets an existing one of the same name, and
            // case 5 often finds one to remove.
            target->schedule([this](float) { randomOperation(); }, "k" + std::to_string(rnd(3)), 0.01f * rnd(4),
                             rnd(3));
            break;
        case 5:
            target->unschedule("k" + std::to_string(rnd(3)));
            break;
        case 6:
            target->stopAllActions();
            break;
        case 7: {
            auto* l = EventListenerTouchOneByOne::create();
            l->setSwallowTouches(rnd(2) == 0);
            l->onTouchBegan = [this](Touch*, Event*) {
                randomOperation();
                return rnd(2) == 0;
            };
            l->onTouchEnded = [this](Touch*, Event*) { randomOperation(); };
            director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, target);
            break;
        }
        case 8:
            if (rnd(2))
                target->pause();
            else
                target->resume();
            break;
        }
    }
};

TEST_F(Churn, ServicesStayConsistentAndEmptyOutOnReset) {
    director()->runWithScene(Scene::create());
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    // Builds up some tree and callbacks before the first frame.
    for (int i = 0; i < 20; ++i) randomOperation();
    for (int frame = 0; frame < 400; ++frame) {
        for (int i = 0; i < 3; ++i) randomOperation();
        const int id = static_cast<int>(rnd(3));
        // Three touch ids are reused and about half the touches get no end here, so a Began can
        // arrive for an id that is still down and touches can be left active for reset to clear.
        dispatcher->dispatchTouch(TouchPhase::Began, id, {0, 0});
        if (rnd(2)) dispatcher->dispatchTouch(TouchPhase::Ended, id, {0, 0});
        step(1.0f / 60);
    }
    // The churn really ran: beyond the 1200 made here, hundreds came from callbacks.
    EXPECT_GT(operations, 1500);
    // More than the action manager's own timer must be present, or the reset below would have no
    // node timers to clear.
    EXPECT_GT(director()->getScheduler()->getTimerCount(), 1u);
    director()->reset();
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 1u); // the action manager itself
    EXPECT_EQ(dispatcher->getListenerCount(), 0u);
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
    EXPECT_EQ(AutoreleasePool::getInstance()->getObjectCount(), 0u);
}

} // namespace
