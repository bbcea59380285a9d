// The one source of every random choice of the puzzle (opening tiles, cells, deck draws,
// entry cells). The product draws from arc4random; tests and tools install a seeded source
// so that a game replays exactly. Depends on: KoArc4RandomSource.
#pragma once

#include <cstdint>

class KoRandomSource {
public:
    virtual ~KoRandomSource() = default;
    // A uniform 32-bit number.
    virtual uint32_t next() = 0;

    // The process-wide source; arc4random until another one is installed.
    static KoRandomSource* getCurrent();
    // Installs `source` (not owned; it must outlive its use) and returns the one it
    // replaces. nullptr goes back to arc4random.
    static KoRandomSource* setCurrent(KoRandomSource* source);
    // One draw from the current source.
    static uint32_t draw() { return getCurrent()->next(); }
};
