// Saved game: texts, store keys and the strict reader. Depends on: engine SettingsStore,
// core ZoString/ZoStringList, KoTileValue.
#include "game/rules/KoSavedGame.h"

#include "game/rules/KoTileValue.h"

#include "core/ZoString.h"
#include "core/ZoStringList.h"
#include "engine/core/SettingsStore.h"

#include <climits>
#include <cstdlib>

// Turns the board, deck and flags into comma-separated texts and plain settings, and back again.
// Writing stores the values and ends with a flush. Reading fills a separate object: each list is
// first checked for its form, field by field, then its numbers are checked against the board size
// and the allowed values. The result replaces the caller's object after the last check has passed,
// so a refused save changes nothing.
std::string KoSavedGame::joinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

namespace {

// One field as joinNumbers writes it: the strict conversion, plus what it lets through
// (an empty field, a decimal point, a lone "-") and what atoi cannot hold.
bool parseField(const ZoString& field, int& value) {
    const int length = field.getLength();
    // Eleven characters hold the longest int, -2147483648, and keep the number well inside long
    // long for strtoll below.
    if (length == 0 || length > 11) return false;
    // Called for its refusal alone: a bad field is reported by throwing an int, and the converted
    // value is dropped.
    try {
        (void)field.asInt(true, 0);
    } catch (int) {
        return false;
    }
    const char* text = field;
    const int start = text[0] == '-' ? 1 : 0;
    if (start == length) return false;
    // From here on the field is an optional "-" and digits, so strtoll reads it to the end; "1.5"
    // and "+7" do not pass.
    for (int i = start; i < length; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const long long number = std::strtoll(text, nullptr, 10);
    if (number < INT_MIN || number > INT_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

bool KoSavedGame::splitNumbers(const std::string& text, std::vector<int>& numbers) {
    std::vector<int> parsed;
    if (!text.empty()) {
        // NOTE: split drops a trailing empty field and a ZoString holds at most kMaxLength
        // bytes; neither may turn a damaged text into an acceptable one.
        if (text.back() == ',' || text.size() > static_cast<size_t>(ZoString::kMaxLength)) return false;
        ZoStringList fields;
        fields.split(ZoString(text), ZoString(","));
        for (int i = 0; i < fields.getCount(); ++i) {
            int value = 0;
            if (!parseField(fields[i], value)) return false;
            parsed.push_back(value);
        }
    }
    // Swapped in after the last field has parsed, so on failure the caller's list keeps its old
    // content.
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
    // Passes the reason on if the caller asked for one (problem may be null) and gives false, so a
    // check can end in a single return.
    auto fail = [problem](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    KoSavedGame loaded;
    const std::string gridText = store.getStringForKey(kSimpleGridKey, "");
    if (!splitNumbers(gridText, loaded.simpleGrid)) return fail("GameSimpleGrid is not a list of numbers");
    // A 4 x 4 board needs exactly 16 numbers. An absent or empty grid text parses as no numbers
    // and is refused here, since a board with positive sides has at least one cell.
    if (columns <= 0 || rows <= 0 || loaded.simpleGrid.size() != static_cast<size_t>(columns) * rows)
        return fail("GameSimpleGrid holds " + std::to_string(loaded.simpleGrid.size()) + " cells, not " +
                    std::to_string(columns * rows));
    for (int v : loaded.simpleGrid)
        if (v != 0 && !KoTileValue::isBoardValue(v))
            return fail("GameSimpleGrid holds the value " + std::to_string(v));

    const std::string queueText = store.getStringForKey(kTileQueueKey, "");
    if (!splitNumbers(queueText, loaded.tileQueue)) return fail("GameTileQueue is not a list of numbers");
    // An empty deck passes: the loop has nothing to refuse.
    for (int entry : loaded.tileQueue)
        if (entry < 1 || entry > 4) return fail("GameTileQueue holds the entry " + std::to_string(entry));

    loaded.nextTile = store.getIntegerForKey(kNextTileKey, 0);
    if (!KoTileValue::isBoardValue(loaded.nextTile))
        return fail("GameNextTile holds the value " + std::to_string(loaded.nextTile));

    loaded.isFinished = store.getBoolForKey(kIsFinishedKey, false);
    loaded.isTutorial = store.getBoolForKey(kIsTutorialKey, false);
    *this = std::move(loaded);
    return true;
}
