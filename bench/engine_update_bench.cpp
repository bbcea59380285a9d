// Frame cost of the engine core without drawing: a scene of 50 nodes with running actions,
// 20 timers and touch listeners, stepped headless on the virtual clock. Goal: <= 50 us.
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace eng;

// Builds 10 groups of 4 tiles, 50 nodes without counting the scene. The scheduled lambdas hold a
// reference to timerRuns, so the caller's int has to outlive the timers.
Scene* buildScene(int& timerRuns) {
    Scene* scene = Scene::create();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    int timers = 0;
    for (int g = 0; g < 10; ++g) {
        Node* group = Node::create();
        group->setPosition(30.0f * g, 40.0f * g);
        // Z orders cycle through 0, 1 and 2, so sibling order differs from insertion order: groups
        // 0, 3, 6 and 9 share z 0.
        scene->addChild(group, g % 3);
        // The two moves cancel out, so a group swings over 10 units and doesn't drift however long
        // the run is.
        group->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})})));
        for (int c = 0; c < 4; ++c) {
            Node* tile = Node::create();
            tile->setContentSize({60, 60});
            tile->setAnchorPoint({0.5f, 0.5f});
            group->addChild(tile, c);
            if (c % 2 == 0)
                tile->runAction(RepeatForever::create(
                    Sequence::create({EaseBackOut::create(ScaleTo::create(0.3f, 1.2f)),
                                      ScaleTo::create(0.3f, 1.0f), CallFunc::create([] {})})));
            else
                tile->runAction(
                    RepeatForever::create(Spawn::create({RotateBy::create(1, 90), FadeTo::create(1, 128)})));
            // The count runs across groups: keys t0 to t19 go to the tiles of the first five
            // groups, and the other 20 tiles get no timer.
            if (timers < 20) {
                tile->schedule([&timerRuns](float) { ++timerRuns; }, "t" + std::to_string(timers),
                               timers % 2 ? 0.0f : 0.1f);
                ++timers;
            }
            auto* listener = EventListenerTouchOneByOne::create();
            // The bounding box is in the parent's space, so the touch is converted with the
            // parent, not the tile.
            listener->onTouchBegan = [tile](Touch* t, Event*) {
                return tile->getBoundingBox().containsPoint(tile->getParent()->convertTouchToNodeSpace(t));
            };
            listener->onTouchMoved = [](Touch*, Event*) {};
            dispatcher->addEventListenerWithSceneGraphPriority(listener, tile);
        }
    }
    return scene;
}

// Google Benchmark may call this several times while it settles the iteration count, so each call
// builds its own scene.
void BM_EngineFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    int timerRuns = 0;
    director->runWithScene(buildScene(timerRuns));
    EventDispatcher* dispatcher = director->getEventDispatcher();
    // Finger 1 goes down once, outside the timed loop, and the Moved events below reuse its id.
    dispatcher->dispatchTouch(TouchPhase::Began, 1, {100, 100});
    director->stepFrame(1.0f / 60);
    float x = 100;
    for (auto _ : state) {
        // One finger moving every frame, as during a swipe.
        x += 0.5f;
        // From 100 in steps of 0.5, x reaches 300 after 400 frames, and the 401st puts it back to
        // 100.
        if (x > 300) x = 100;
        dispatcher->dispatchTouch(TouchPhase::Moved, 1, {x, 100});
        director->stepFrame(1.0f / 60);
    }
    benchmark::DoNotOptimize(timerRuns);
    // Runs while timerRuns is still in scope, as the timers refer to it.
    director->reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWithTaps(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    int timerRuns = 0;
    director->runWithScene(buildScene(timerRuns));
    EventDispatcher* dispatcher = director->getEventDispatcher();
    int id = 0;
    for (auto _ : state) {
        // A full tap every frame: the worst case for listener ordering.
        dispatcher->dispatchTouch(TouchPhase::Began, ++id, {150, 150});
        dispatcher->dispatchTouch(TouchPhase::Ended, id, {150, 150});
        director->stepFrame(1.0f / 60);
    }
    benchmark::DoNotOptimize(timerRuns);
    director->reset();
}
BENCHMARK(BM_EngineFrameWithTaps)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
