// Frame cost: update (actions) and update + draw for 50 sprites and 20 labels with
// running actions. Headless on the software renderer by default; with
// NB_BENCH_WINDOWED=1 under Xvfb it opens a window on the GL renderer:
//   xvfb-run -a env NB_BENCH_WINDOWED=1 SDL_AUDIODRIVER=dummy build/rel/frame_bench
// Time is wall time (the CPU column is the calling thread's only); process_cpu_us is the
// whole process's CPU per frame, every thread included: Mesa's software GL rasterises on
// worker threads of its own.
#include "bench/BenchSurface.h"
#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/sdl/LabelTTF.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/Surface.h"
#include "engine/sdl/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

namespace {

const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

struct World {
    eng::Surface* surface = nullptr;
    World() {
        surface = openBenchSurface("frame bench");
        eng::Director* d = eng::Director::getInstance();
        d->setDesignResolutionSize(360, 640, eng::ResolutionPolicy::NoBorder);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(eng::Color4B(20, 30, 40, 255)), -1);
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 255, 255, 255, 200));
        eng::Texture* tex = eng::Texture::createWithSurface(pic);
        for (int i = 0; i < 50; ++i) {
            eng::Sprite* s = eng::Sprite::createWithTexture(tex);
            s->setPosition(float(20 + (i % 10) * 34), float(60 + (i / 10) * 110));
            s->setColor(eng::Color3B(uint8_t(100 + i * 3), 180, uint8_t(250 - i * 3)));
            auto* a = eng::EaseInOut::create(eng::MoveBy::create(1.0f + 0.01f * i, eng::Vec2(30, 20)), 2);
            auto* b = eng::EaseInOut::create(eng::MoveBy::create(1.0f + 0.01f * i, eng::Vec2(-30, -20)), 2);
            s->runAction(eng::RepeatForever::create(eng::Sequence::create({a, b})));
            s->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 360)));
            scene->addChild(s);
        }
        for (int i = 0; i < 20; ++i) {
            eng::LabelTTF* l = eng::LabelTTF::create(std::to_string(3 << (i % 10)), kFont, 18);
            if (!l) continue;
            l->setPosition(float(40 + (i % 5) * 70), float(100 + (i / 5) * 130));
            auto* up = eng::ScaleTo::create(0.5f, 1.3f);
            auto* down = eng::ScaleTo::create(0.5f, 1.0f);
            l->runAction(eng::RepeatForever::create(eng::Sequence::create({up, down})));
            l->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::FadeTo::create(0.7f, 120), eng::FadeTo::create(0.7f, 255)})));
            scene->addChild(l);
        }
        d->runWithScene(scene);
        for (int i = 0; i < 10; ++i) d->stepFrame(1.0f / 60); // uploads, first layout
    }
};

// User and system time of the whole process (every thread), in microseconds.
double processCpuMicros() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void countProcessCpu(benchmark::State& state, double startMicros) {
    state.counters["process_cpu_us"] =
        benchmark::Counter(processCpuMicros() - startMicros, benchmark::Counter::kAvgIterations);
}

World& world() {
    static World w;
    return w;
}

void BM_Update(benchmark::State& state) {
    World& w = world();
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    const double cpu = processCpuMicros();
    for (auto _ : state) scheduler->update(1.0f / 60);
    countProcessCpu(state, cpu);
    state.SetLabel(w.surface && w.surface->isHeadless() ? "headless" : "window");
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_UpdateAndDraw(benchmark::State& state) {
    World& w = world();
    eng::Director* d = eng::Director::getInstance();
    const double cpu = processCpuMicros();
    for (auto _ : state) {
        eng::Node::markSceneDirty();
        d->mainLoopStep(1.0f / 60);
    }
    countProcessCpu(state, cpu);
    state.SetLabel(w.surface && w.surface->isHeadless() ? "software renderer" : "window renderer");
}
BENCHMARK(BM_UpdateAndDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
