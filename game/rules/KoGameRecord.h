// The record of one game, as a small text file a bug report can carry: the starting board,
// deck and next tile, then every committed move with its time, the cell its tile entered,
// the tile drawn after it and the random numbers it drew, and the score when the game ended.
// The draws let a replay play the game again exactly, on either board. Depends on:
// KoTileValue, KoTileDeck.
//
//   numbrook-record 1
//   start 0,3,0,0,1,2,0,6,0,0,12,0,0,0,0,3      cells, bottom row first
//   deck 1,3,2                                    undrawn entries ("-" when none)
//   next 2
//   move 1.250 left enter 7 tile 3 draws 2841,99  seconds, direction, cell or "-", tile or "-"
//   end score 123
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SKoRecordedMove {
    int64_t milliseconds = 0;    // since the record began
    int direction = 0;           // 0 right, 1 up, 2 left, 3 down
    int entry = -1;              // the cell the next tile entered (y * 4 + x), -1 none
    int tile = 0;                // the next tile drawn after it, 0 none
    std::vector<uint32_t> draws; // the random numbers the move drew, in order

    bool operator==(const SKoRecordedMove& o) const {
        return milliseconds == o.milliseconds && direction == o.direction && entry == o.entry && tile == o.tile &&
               draws == o.draws;
    }
};

class KoGameRecord {
public:
    static constexpr const char* kHeader = "numbrook-record 1";
    // A move draws its entry cell, and a refill's bonus, the deck's index and a bonus level
    // at most.
    static constexpr size_t kMaxDrawsPerMove = 4;

    std::vector<int> start;  // 16 cells
    std::vector<int> deck;   // undrawn entries 1 to 4
    int next = 0;            // the tile in hand
    std::vector<SKoRecordedMove> moves;
    bool ended = false;
    int score = 0;           // the final score, when ended

    bool operator==(const KoGameRecord& o) const {
        return start == o.start && deck == o.deck && next == o.next && moves == o.moves && ended == o.ended &&
               score == o.score;
    }

    // The whole record as text; headerText() and moveLine() are its parts, for a file that
    // grows move by move.
    std::string write() const;
    std::string headerText() const;
    static std::string moveLine(const SKoRecordedMove& move);
    static std::string endLine(int score);

    // Reads a record as write() writes it. On false `problem` names the line and what is
    // wrong, and `record` is left as it was.
    static bool parse(const std::string& text, KoGameRecord& record, std::string* problem);

    static const char* directionName(int direction);
};
