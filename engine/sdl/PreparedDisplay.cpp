// The display started ahead of the window. Depends on SDL2, Log.
#include "engine/sdl/PreparedDisplay.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <mutex>

namespace eng {
namespace {

constexpr const char* kTag = "Surface";

// NOTE: held for the whole preparation, so a run that takes it over waits for its end and
// never calls SDL at the same time.
std::mutex gMutex;
bool gTaken = false;     // under gMutex
PreparedDisplay gResult; // under gMutex

} // namespace

void prepareDisplay() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gTaken || gResult.video) return;
    // A host that prepares the display owns the quit signals (the JVM's shutdown saves the
    // game); SDL would otherwise take SIGINT and SIGTERM if it came first.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENG_LOG(kTag, "the display could not be started ahead: %s", SDL_GetError());
        return;
    }
    gResult.video = true;
    // Loading it opens the display's GL driver, the longest part of a window's start.
    if (SDL_GL_LoadLibrary(nullptr) == 0) gResult.gl = true;
}

PreparedDisplay takePreparedDisplay() {
    std::lock_guard<std::mutex> lock(gMutex);
    gTaken = true;
    const PreparedDisplay result = gResult;
    gResult = PreparedDisplay();
    return result;
}

} // namespace eng
