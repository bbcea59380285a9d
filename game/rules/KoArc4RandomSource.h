// The product's random source: arc4random (glibc 2.36 has it; libbsd is linked as well).
// Not seedable.
#pragma once

#include "game/rules/KoRandomSource.h"

class KoArc4RandomSource : public KoRandomSource {
public:
    uint32_t next() override;
    static KoArc4RandomSource* getInstance();
};
