// Platform log: the desktop stand-in for the phone's log call.
// One line per call to stderr, "<priority> <tag>: <text>". Thread-safe.
#pragma once

namespace eng {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// printf-style; never throws, never fails the caller.
void logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Tests capture log lines through a hook; nullptr restores stderr.
using LogHook = void (*)(LogPriority priority, const char* tag, const char* line);
void setLogHook(LogHook hook);

} // namespace eng

#define ENG_LOG(tag, ...) ::eng::logPrint(::eng::LogPriority::Debug, tag, __VA_ARGS__)
#define ENG_WARN(tag, ...) ::eng::logPrint(::eng::LogPriority::Warn, tag, __VA_ARGS__)
