// arc4random for the page, on getentropy (the browser's crypto.getRandomValues). Buffered:
// each refill asks for 256 bytes, the most getentropy gives at once.
#include <stdlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

extern "C" uint32_t arc4random(void) {
    static unsigned char pool[256];
    static size_t used = sizeof pool;
    if (used + sizeof(uint32_t) > sizeof pool) {
        if (getentropy(pool, sizeof pool) != 0) {
            // No entropy source at all: nothing random can be given, and a game must not
            // silently repeat itself.
            std::fputs("arc4random: getentropy failed\n", stderr);
            abort();
        }
        used = 0;
    }
    uint32_t value;
    std::memcpy(&value, pool + used, sizeof value);
    used += sizeof value;
    return value;
}
