// Platform log: formats one line and writes it under a lock.
#include "engine/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex gLogMutex;
std::atomic<LogHook> gHook{nullptr};

const char* priorityName(LogPriority p) {
    switch (p) {
    case LogPriority::Verbose: return "V";
    case LogPriority::Debug: return "D";
    case LogPriority::Info: return "I";
    case LogPriority::Warn: return "W";
    case LogPriority::Error: return "E";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}
} // namespace

void setLogHook(LogHook hook) { gHook.store(hook); }

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    // Text beyond 2047 characters is cut, and the line stays terminated. Formatting into a local
    // buffer needs no lock, so only the output is serialized.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (LogHook hook = gHook.load()) {
        // Runs with gLogMutex held. The mutex is not recursive, so a hook must not call logPrint
        // itself.
        hook(priority, tag ? tag : "", line);
        return;
    }
    std::fprintf(stderr, "%s %s: %s\n", priorityName(priority), tag ? tag : "", line);
}

} // namespace eng
