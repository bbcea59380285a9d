// Registers the dispatch's postMessage as the core room's post function when the library
// loads (see core/ZoMessagePost.h). Depends on: ZoMessageDispatch.
#include "core/ZoMessagePost.h"
#include "messaging/ZoMessageDispatch.h"

namespace {
void postThroughDispatch(int id, void* param1, void* param2) {
    ZoMessageDispatch::shareDispatch()->postMessage(id, param1, param2);
}

[[maybe_unused]] const bool gInstalled = (ZoMessagePost::setPoster(&postThroughDispatch), true);
} // namespace
