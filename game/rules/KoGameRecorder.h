// Records the game being played into a KoGameRecord file, line by line as it goes: the
// starting position when a game begins (new or resumed), one line per committed move, the
// score at the end. The game view makes every call of a gesture on the board through
// `during`; for each such call it is the game's random source and passes every draw on to
// the one it stands in for, so the numbers a move draws (its entry cell may be drawn while
// the finger still moves) are the move's.
// A file that cannot be written is reported once and recording stops; the game plays on.
// Depends on: KoGrid, KoTile, KoGameRecord, KoRandomSource, engine Log.
#pragma once

#include "game/rules/KoGameRecord.h"
#include "game/rules/KoRandomSource.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class KoGrid;
class KoTile;

class KoGameRecorder : public KoRandomSource {
public:
    static constexpr const char* kFileName = "game-record.txt";

    // The record file of the game views to come: `path`, or, when empty, kFileName beside
    // the board's settings store (the saved game).
    static void setRecordFile(const std::string& path);
    static const std::string& getRecordFile();

    // A game begins on `grid`: the file is started again with its position.
    void begin(const KoGrid& grid);
    // A gesture begins: what was drawn before is no move's.
    void beginGesture() { _draws.clear(); }
    // Runs `call` (one of the board's slide calls) with this recorder as the random source.
    void during(const std::function<void()>& call);
    // Around the board's slideScreenComplete: the move's line, when it moved.
    void beforeCommit(const KoGrid& grid);
    void afterCommit(const KoGrid& grid, int direction);
    // The game has ended: the score line.
    void end(const KoGrid& grid);

    const std::string& getPath() const { return _path; }
    // After a committed move on `grid` whose next tile was `hand` before it: the cell the
    // tile entered and the tile drawn after it, into `move` (-1 and 0 when none entered).
    static void noteEntry(const KoGrid& grid, const KoTile* hand, SKoRecordedMove& move);
    uint32_t next() override;

private:
    bool append(const std::string& text, bool truncate);

    std::string _path; // empty: not recording
    std::chrono::steady_clock::time_point _start;
    KoRandomSource* _source = nullptr; // during a call: the source it stands in for
    std::vector<uint32_t> _draws;
    KoTile* _hand = nullptr; // the next tile before the commit (compared only)
    bool _ended = false;
};
