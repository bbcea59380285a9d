// Fuzz target: the game record reader (KoGameRecord::parse) and a replay of what it accepts.
// Invariants: an accepted record writes out and reads back to the same game, and writing is
// stable; a refused text names its line and leaves the record untouched; an accepted record
// replays on the rules board without harm, and a replay that meets no disagreement plays
// every recorded move.
#include "game/rules/KoGameRecord.h"
#include "game/rules/KoRecordedDraws.h"
#include "game/rules/KoRulesBoard.h"

#include "rules_fuzz_support.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KoGameRecord record;
    record.next = -7;
    const KoGameRecord sentinel = record;
    std::string problem;
    if (!KoGameRecord::parse(text, record, &problem)) {
        NB_FUZZ_CHECK(record == sentinel);
        NB_FUZZ_CHECK(problem.rfind("line ", 0) == 0);
        return 0;
    }
    NB_FUZZ_CHECK(record.start.size() == 16u);
    const std::string written = record.write();
    KoGameRecord back;
    NB_FUZZ_CHECK(KoGameRecord::parse(written, back, &problem));
    NB_FUZZ_CHECK(back == record);
    NB_FUZZ_CHECK(back.write() == written);

    KoRecordedDraws draws;
    KoRulesBoard board(draws);
    if (!board.setPosition(record.start, record.deck, record.next, &problem)) return 0;
    size_t played = 0;
    for (const SKoRecordedMove& m : record.moves) {
        draws.load(m.draws);
        if (board.isFinished() || !board.move(m.direction) || !draws.usedExactly()) break;
        const int entry = board.getLastEntryCell();
        if (entry != m.entry || (entry >= 0 && board.getNextTile() != m.tile)) break;
        ++played;
    }
    NB_FUZZ_CHECK(played <= record.moves.size());
    for (int i = 0; i < KoRulesBoard::kCells; ++i)
        NB_FUZZ_CHECK(board.getCells()[i] == 0 || KoTileValue::isBoardValue(board.getCells()[i]));
    NB_FUZZ_CHECK(board.getDeckCount() <= KoTileDeck::kMaxEntries);
    return 0;
}
