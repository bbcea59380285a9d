/*
 * Opens a shared library once, fills the caller's slot table by name, and publishes success
 * through a release store that isLoaded() and slot() read before any slot is used.
 */
#include "engine/core/LateLibrary.h"

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace eng {

namespace {
const char* kTag = "library";
}

// Only the soname is copied; the name table, slots and message must outlive this object.
LateLibrary::LateLibrary(const char* soname, const char* const* names, void** slots, size_t count,
                         const char* whenMissing)
    : _soname(soname), _names(names), _slots(slots), _count(count), _whenMissing(whenMissing) {}

bool LateLibrary::load() {
    // A failed attempt also uses up the flag, so later calls return false without retrying or
    // logging again.
    std::call_once(_once, [this] { open(); });
    return isLoaded();
}

void LateLibrary::open() {
#ifdef __EMSCRIPTEN__
    // The page links everything statically and opens no library.
    (void)_names;
    (void)_count;
    ENG_WARN(kTag, "%s cannot be opened in a page: %s", _soname.c_str(), _whenMissing);
#else
    void* lib = dlopen(_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        // dlerror() clears its message when read, so it is called once and kept.
        const char* why = dlerror();
        ENG_WARN(kTag, "%s is missing (%s): %s", _soname.c_str(), why ? why : "not found", _whenMissing);
        return;
    }
    for (size_t i = 0; i < _count; ++i) {
        _slots[i] = dlsym(lib, _names[i]);
        if (!_slots[i]) {
            ENG_WARN(kTag, "%s is missing %s (too old?): %s", _soname.c_str(), _names[i], _whenMissing);
            // Slots filled before the gap now hold stale addresses; slot() hides them because
            // _loaded stays false.
            dlclose(lib);
            return;
        }
    }
    // Open for the rest of the process: what it made may live until exit.
    _loaded.store(true, std::memory_order_release);
#endif
}

} // namespace eng
