// A recorded game shown on the game screen at its own pace: the record's start is loaded on
// the board, and each move is played at its recorded time with the numbers it drew. The
// board plays on a settings store of its own, so a replay never touches the player's saved
// game or best score. Depends on: KoGameRecord, KoRecordedDraws, KoGrid, KoSavedGame,
// engine SettingsStore and Log.
#pragma once

#include "game/rules/KoGameRecord.h"
#include "game/rules/KoRecordedDraws.h"

#include <memory>
#include <string>

class KoGrid;

namespace eng {
class SettingsStore;
}

class KoGameReplay {
public:
    explicit KoGameReplay(const KoGameRecord& record);
    ~KoGameReplay();

    // The replay the next game screen shows (the command line's --replay), or null.
    static void setPending(std::shared_ptr<const KoGameRecord> record);
    static std::shared_ptr<const KoGameRecord> takePending();

    // Loads the start on `grid`; false (one log line) when the board refuses it.
    bool setUp(KoGrid* grid);
    // `dt` seconds later: plays the moves whose time has come.
    void advance(KoGrid* grid, float dt);
    // Moves are still to come: the player's gestures wait.
    bool isPlaying() const { return _playing; }

private:
    KoGameRecord _record;
    std::string _dir;
    std::unique_ptr<eng::SettingsStore> _store;
    KoRecordedDraws _draws;
    double _elapsed = 0;
    size_t _next = 0;
    bool _playing = false;
};
