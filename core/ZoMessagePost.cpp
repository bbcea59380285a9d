// ZoMessagePost: the registered post function. Depends on: engine Log.
#include "core/ZoMessagePost.h"

#include "engine/core/Log.h"

#include <atomic>

namespace {
// Constant-initialised, so a registration from another file's static initialiser is safe.
std::atomic<ZoMessagePost::PostFunc> gPoster{nullptr};
} // namespace

void ZoMessagePost::setPoster(PostFunc poster) { gPoster.store(poster); }

void ZoMessagePost::post(int id, void* param1, void* param2) {
    PostFunc poster = gPoster.load();
    if (!poster) {
        ENG_WARN("ZoMessagePost", "message %d dropped: no dispatch registered", id);
        return;
    }
    poster(id, param1, param2);
}
