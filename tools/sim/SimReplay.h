// numbrook-sim --replay: plays a game record again on the rules board and on the real
// board, feeding each move the numbers the game drew, and checks every move's entry cell
// and drawn tile against the record and the two end states against each other and the
// record's score. Depends on: game/rules (KoGameRecord, KoRulesBoard, KoGrid), SimSceneBoard.
#pragma once

#include "game/rules/KoGameRecord.h"

#include <cstdio>
#include <string>
#include <vector>

namespace nbsim {

// One board's end of a replay.
struct ReplayEnd {
    std::vector<int> cells;
    std::vector<int> deck;
    int next = 0;
    int score = 0;
    bool finished = false;
    long moves = 0;                 // moves replayed before the end or the first disagreement
    std::string disagreement;       // empty: every move went as recorded

    bool sameState(const ReplayEnd& o) const {
        return cells == o.cells && deck == o.deck && next == o.next && score == o.score && finished == o.finished;
    }
};

bool replayOnRules(const KoGameRecord& record, ReplayEnd& end);
// False with `problem` when the real board cannot be set up (resources).
bool replayOnScene(const KoGameRecord& record, ReplayEnd& end, std::string* problem);

// Reads `path`, replays it on both boards and prints both end states to `out`.
// 0 when both boards agree with each other and with the record; 1 when they do not;
// 2 when the file cannot be read or is not a record.
int replayFile(const std::string& path, FILE* out);

} // namespace nbsim
