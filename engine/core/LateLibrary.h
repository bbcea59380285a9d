// A shared library opened when it is first needed (dlopen of its soname) rather than when
// the program starts: every library linked at start is mapped and relocated, with all of
// its own dependencies, by every run, even one that never uses it.
// Depends on: dlopen; engine/core/Log.h.
//
// NOTE: all functions or none: a library that lacks one of them counts as missing. A
// missing library is logged once; its callers then fail as the library reports a failure.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace eng {

class LateLibrary {
public:
    // `names` and `slots` have `count` entries; load() fills slot i with function names[i].
    // `whenMissing` ends the log line of a missing library ("sound is off").
    LateLibrary(const char* soname, const char* const* names, void** slots, size_t count, const char* whenMissing);

    // Opens the library on the first call (any thread); true when it and every function are there.
    bool load();
    // True once loaded; never loads.
    bool isLoaded() const { return _loaded.load(std::memory_order_acquire); }
    // Function i, or nullptr while not loaded.
    void* slot(size_t i) const { return isLoaded() ? _slots[i] : nullptr; }
    // The soname to open instead; only before the first load (tests).
    void setSoname(const char* soname) { _soname = soname; }

private:
    void open();

    std::string _soname;
    const char* const* _names;
    void** _slots;
    size_t _count;
    const char* _whenMissing;
    std::once_flag _once;
    std::atomic<bool> _loaded{false};
};

} // namespace eng

// Calls function `index` of LateLibrary `lib`, typed as our own declaration `fn`, loading the
// library first; `failed` when it is missing.
#define ENG_LATE_CALL(lib, index, fn, failed, ...) \
    ((lib).load() ? reinterpret_cast<decltype(&fn)>((lib).slot(index))(__VA_ARGS__) : (failed))
// The same without loading: for releasing what only a loaded library can have made.
#define ENG_LATE_CALL_IF_LOADED(lib, index, fn, ...) \
    do {                                             \
        if ((lib).isLoaded()) reinterpret_cast<decltype(&fn)>((lib).slot(index))(__VA_ARGS__); \
    } while (0)
