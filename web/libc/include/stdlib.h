// The page's C library completes emscripten's: it has no arc4random (glibc 2.36 and
// libbsd do). Only the web build puts this folder on the include path.
#pragma once
#include_next <stdlib.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
uint32_t arc4random(void);
#ifdef __cplusplus
}
#endif
