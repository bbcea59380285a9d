// A reproducible random source for tests and tools: the same seed gives the same numbers
// on every machine (PCG32, fixed stream).
#pragma once

#include "game/rules/KoRandomSource.h"

class KoSeededRandomSource : public KoRandomSource {
public:
    explicit KoSeededRandomSource(uint64_t seed = 0) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t next() override;
    // Number of draws since the last seed; lets tests see that a step drew nothing.
    uint64_t getDrawCount() const { return _draws; }

private:
    uint64_t _state = 0;
    uint64_t _draws = 0;
};
