// Game recording. Depends on: KoGrid, KoTile, KoGameRecord, engine Log, SettingsStore.
#include "game/rules/KoGameRecorder.h"

#include "game/rules/KoGrid.h"
#include "game/rules/KoTile.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Writes a game to its record file while it is being played, by standing in as the random source
// and by looking at the board before and after each commit. begin() picks the path and starts the
// file, during() collects the draws of a gesture, beforeCommit() and afterCommit() turn them into
// a move line, and end() adds the score once. An empty path is the shared sign that nothing is
// being recorded.
const char* const kTag = "KoGameRecorder";

std::string& recordFile() {
    static std::string path;
    return path;
}
} // namespace

void KoGameRecorder::setRecordFile(const std::string& path) { recordFile() = path; }
const std::string& KoGameRecorder::getRecordFile() { return recordFile(); }

uint32_t KoGameRecorder::next() {
    // Inside during() this recorder is itself the current source, so asking getCurrent() there
    // would call this method again without end. The saved source is used instead.
    const uint32_t v = (_source ? _source : KoRandomSource::getCurrent())->next();
    _draws.push_back(v);
    return v;
}

bool KoGameRecorder::append(const std::string& text, bool truncate) {
    if (_path.empty()) return false;
    FILE* file = std::fopen(_path.c_str(), truncate ? "w" : "a");
    bool ok = file && std::fputs(text.c_str(), file) >= 0;
    // Buffered text may reach the disk only on closing, so a failed close counts as a failed
    // write. Closing after each line also hands finished moves to the system at once.
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) {
        ENG_WARN(kTag, "game record %s not written (%s); recording stops", _path.c_str(), std::strerror(errno));
        // Later calls return early until begin() chooses a path again.
        _path.clear();
    }
    return ok;
}

void KoGameRecorder::begin(const KoGrid& grid) {
    _path = recordFile();
    if (_path.empty()) {
        const std::string& store = grid.getSettingsStore()->getPath();
        const size_t slash = store.find_last_of('/');
        // The slash is kept with the folder; a store path without one gives the bare file name.
        _path = (slash == std::string::npos ? std::string() : store.substr(0, slash + 1)) + kFileName;
    }
    KoGameRecord record;
    record.start = grid.getSimpleGrid();
    record.deck = grid.getTileQueue();
    record.next = grid.getNextTile() ? grid.getNextTile()->getValue() : 0;
    _start = std::chrono::steady_clock::now();
    _ended = false;
    append(record.headerText(), true);
}

void KoGameRecorder::during(const std::function<void()>& call) {
    _source = KoRandomSource::setCurrent(this);
    call();
    KoRandomSource::setCurrent(_source);
    _source = nullptr;
}

// Has to run before the commit, which replaces the next tile.
void KoGameRecorder::beforeCommit(const KoGrid& grid) { _hand = grid.getNextTile(); }

void KoGameRecorder::afterCommit(const KoGrid& grid, int direction) {
    // A committed move draws its entry cell at least; one that moved nothing draws nothing.
    if (_draws.empty() || _path.empty() || _ended) return;
    SKoRecordedMove move;
    move.milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start).count();
    move.direction = direction;
    move.draws = _draws;
    noteEntry(grid, _hand, move);
    append(KoGameRecord::moveLine(move), false);
}

void KoGameRecorder::noteEntry(const KoGrid& grid, const KoTile* hand, SKoRecordedMove& move) {
    move.entry = -1;
    move.tile = 0;
    // An unchanged next tile means that none entered. Otherwise the board's list holds the old
    // one, so its position can be read until a merge pass removes it.
    if (grid.getNextTile() == hand || !hand) return;
    // The tile in hand entered; it stands on its cell now.
    const KoTilePosition cell = hand->getTilePosition();
    // Rows count from the bottom: on four columns, cell (3, 1) is 1 * 4 + 3 = 7.
    move.entry = cell.y * grid.getColumnNum() + cell.x;
    move.tile = grid.getNextTile() ? grid.getNextTile()->getValue() : 0;
}

void KoGameRecorder::end(const KoGrid& grid) {
    if (_ended) return;
    _ended = true;
    append(KoGameRecord::endLine(grid.getFinalScore()), false);
}
