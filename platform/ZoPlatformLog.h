// The platform log: one line per call, priority, tag and printf-style text. Lines go to
// "numbrook.log" in the writable folder (rotated once it passes a size) and, when asked, to
// stderr. A log that is not a regular file (a FIFO, a link, a folder) is never opened through:
// the lines then go to stderr, which one line says. Thread-safe: host threads log too.
// Declarations only; host/ZoPlatformLog.cpp writes the lines.
#pragma once

enum EZoLogPriority {
    ZO_LOG_VERBOSE = 2,
    ZO_LOG_DEBUG = 3,
    ZO_LOG_INFO = 4,
    ZO_LOG_WARN = 5,
    ZO_LOG_ERROR = 6,
};

extern "C" {

// Returns the number of text bytes written (after formatting), or -1 when nothing could be
// written anywhere. A line break inside the text becomes a blank, so one call stays one line.
int zoPlatformLogPrint(int prio, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Also copy every line to stderr (the launcher's --verbose). Until this is called,
// NUMBROOK_LOG_STDERR=1 in the environment asks for the copy; once called, the setter decides.
void zoPlatformLogSetStderr(bool enable);

// File name of the log inside the writable folder.
const char* zoPlatformLogFileName();

// Tests see each line as it is written: (priority, tag, text). nullptr removes the hook.
// The hook runs under the log's lock and must not log.
typedef void (*ZoPlatformLogHook)(int prio, const char* tag, const char* text);
void zoPlatformLogSetHook(ZoPlatformLogHook hook);

} // extern "C"
