// Fuzz target: the saved-game reader (KoSavedGame::read) and its number lists.
// Invariants: an accepted game holds only what a board may hold and saves and reads back
// to the same game; a refused one leaves the reader's object and the store untouched; an
// accepted number list joins and splits back to the same numbers.
#include "game/rules/KoSavedGame.h"
#include "game/rules/KoTileValue.h"

#include "rules_fuzz_support.h"

#include <cstdint>
#include <cstdio>

namespace {

bool sameGame(const KoSavedGame& a, const KoSavedGame& b) {
    return a.simpleGrid == b.simpleGrid && a.tileQueue == b.tileQueue && a.nextTile == b.nextTile &&
           a.isFinished == b.isFinished && a.isTutorial == b.isTutorial;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::SettingsStore store(nbfuzz::scratchStorePath("saved-game-fuzz"));
    static eng::SettingsStore resaved(nbfuzz::scratchStorePath("saved-game-fuzz-resaved"));
    eng::setLogHook(&nbfuzz::countLogLine);

    // The number lists on their own, on the whole input.
    const std::string whole(reinterpret_cast<const char*>(data), size);
    std::vector<int> numbers{-7};
    if (KoSavedGame::splitNumbers(whole, numbers)) {
        std::vector<int> again;
        NB_FUZZ_CHECK(KoSavedGame::splitNumbers(KoSavedGame::joinNumbers(numbers), again));
        NB_FUZZ_CHECK(again == numbers);
    } else {
        NB_FUZZ_CHECK(numbers == std::vector<int>{-7});
    }

    nbfuzz::fillStore(store, data, size);
    const std::string before = nbfuzz::snapshot(store);
    KoSavedGame game;
    game.simpleGrid = {9};
    game.nextTile = -1;
    const KoSavedGame sentinel = game;
    std::string problem;
    const bool accepted = game.read(store, 4, 4, &problem);
    NB_FUZZ_CHECK(nbfuzz::snapshot(store) == before);
    if (!accepted) {
        NB_FUZZ_CHECK(sameGame(game, sentinel));
        NB_FUZZ_CHECK(!problem.empty());
        return 0;
    }
    NB_FUZZ_CHECK(game.simpleGrid.size() == 16u);
    for (int v : game.simpleGrid) NB_FUZZ_CHECK(v == 0 || KoTileValue::isBoardValue(v));
    for (int e : game.tileQueue) NB_FUZZ_CHECK(e >= 1 && e <= 4);
    NB_FUZZ_CHECK(KoTileValue::isBoardValue(game.nextTile));

    // Saved (to a scratch file) and read back: the same game.
    NB_FUZZ_CHECK(game.write(resaved));
    KoSavedGame back;
    NB_FUZZ_CHECK(back.read(resaved, 4, 4, nullptr));
    NB_FUZZ_CHECK(sameGame(back, game));
    return 0;
}
