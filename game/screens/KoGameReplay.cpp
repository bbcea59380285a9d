// Replays on the game screen. Depends on: KoGrid, KoSavedGame, KoRecordedDraws, engine.
#include "game/screens/KoGameReplay.h"

#include "game/rules/KoGrid.h"
#include "game/rules/KoSavedGame.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
// Plays a recorded game by feeding a board the recorded moves together with the numbers they drew.
// setPending parks a record until takePending hands it out. setUp must run before advance: it
// writes the start as a saved game into a scratch store and has the board load it; advance then
// plays the moves as they fall due.
const char* const kTag = "KoGameReplay";

std::shared_ptr<const KoGameRecord>& pending() {
    static std::shared_ptr<const KoGameRecord> record;
    return record;
}
} // namespace

void KoGameReplay::setPending(std::shared_ptr<const KoGameRecord> record) { pending() = std::move(record); }

std::shared_ptr<const KoGameRecord> KoGameReplay::takePending() {
    std::shared_ptr<const KoGameRecord> record = pending();
    // Emptying the slot makes the record play once; the next caller gets null.
    pending().reset();
    return record;
}

KoGameReplay::KoGameReplay(const KoGameRecord& record) : _record(record) {}

KoGameReplay::~KoGameReplay() {
    // The store's file lies in the folder removed below, so the store goes first. The error_code
    // form keeps remove_all from throwing a filesystem error out of the destructor.
    _store.reset();
    if (!_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
}

bool KoGameReplay::setUp(KoGrid* grid) {
    std::error_code ec;
    std::string dirTemplate = (std::filesystem::temp_directory_path(ec) / "numbrook-replay-XXXXXX").string();
    // mkdtemp writes the real name over the X characters, so it needs a writable buffer.
    if (ec || !::mkdtemp(dirTemplate.data())) {
        ENG_WARN(kTag, "no replay: no scratch folder (%s)", std::strerror(errno));
        return false;
    }
    _dir = dirTemplate;
    _store = std::make_unique<eng::SettingsStore>(_dir + "/settings.json");
    KoSavedGame start;
    start.simpleGrid = _record.start;
    start.tileQueue = _record.deck;
    start.nextTile = _record.next;
    start.write(*_store);
    // The board gets a raw pointer; this object keeps ownership of the store.
    grid->setSettingsStore(_store.get());
    if (!grid->load()) {
        ENG_WARN(kTag, "no replay: the board refuses the record's start");
        return false;
    }
    _playing = !_record.moves.empty();
    return true;
}

void KoGameReplay::advance(KoGrid* grid, float dt) {
    if (!_playing) return;
    _elapsed += dt;
    // A loop, since one long frame can cover several moves: with moves at 400 and 450 ms, a step
    // from 0.39 to 0.46 s plays both.
    while (_next < _record.moves.size() && _record.moves[_next].milliseconds <= _elapsed * 1000.0) {
        const SKoRecordedMove& move = _record.moves[_next++];
        const auto d = static_cast<KoGrid::EScreenSlideDirection>(move.direction);
        _draws.load(move.draws);
        // The recorded numbers are the current source just for this move; the previous source is
        // put back right after it.
        KoRandomSource* previous = KoRandomSource::setCurrent(&_draws);
        grid->slideScreenBegin(d);
        grid->slideScreenMoving(d, 80);
        grid->slideScreenComplete(d);
        KoRandomSource::setCurrent(previous);
        // Too many or too few numbers used means the board no longer follows the record, so
        // jumping to the end stops the replay. _next is already advanced, so the log counts moves
        // from 1.
        if (!_draws.usedExactly()) {
            ENG_WARN(kTag, "the replay leaves its record at move %zu: the board drew other numbers", _next);
            _next = _record.moves.size();
        }
    }
    if (_next >= _record.moves.size()) _playing = false;
}
