// Next-tile deck. Depends on: KoRandomSource.
#include "game/rules/KoTileDeck.h"

#include "game/rules/KoRandomSource.h"

#include <cstddef>
#include <cstdint>

// Keeps the deck as plain numbers in a queue that the caller owns. The queue stays in sorted order
// and the randomness lies in the draw, which picks a random index and erases it, so a refill comes
// only when every entry has been used.
std::vector<int> KoTileDeck::createPseudorandom(const std::vector<int>& counts) {
    std::vector<int> deck;
    for (size_t i = 0; i < counts.size(); ++i)
        for (int n = 0; n < counts[i]; ++n)
            deck.push_back(static_cast<int>(i) + 1);
    return deck;
}

SKoDeckDraw KoTileDeck::draw(std::vector<int>& queue, int maxLevel) {
    SKoDeckDraw result;
    if (queue.empty()) {
        std::vector<int> counts{4, 4, 4};
        if (maxLevel > 3 && (KoRandomSource::draw() & 1u) == 0) counts.push_back(1);
        queue = createPseudorandom(counts);
        result.refilled = true;
    }
    const uint32_t index = KoRandomSource::draw() % static_cast<uint32_t>(queue.size());
    const int entry = queue[index];
    queue.erase(queue.begin() + static_cast<long>(index));
    if (entry >= 1 && entry <= 3) {
        result.value = entry;
    } else if (maxLevel / 2 == 0) {
        result.value = 3;
    } else {
        // Picks a level from 2 to maxLevel / 2 + 1: with maxLevel 7 the remainder is 0 to 2, so
        // the level is 2, 3 or 4.
        result.level = 2 + static_cast<int>(KoRandomSource::draw() % static_cast<uint32_t>(maxLevel / 2));
    }
    return result;
}
