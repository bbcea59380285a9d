// The platform log: formats one line and writes it under a lock to the log file in the
// writable folder, and to stderr when asked.
// Depends on: engine/core/FileUtils.h.
#include "host/ZoPlatformLog.h"

#include "engine/core/FileUtils.h"

#include <sys/time.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {
const char* const kFileName = "numbrook.log";
// Past this size the file is renamed to "numbrook.log.1" (replacing the previous one) and a
// new one begun, so the log never holds more than about twice this.
const long kRotateBytes = 1L << 20;

std::mutex g_mutex;
FILE* g_file = nullptr;
std::string g_filePath;   // of g_file; the writable folder may change (tests, --data-dir)
long g_fileBytes = 0;
std::atomic<int> g_stderr{-1}; // -1: not decided yet (read the environment), 0 or 1
std::atomic<ZoPlatformLogHook> g_hook{nullptr};

char priorityLetter(int prio) {
    switch (prio) {
    case ZO_LOG_VERBOSE: return 'V';
    case ZO_LOG_DEBUG: return 'D';
    case ZO_LOG_INFO: return 'I';
    case ZO_LOG_WARN: return 'W';
    case ZO_LOG_ERROR: return 'E';
    default: return '?';
    }
}

bool stderrWanted() {
    int mode = g_stderr.load();
    if (mode < 0) {
        const char* env = std::getenv("NUMBROOK_LOG_STDERR");
        const int fromEnv = (env && std::strcmp(env, "1") == 0) ? 1 : 0;
        // A setter call that came first wins.
        g_stderr.compare_exchange_strong(mode, fromEnv);
        mode = g_stderr.load();
    }
    return mode == 1;
}

// Called with g_mutex held.
FILE* fileFor(const std::string& path) {
    if (g_file && path == g_filePath) return g_file;
    if (g_file) std::fclose(g_file);
    g_file = std::fopen(path.c_str(), "ae");
    g_filePath = path;
    g_fileBytes = 0;
    if (g_file) {
        std::fseek(g_file, 0, SEEK_END);
        g_fileBytes = std::ftell(g_file);
    }
    return g_file;
}

// Called with g_mutex held, after a line was written.
void rotateIfFull() {
    if (!g_file || g_fileBytes < kRotateBytes) return;
    std::fclose(g_file);
    const std::string old = g_filePath + ".1";
    std::rename(g_filePath.c_str(), old.c_str());
    g_file = std::fopen(g_filePath.c_str(), "we");
    g_fileBytes = 0;
}
} // namespace

extern "C" {

int zoPlatformLogPrint(int prio, const char* tag, const char* fmt, ...) {
    char text[2048];
    text[0] = '\0';
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
    }
    for (char* p = text; *p; ++p)
        if (*p == '\n' || *p == '\r') *p = ' ';
    if (!tag) tag = "";

    struct timeval now;
    gettimeofday(&now, nullptr);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  int(now.tv_usec / 1000));
    // Outside the lock: the file utilities have a lock of their own.
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + kFileName;
    const bool toStderr = stderrWanted();

    std::lock_guard<std::mutex> lock(g_mutex);
    bool written = false;
    if (ZoPlatformLogHook hook = g_hook.load()) {
        hook(prio, tag, text);
        written = true;
    }
    if (toStderr) {
        std::fprintf(stderr, "%c %s: %s\n", priorityLetter(prio), tag, text);
        written = true;
    }
    if (FILE* f = fileFor(path)) {
        const int n = std::fprintf(f, "%s %c %s: %s\n", stamp, priorityLetter(prio), tag, text);
        std::fflush(f);
        if (n > 0) {
            g_fileBytes += n;
            written = true;
        }
        rotateIfFull();
    }
    return written ? int(std::strlen(text)) : -1;
}

void zoPlatformLogSetStderr(bool enable) { g_stderr.store(enable ? 1 : 0); }

const char* zoPlatformLogFileName() { return kFileName; }

void zoPlatformLogSetHook(ZoPlatformLogHook hook) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_hook.store(hook);
}

} // extern "C"
