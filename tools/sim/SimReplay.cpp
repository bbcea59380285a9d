// Replays of game records on both boards. Depends on: game/rules, SimSceneBoard.
#include "tools/sim/SimReplay.h"

#include "game/rules/KoAutoPlayer.h"
#include "game/rules/KoGameRecorder.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoRecordedDraws.h"
#include "game/rules/KoRulesBoard.h"
#include "game/rules/KoSavedGame.h"
#include "game/rules/KoTile.h"
#include "tools/sim/SimSceneBoard.h"

#include <fstream>
#include <sstream>

namespace nbsim {

namespace {

// What the move did, against what the record says it did.
std::string checkMove(const SKoRecordedMove& m, bool moved, int entry, int tile, bool drewExactly) {
    // The first check that fails is the one reported, so the order matters: a move that never
    // happened has no draws or entry to compare, and a wrong use of the recorded numbers is named
    // before the wrong cell or tile it could lead to. An empty string means the move agrees.
    if (!moved) return "the board did not move";
    if (!drewExactly) return "the move drew other than the recorded numbers";
    if (entry != m.entry) return "the tile entered cell " + std::to_string(entry) + ", not " + std::to_string(m.entry);
    if (tile != m.tile) return "the drawn tile is " + std::to_string(tile) + ", not " + std::to_string(m.tile);
    return "";
}

// An empty list prints as "-", so the field still shows in the line that printEnd writes.
std::string listText(const std::vector<int>& v) { return v.empty() ? "-" : KoSavedGame::joinNumbers(v); }

// Writes one line for the end state and a second only if the replay stopped on a disagreement.
void printEnd(FILE* out, const char* board, const ReplayEnd& e) {
    std::fprintf(out, "%s board: %ld moves, board %s, deck %s, next %d, score %d, %s\n", board, e.moves,
                 listText(e.cells).c_str(), listText(e.deck).c_str(), e.next, e.score,
                 e.finished ? "ended" : "not ended");
    if (!e.disagreement.empty()) std::fprintf(out, "%s board: %s\n", board, e.disagreement.c_str());
}

} // namespace

// Each move goes through the same steps: load its numbers, move, compare. The result is true only
// if every recorded move agreed. After a disagreement in mid-game the end state is still filled
// in; after a refused start it stays at its defaults.
bool replayOnRules(const KoGameRecord& record, ReplayEnd& end) {
    KoRecordedDraws draws;
    KoRulesBoard board(draws);
    std::string problem;
    end = ReplayEnd{};
    if (!board.setPosition(record.start, record.deck, record.next, &problem)) {
        end.disagreement = "the start is refused: " + problem;
        return false;
    }
    for (const SKoRecordedMove& m : record.moves) {
        // Tested before each move, so a record that goes on past the end of the game is a
        // disagreement. If the game ends with move 5 and a sixth is recorded, end.moves is 5 and
        // the message names move 6.
        if (board.isFinished()) {
            end.disagreement = "the game ended before move " + std::to_string(end.moves + 1);
            break;
        }
        // The numbers must be in place before move() runs, because the board was built on this
        // source and draws from it.
        draws.load(m.draws);
        const bool moved = board.move(m.direction);
        const int entry = board.getLastEntryCell();
        // After the move the next tile is the one just drawn. With no entry cell (a negative
        // number) the tile is compared as 0 instead.
        end.disagreement = checkMove(m, moved, entry, entry < 0 ? 0 : board.getNextTile(), draws.usedExactly());
        if (!end.disagreement.empty()) {
            end.disagreement = "move " + std::to_string(end.moves + 1) + ": " + end.disagreement;
            break;
        }
        // Reached only by a move that agreed, so a move that fails its check is not counted,
        // though the cells read below may already show its effect.
        ++end.moves;
    }
    end.cells.assign(board.getCells(), board.getCells() + KoRulesBoard::kCells);
    end.deck = board.getDeck();
    end.next = board.getNextTile();
    end.score = board.getFinalScore();
    end.finished = board.isFinished();
    return end.disagreement.empty();
}

// True means only that the scene's board could be set up; a refused start or a wrong move is told
// through end.disagreement. The caller must pass a `problem` that is not null.
bool replayOnScene(const KoGameRecord& record, ReplayEnd& end, std::string* problem) {
    KoRecordedDraws draws;
    SceneBoard scene(draws);
    KoGrid* grid = scene.getGrid();
    end = ReplayEnd{};
    if (!grid) {
        *problem = scene.getProblem();
        return false;
    }
    // The start goes in as a saved game: the board's own reader checks it.
    KoSavedGame saved;
    saved.simpleGrid = record.start;
    saved.tileQueue = record.deck;
    saved.nextTile = record.next;
    // The store must be written before load(), which reads the position back from it.
    saved.write(*scene.getStore());
    if (!grid->load()) {
        end.disagreement = "the start is refused";
    } else {
        // The loop hands the player each recorded direction, so the policy and seed given here
        // choose no move.
        KoAutoPlayer player(grid, KoPlayPolicy::Random, 0);
        for (const SKoRecordedMove& m : record.moves) {
            if (grid->isFinishGame()) {
                end.disagreement = "the game ended before move " + std::to_string(end.moves + 1);
                break;
            }
            draws.load(m.draws);
            // Taken before the move, because noteEntry needs the tile that was in hand then;
            // afterwards the grid holds the next one.
            const KoTile* hand = grid->getNextTile();
            const bool moved = player.playMove(m.direction);
            SKoRecordedMove happened;
            KoGameRecorder::noteEntry(*grid, hand, happened);
            end.disagreement = checkMove(m, moved, happened.entry, happened.tile, draws.usedExactly());
            if (!end.disagreement.empty()) {
                end.disagreement = "move " + std::to_string(end.moves + 1) + ": " + end.disagreement;
                break;
            }
            ++end.moves;
        }
    }
    end.cells = grid->getSimpleGrid();
    end.deck = grid->getTileQueue();
    // An empty hand is noted as 0, which keeps the null pointer from being followed.
    end.next = grid->getNextTile() ? grid->getNextTile()->getValue() : 0;
    end.score = grid->getFinalScore();
    end.finished = grid->isFinishGame();
    return true;
}

int replayFile(const std::string& path, FILE* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "numbrook-sim: cannot read %s\n", path.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    KoGameRecord record;
    std::string problem;
    if (!KoGameRecord::parse(text.str(), record, &problem)) {
        std::fprintf(stderr, "numbrook-sim: %s is not a game record: %s\n", path.c_str(), problem.c_str());
        return 2;
    }
    ReplayEnd rules, scene;
    // The result can be ignored here because the disagreement text carries it; a false from the
    // scene means there is nothing to compare and ends with 2.
    replayOnRules(record, rules);
    if (!replayOnScene(record, scene, &problem)) {
        std::fprintf(stderr, "numbrook-sim: %s\n", problem.c_str());
        return 2;
    }
    std::fprintf(out, "replay of %s: %zu moves recorded%s\n", path.c_str(), record.moves.size(),
                 record.ended ? (", ended with score " + std::to_string(record.score)).c_str() : ", not ended");
    printEnd(out, "rules", rules);
    printEnd(out, "scene", scene);
    // sameState leaves out the move counts and disagreements, so they are tested beside it.
    bool agree = rules.disagreement.empty() && scene.disagreement.empty() && rules.sameState(scene) &&
                 rules.moves == static_cast<long>(record.moves.size());
    // Only the rules board is held against the record's end, since sameState has already tied the
    // scene's score and finished flag to it. If both boards end with 120 and the record says 118,
    // the answer is 1.
    if (record.ended && (!rules.finished || rules.score != record.score)) agree = false;
    if (!record.ended && rules.finished) agree = false;
    std::fprintf(out, "%s\n", agree ? "both boards agree with the record" : "the boards and the record disagree");
    return agree ? 0 : 1;
}

} // namespace nbsim
