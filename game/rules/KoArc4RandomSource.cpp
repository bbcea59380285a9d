// The product's random source. Depends on: libc's arc4random (glibc 2.36, or libbsd).
#include "game/rules/KoArc4RandomSource.h"

#include <stdlib.h>

uint32_t KoArc4RandomSource::next() {
    return ::arc4random();
}

KoArc4RandomSource* KoArc4RandomSource::getInstance() {
    static KoArc4RandomSource instance;
    return &instance;
}
