// The game screen's frame costs, with the real application delegate and resources:
//   - KeyQueuedToPresentReturned: an arrow key pushed into SDL's event queue while the loop
//     waits for events, to the return of the present() of the frame that shows the tiles moved
//     (the loop as the run entry drives it: wait for an event until the deadline, then one
//     frame). Vsync is off and the display's scan-out is not in it, so it is a lower bound of
//     the time from a key to light on the screen.
//   - FrameWhileMoving: every frame of a stretch of play (a move each 0.2 s: tiles slide
//     0.1 s, then combine with their pop), as frames of 1/60 s.
//   - FrameIdleBoard: a settled board, the baseline in the same process and state.
// A frame that drew nothing (the window hidden, the scene not drawn) fails the case rather
// than reporting the cost of skipping it.
// Each reports the median, the 99th percentile and the largest frame in counters, and the
// whole process's CPU time (the GL driver's threads included) beside the wall time. Headless
// on the software renderer by default; with NB_BENCH_WINDOWED=1 under Xvfb on the GL renderer:
//   xvfb-run -a env NB_BENCH_WINDOWED=1 SDL_AUDIODRIVER=dummy taskset -c 0,1 build/rel/game_bench
#include "bench/BenchSurface.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoTile.h"
#include "game/screens/KoAppDelegate.h"
#include "game/screens/KoGameView.h"
#include "game/screens/KoHomeView.h"
#include "ui/LuScene.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/core/SettingsStore.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/Surface.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Game {
    eng::Surface* surface = nullptr;
    KoAppDelegate app;
    Game() {
        const std::string dir = (std::filesystem::temp_directory_path() / "nb_game_bench").string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::FileUtils::getInstance()->setWritablePath(dir);
        eng::SettingsStore::getInstance()->open(dir + "/settings.json");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        surface = openBenchSurface("game bench");
        app.onLaunch();
        frames(40); // the splash
        startGame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoopStep(1.0f / 60);
    }
    KoGameView* view() const { return dynamic_cast<KoGameView*>(LuScene::getInstance()->getTopView()); }
    // A new game on a fresh screen (the last one filled up, or the start).
    void startGame() {
        eng::SettingsStore::getInstance()->setBoolForKey("GameIsFinished", true);
        LuScene::getInstance()->replaceView(KoGameView::createWithIsTuTorial(false));
        frames(40);
    }
    void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.windowID = surface->getWindow() ? SDL_GetWindowID(surface->getWindow()) : 0;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }
    // The next direction that moves something; starts a new game when none does.
    SDL_Keycode nextMove() {
        static const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT, SDLK_UP};
        static const KoGrid::EScreenSlideDirection dirs[] = {KoGrid::Left, KoGrid::Down, KoGrid::Right, KoGrid::Up};
        for (int attempt = 0; attempt < 2; ++attempt) {
            KoGrid* grid = view()->getGrid();
            if (!grid->isFinishGame())
                for (int i = 0; i < 4; ++i) {
                    const int k = (turn + i) % 4;
                    if (grid->calculateSlideFinishedPosition(dirs[k])) {
                        ++turn;
                        return keys[k];
                    }
                }
            startGame();
        }
        return SDLK_LEFT;
    }
    std::vector<eng::Vec2> tilePositions() const {
        std::vector<eng::Vec2> out;
        for (KoTile* t : view()->getGrid()->getTiles()) out.push_back(t->getPosition());
        return out;
    }
    int turn = 0;
};

Game& game() {
    static Game g;
    return g;
}

void report(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = samples.back();
}

// True when the last frame went through the draw phase and put quads on the surface; else
// the case fails with the reason.
bool drewFrame(benchmark::State& state, const Game& g) {
    const eng::SdlRenderer* r = g.surface->getSdlRenderer();
    if (!eng::Director::getInstance()->didDrawLastFrame())
        state.SkipWithError("a frame did not draw (window hidden or scene not dirty)");
    else if (!r || r->getQuadCount() == 0)
        state.SkipWithError("a frame drew no quads");
    else
        return true;
    return false;
}

void BM_KeyQueuedToPresentReturned(benchmark::State& state) {
    Game& g = game();
    std::vector<double> latencies;
    for (auto _ : state) {
        g.frames(12); // the last move settled, its merge pass run
        const SDL_Keycode key = g.nextMove();
        const std::vector<eng::Vec2> before = g.tilePositions();
        eng::Director* d = eng::Director::getInstance();
        const auto t0 = Clock::now();
        g.pushKey(key);
        // As the run entry's idle loop: wait for an event until the deadline, then a frame.
        g.surface->waitForEventUntil(g.surface->getTime() + 1.0 / 60);
        d->mainLoopStep(1.0f / 60);
        const auto t1 = Clock::now();
        if (!drewFrame(state, g)) break;
        if (g.tilePositions() == before) {
            state.SkipWithError("the frame after the key did not show the move");
            break;
        }
        latencies.push_back(ms(t1 - t0));
    }
    report(state, latencies);
}
BENCHMARK(BM_KeyQueuedToPresentReturned)->Iterations(200)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_FrameWhileMoving(benchmark::State& state) {
    Game& g = game();
    std::vector<double> frameTimes;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 12 == 0) g.pushKey(g.nextMove());
        eng::Node::markSceneDirty();
        const auto t0 = Clock::now();
        eng::Director::getInstance()->mainLoopStep(1.0f / 60);
        const auto t1 = Clock::now();
        if (!drewFrame(state, g)) break;
        frameTimes.push_back(ms(t1 - t0));
    }
    report(state, frameTimes);
}
BENCHMARK(BM_FrameWhileMoving)->Iterations(1200)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_FrameIdleBoard(benchmark::State& state) {
    Game& g = game();
    g.frames(30);
    std::vector<double> frameTimes;
    for (auto _ : state) {
        eng::Node::markSceneDirty(); // drawn every time, as a moving board is
        const auto t0 = Clock::now();
        eng::Director::getInstance()->mainLoopStep(1.0f / 60);
        const auto t1 = Clock::now();
        if (!drewFrame(state, g)) break;
        frameTimes.push_back(ms(t1 - t0));
    }
    report(state, frameTimes);
}
BENCHMARK(BM_FrameIdleBoard)->Iterations(600)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
