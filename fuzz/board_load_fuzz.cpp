// Fuzz target: the board's load (KoGrid::load) from a settings store.
// Invariants: a loaded board holds exactly the saved grid, and saves and reloads to the same
// grid, deck and next tile; a refused store is left untouched, is reported in one log line
// and gives a new game.
#include "game/rules/KoGrid.h"
#include "game/rules/KoTile.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include "rules_fuzz_support.h"

#include <cstdint>

namespace {

struct Board {
    KoGrid* grid;
    eng::Scene* scene;
    Board(eng::Scene* s, eng::SettingsStore* store) : grid(KoGrid::createWithColumnAndRowNum(4, 4)), scene(s) {
        NB_FUZZ_CHECK(grid != nullptr);
        grid->setSettingsStore(store);
        scene->addChild(grid);
    }
    ~Board() { scene->removeChild(grid, true); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::SettingsStore store(nbfuzz::scratchStorePath("board-load-fuzz"));
    static eng::SettingsStore resaved(nbfuzz::scratchStorePath("board-load-fuzz-resaved"));
    static eng::Scene* scene = [] {
        eng::Scene* s = eng::Scene::create();
        s->retain();
        eng::Director::getInstance()->runWithScene(s);
        return s;
    }();
    eng::setLogHook(&nbfuzz::countLogLine);
    nbfuzz::fillStore(store, data, size);
    const std::string before = nbfuzz::snapshot(store);
    KoSavedGame saved;
    const bool readable = saved.read(store, 4, 4, nullptr);
    nbfuzz::discardedLines() = 0;
    {
        Board board(scene, &store);
        const bool loaded = board.grid->load();
        NB_FUZZ_CHECK(loaded == readable);
        NB_FUZZ_CHECK(nbfuzz::snapshot(store) == before);
        if (!loaded) {
            NB_FUZZ_CHECK(nbfuzz::discardedLines() == 1);
            NB_FUZZ_CHECK(!board.grid->getTiles().empty()); // a new game
        } else {
            NB_FUZZ_CHECK(nbfuzz::discardedLines() == 0);
            NB_FUZZ_CHECK(board.grid->getSimpleGrid() == saved.simpleGrid);
            NB_FUZZ_CHECK(board.grid->getTileQueue() == saved.tileQueue);
            NB_FUZZ_CHECK(board.grid->getNextTile() && board.grid->getNextTile()->getValue() == saved.nextTile);

            board.grid->setSettingsStore(&resaved);
            board.grid->save();
            Board again(scene, &resaved);
            NB_FUZZ_CHECK(again.grid->load());
            NB_FUZZ_CHECK(again.grid->getSimpleGrid() == board.grid->getSimpleGrid());
            NB_FUZZ_CHECK(again.grid->getTileQueue() == board.grid->getTileQueue());
            NB_FUZZ_CHECK(again.grid->getNextTile()->getValue() == board.grid->getNextTile()->getValue());
            NB_FUZZ_CHECK(again.grid->isFinishGame() == board.grid->isFinishGame());
        }
    }
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
