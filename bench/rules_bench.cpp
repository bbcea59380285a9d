// Committed moves per second on the real board: the whole gesture (begin, preview,
// complete), the 0.1 s moves and the merge pass on the engine's virtual clock, new tiles
// from the deck, game ends and restarts. Goal: >= 50 000 moves/s on one core. Beside it, the
// plain reference (bench/PlainRules.h: the same rules and players on an int array), so the
// cost of the scene, sprites and actions shows as a ratio measured in the same run.
#include "game/rules/KoAutoPlayer.h"
#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoSeededRandomSource.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"

#include "bench/PlainRules.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Plays seeded games move by move, restarting each game that ends.
void playMoves(benchmark::State& state, KoAutoPlayer::Policy policy, bool evaluateMoves) {
    eng::FileUtils::getInstance()->setResolutionDirectory("images-small");
    KoEffectSound::setMuted(true);
    // Each game end flushes the store: memory-backed storage keeps the disk's sync out.
    const std::string dir = std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                            "/numbrook-rules-bench";
    std::filesystem::create_directories(dir);
    eng::SettingsStore store(dir + "/settings.json");
    KoSeededRandomSource random(7);
    KoRandomSource* previous = KoRandomSource::setCurrent(&random);

    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    KoGrid* grid = KoGrid::createWithColumnAndRowNum(4, 4);
    grid->setSettingsStore(&store);
    scene->addChild(grid);
    grid->startGame();
    KoAutoPlayer player(grid, policy, 7);

    long committed = 0;
    int turn = 0;
    for (auto _ : state) {
        if (grid->isFinishGame()) {
            director->stepFrame(0.1f);
            director->stepFrame(0.1f); // the end of the game
            grid->restartGame();
        }
        // Without evaluation the directions simply take turns (invalid moves cost too).
        const int direction = evaluateMoves ? player.chooseDirection() : (turn++ % 4);
        if (direction >= 0 && player.playMove(direction)) ++committed;
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(committed), benchmark::Counter::kIsRate);
    director->reset();
    KoRandomSource::setCurrent(previous);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_MoveRandomPolicy(benchmark::State& state) {
    playMoves(state, KoAutoPlayer::Policy::Random, true);
}
void BM_MoveGreedyPolicy(benchmark::State& state) {
    playMoves(state, KoAutoPlayer::Policy::Greedy, true);
}
void BM_MoveDirectionsInTurn(benchmark::State& state) {
    playMoves(state, KoAutoPlayer::Policy::Random, false);
}

// The plain reference: committed moves of the same players on an int array.
void BM_PlainReference(benchmark::State& state, nbbench::PlainRules::Policy policy) {
    nbbench::PlainGames games(policy);
    long committed = 0;
    for (auto _ : state)
        committed += games();
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(committed), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_MoveRandomPolicy)->Repetitions(5);
BENCHMARK(BM_MoveGreedyPolicy)->Repetitions(5);
BENCHMARK(BM_MoveDirectionsInTurn)->Repetitions(5);
BENCHMARK_CAPTURE(BM_PlainReference, random, nbbench::PlainRules::Random)->Repetitions(5);
BENCHMARK_CAPTURE(BM_PlainReference, greedy, nbbench::PlainRules::Greedy)->Repetitions(5);

int main(int argc, char** argv) {
    // Every iteration of the real board's policy cases commits a move, as the reference's do.
    return nbbench::runWithRatios(argc, argv,
                                  {{"BM_MoveRandomPolicy", "BM_PlainReference/random"},
                                   {"BM_MoveGreedyPolicy", "BM_PlainReference/greedy"}});
}
