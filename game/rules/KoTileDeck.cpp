// Next-tile deck. Depends on: KoRandomSource.
#include "game/rules/KoTileDeck.h"

#include "game/rules/KoRandomSource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Turns deck entries into draws. The vector form of draw lends its storage to the array form,
// which refills an empty deck, takes one entry out at a random index and maps it to a tile value
// or a level.
std::vector<int> KoTileDeck::createPseudorandom(const std::vector<int>& counts) {
    std::vector<int> deck;
    for (size_t i = 0; i < counts.size(); ++i)
        for (int n = 0; n < counts[i]; ++n)
            deck.push_back(static_cast<int>(i) + 1);
    return deck;
}

SKoDeckDraw KoTileDeck::draw(std::vector<int>& queue, int maxLevel) {
    int count = static_cast<int>(queue.size());
    // A refill writes through the raw pointer, so the vector must have room for kMaxEntries first;
    // `count` tracks the live entries and the vector is cut back to it afterwards.
    queue.resize(std::max(queue.size(), static_cast<size_t>(kMaxEntries)));
    const SKoDeckDraw result = draw(queue.data(), count, maxLevel, *KoRandomSource::getCurrent());
    queue.resize(static_cast<size_t>(count));
    return result;
}

SKoDeckDraw KoTileDeck::draw(int* entries, int& count, int maxLevel, KoRandomSource& random) {
    SKoDeckDraw result;
    if (count <= 0) {
        // Four of each, unshuffled: the draw below picks at random.
        count = 0;
        for (int value = 1; value <= 3; ++value)
            for (int n = 0; n < 4; ++n)
                entries[count++] = value;
        // The random source is asked here only when maxLevel is above 3, so the count of numbers
        // one draw consumes varies.
        if (maxLevel > 3 && (random.next() & 1u) == 0) entries[count++] = 4;
        result.refilled = true;
    }
    const uint32_t index = random.next() % static_cast<uint32_t>(count);
    const int entry = entries[index];
    std::copy(entries + index + 1, entries + count, entries + index);
    --count;
    if (entry >= 1 && entry <= 3) {
        result.value = entry;
    } else if (maxLevel / 2 == 0) {
        result.value = 3;
    } else {
        // With maxLevel 5, 5 / 2 = 2, so the level is 2 or 3.
        result.level = 2 + static_cast<int>(random.next() % static_cast<uint32_t>(maxLevel / 2));
    }
    return result;
}
