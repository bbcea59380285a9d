// Saved game: texts, store keys and the strict reader. Depends on: engine SettingsStore,
// KoTileValue.
#include "game/rules/KoSavedGame.h"

#include "game/rules/KoTileValue.h"

#include "engine/SettingsStore.h"

#include <climits>
#include <cstdlib>

std::string KoSavedGame::joinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

namespace {

// One entry as joinNumbers writes it: an optional "-" and 1 to 10 digits, within int range.
bool parseEntry(const std::string& entry, int& value) {
    size_t digits = entry.size();
    size_t start = 0;
    if (!entry.empty() && entry[0] == '-') {
        start = 1;
        --digits;
    }
    if (digits == 0 || digits > 10) return false;
    for (size_t i = start; i < entry.size(); ++i)
        if (entry[i] < '0' || entry[i] > '9') return false;
    const long long number = std::strtoll(entry.c_str(), nullptr, 10);
    if (number < INT_MIN || number > INT_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

bool KoSavedGame::splitNumbers(const std::string& text, std::vector<int>& numbers) {
    std::vector<int> parsed;
    if (!text.empty()) {
        size_t start = 0;
        while (true) {
            const size_t comma = text.find(',', start);
            const std::string entry =
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            int value = 0;
            if (!parseEntry(entry, value)) return false;
            parsed.push_back(value);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    numbers.swap(parsed);
    return true;
}

bool KoSavedGame::write(eng::SettingsStore& store) const {
    if (simpleGrid.size() >= 2) store.setStringForKey(kSimpleGridKey, joinNumbers(simpleGrid));
    store.setBoolForKey(kIsFinishedKey, isFinished);
    store.setStringForKey(kTileQueueKey, joinNumbers(tileQueue));
    store.setIntegerForKey(kNextTileKey, nextTile);
    store.setBoolForKey(kIsTutorialKey, isTutorial);
    return store.flush();
}

bool KoSavedGame::read(const eng::SettingsStore& store, int columns, int rows, std::string* problem) {
    auto fail = [problem](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    KoSavedGame loaded;
    const std::string gridText = store.getStringForKey(kSimpleGridKey, "");
    if (!splitNumbers(gridText, loaded.simpleGrid)) return fail("GameSimpleGrid is not a list of numbers");
    if (columns <= 0 || rows <= 0 || loaded.simpleGrid.size() != static_cast<size_t>(columns) * rows)
        return fail("GameSimpleGrid holds " + std::to_string(loaded.simpleGrid.size()) + " cells, not " +
                    std::to_string(columns * rows));
    for (int v : loaded.simpleGrid)
        if (v != 0 && !KoTileValue::isTileValue(v))
            return fail("GameSimpleGrid holds the value " + std::to_string(v));

    const std::string queueText = store.getStringForKey(kTileQueueKey, "");
    if (!splitNumbers(queueText, loaded.tileQueue)) return fail("GameTileQueue is not a list of numbers");
    for (int entry : loaded.tileQueue)
        if (entry < 1 || entry > 4) return fail("GameTileQueue holds the entry " + std::to_string(entry));

    loaded.nextTile = store.getIntegerForKey(kNextTileKey, 0);
    if (!KoTileValue::isTileValue(loaded.nextTile))
        return fail("GameNextTile holds the value " + std::to_string(loaded.nextTile));

    loaded.isFinished = store.getBoolForKey(kIsFinishedKey, false);
    loaded.isTutorial = store.getBoolForKey(kIsTutorialKey, false);
    *this = std::move(loaded);
    return true;
}
