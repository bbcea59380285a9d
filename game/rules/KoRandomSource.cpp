// Random sources: the process-wide current source, arc4random, and the seeded PCG32.
// Depends on: libc's arc4random.
#include "game/rules/KoRandomSource.h"

#include "game/rules/KoArc4RandomSource.h"
#include "game/rules/KoSeededRandomSource.h"

#include <stdlib.h>

namespace {
// Null means that no source was installed, and getCurrent then falls back to the arc4random
// instance.
KoRandomSource* sCurrent = nullptr;
}

KoRandomSource* KoRandomSource::getCurrent() {
    return sCurrent ? sCurrent : KoArc4RandomSource::getInstance();
}

KoRandomSource* KoRandomSource::setCurrent(KoRandomSource* source) {
    // Read through getCurrent, so the caller gets a usable source even when none was installed and
    // can pass it back later to restore the earlier behaviour.
    KoRandomSource* previous = getCurrent();
    sCurrent = source;
    return previous;
}

uint32_t KoArc4RandomSource::next() { return ::arc4random(); }

KoArc4RandomSource* KoArc4RandomSource::getInstance() {
    static KoArc4RandomSource instance;
    return &instance;
}

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
} // namespace

void KoSeededRandomSource::reseed(uint64_t seed) {
    _state = 0;
    _draws = 0;
    // This step from state 0 leaves kIncrement; the seed is added to that and the second step
    // mixes it in. The count is cleared last because both steps raise it.
    next();
    _state += seed;
    next();
    _draws = 0;
}

uint32_t KoSeededRandomSource::next() {
    uint64_t old = _state;
    _state = old * kMultiplier + kIncrement;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    ++_draws;
    // Rotates right by rot, 0 to 31. The mask keeps the left shift legal for rot 0, where a shift
    // by 32 would be undefined; a shift by 0 just ORs the number with itself.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
