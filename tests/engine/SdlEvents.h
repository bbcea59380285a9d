// Mouse events as SDL's video driver queues them, for tests that drive the engine's input
// translation (the left button unless told, motion with the left button held).
#pragma once

#include <SDL.h>

namespace nbtest {

// Queues one mouse event at window pixel (x, y); false when SDL's queue refused it.
inline bool pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    }
    return SDL_PushEvent(&e) == 1;
}

} // namespace nbtest
