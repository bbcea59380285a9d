// The saved game as stored in the engine's settings store: the board's simple grid, the
// undrawn deck, the next tile's value and two flags, under the keys "GameSimpleGrid",
// "GameTileQueue", "GameNextTile", "GameIsFinished" and "GameIsTutorial".
// The reader accepts only what the writer produces, so a damaged store can never put a
// tile outside the board. Depends on: engine SettingsStore, core ZoString/ZoStringList.
#pragma once

#include <string>
#include <vector>

namespace eng {
class SettingsStore;
}

class KoSavedGame {
public:
    static constexpr const char* kSimpleGridKey = "GameSimpleGrid";
    static constexpr const char* kTileQueueKey = "GameTileQueue";
    static constexpr const char* kNextTileKey = "GameNextTile";
    static constexpr const char* kIsFinishedKey = "GameIsFinished";
    static constexpr const char* kIsTutorialKey = "GameIsTutorial";

    std::vector<int> simpleGrid; // index y * columns + x, 0 = empty
    std::vector<int> tileQueue;  // deck entries 1..4 in draw order
    int nextTile = 0;            // value of the tile in hand
    bool isFinished = false;
    bool isTutorial = false;

    // Decimal numbers joined with ","; "" for none.
    static std::string joinNumbers(const std::vector<int>& numbers);
    // The inverse of joinNumbers: "" gives no numbers; false for anything joinNumbers
    // never writes (an empty entry, a sign-less non-digit, a number out of int range).
    static bool splitNumbers(const std::string& text, std::vector<int>& numbers);

    // Writes the five keys and flushes the store. The grid is written only when it has at
    // least 2 cells. False when the flush failed (the store logged it).
    bool write(eng::SettingsStore& store) const;
    // Reads the five keys (absent keys read as "", "", 0, false, false) and checks them
    // against a board of columns x rows. On false, `problem` says what was wrong and this
    // object is left unchanged; the store is never written.
    bool read(const eng::SettingsStore& store, int columns, int rows, std::string* problem);
};
