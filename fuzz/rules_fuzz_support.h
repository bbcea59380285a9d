// Shared by the saved-game and board-load fuzz targets: the input as the five saved-game
// keys of a settings store, a snapshot to tell whether a store changed, and a check that
// aborts (so libFuzzer keeps the input) when an invariant breaks.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/rules/KoSavedGame.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#define NB_FUZZ_CHECK(cond)                                                                                  \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace nbfuzz {

// A store on a file that is never written (nothing here flushes a refused game).
inline std::string scratchStorePath(const char* name) {
    const char* dir = std::getenv("NUMBROOK_DATA_DIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid()) + ".json";
}

// Input lines, in order: the grid text, the deck text, the next tile, the finished flag,
// the tutorial flag. A missing line leaves its key absent; the next tile is a decimal
// number clamped to int, the flags are true when their line is "1".
inline void fillStore(eng::SettingsStore& store, const uint8_t* data, size_t size) {
    for (const char* key : {KoSavedGame::kSimpleGridKey, KoSavedGame::kTileQueueKey, KoSavedGame::kNextTileKey,
                            KoSavedGame::kIsFinishedKey, KoSavedGame::kIsTutorialKey})
        store.deleteValueForKey(key);
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size && lines.size() < 5; ++i) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    if (lines.size() < 5 && !line.empty()) lines.push_back(line);
    if (lines.size() > 0) store.setStringForKey(KoSavedGame::kSimpleGridKey, lines[0]);
    if (lines.size() > 1) store.setStringForKey(KoSavedGame::kTileQueueKey, lines[1]);
    if (lines.size() > 2) {
        long long n = std::strtoll(lines[2].c_str(), nullptr, 10);
        if (n < INT_MIN) n = INT_MIN;
        if (n > INT_MAX) n = INT_MAX;
        store.setIntegerForKey(KoSavedGame::kNextTileKey, static_cast<int>(n));
    }
    if (lines.size() > 3) store.setBoolForKey(KoSavedGame::kIsFinishedKey, lines[3] == "1");
    if (lines.size() > 4) store.setBoolForKey(KoSavedGame::kIsTutorialKey, lines[4] == "1");
}

// The five keys as text, absent ones marked, to compare a store before and after.
inline std::string snapshot(const eng::SettingsStore& store) {
    std::string s;
    for (const char* key : {KoSavedGame::kSimpleGridKey, KoSavedGame::kTileQueueKey, KoSavedGame::kNextTileKey,
                            KoSavedGame::kIsFinishedKey, KoSavedGame::kIsTutorialKey}) {
        s += key;
        s += store.hasKey(key) ? "=" + store.getStringForKey(key, "") + "/" +
                                     std::to_string(store.getIntegerForKey(key, 0)) + "/" +
                                     std::to_string(store.getBoolForKey(key, false))
                               : " absent";
        s += '\n';
    }
    return s;
}

// Log lines are counted, not printed: a fuzz run would drown in them.
inline int& discardedLines() {
    static int n = 0;
    return n;
}
inline void countLogLine(eng::LogPriority, const char*, const char* line) {
    if (std::string(line).find("saved game discarded") != std::string::npos) ++discardedLines();
}

} // namespace nbfuzz
