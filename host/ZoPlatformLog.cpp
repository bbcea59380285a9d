// The platform log: formats one line and writes it under a lock to the log file in the
// writable folder, and to stderr when asked.
// Depends on: engine/core/FileUtils.h.
#include "platform/ZoPlatformLog.h"

#include "engine/core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// Never destroyed: threads and other singletons may still log during exit.
struct LogFile {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path; // of file; the writable folder may change (tests, --data-dir)
    long bytes = 0;
    bool refused = false; // path cannot be used: the lines go to stderr
};
LogFile& logFile() {
    static LogFile* state = new LogFile();
    return *state;
}
std::atomic<int> g_stderr{-1}; // -1: not set (the environment decides), 0 or 1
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

// The setter's answer once it was called; until then NUMBROOK_LOG_STDERR=1, read at each line.
bool stderrWanted() {
    const int mode = g_stderr.load();
    if (mode >= 0) return mode == 1;
    const char* env = std::getenv("NUMBROOK_LOG_STDERR");
    return env && std::strcmp(env, "1") == 0;
}

// Opens the log for appending without blocking (a FIFO in its place would hang the caller)
// and without following a link; only a regular file is used. Null, with errno, otherwise.
FILE* openLog(const std::string& path, int extraFlags) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "a");
    if (!file) ::close(fd);
    return file;
}

// Called with the lock held: the log can no longer use `path`; said once on stderr.
void refuse(LogFile& log, int err) {
    log.refused = true;
    std::fprintf(stderr, "W ZoPlatformLog: cannot log to %s (%s); logging to stderr instead\n", log.path.c_str(),
                 err == ELOOP                                      ? "it is a symbolic link"
                 : err == EINVAL || err == ENXIO || err == EISDIR ? "it is not a regular file"
                                                                   : std::strerror(err));
}

// Called with the lock held.
FILE* fileFor(LogFile& log, const std::string& path) {
    if (path == log.path && (log.file || log.refused)) return log.file;
    if (log.file) std::fclose(log.file);
    log.path = path;
    log.bytes = 0;
    log.refused = false;
    log.file = openLog(path, 0);
    if (!log.file) {
        refuse(log, errno);
        return nullptr;
    }
    std::fseek(log.file, 0, SEEK_END);
    log.bytes = std::ftell(log.file);
    return log.file;
}

// Called with the lock held, after a line was written.
void rotateIfFull(LogFile& log) {
    if (!log.file || log.bytes < kRotateBytes) return;
    std::fclose(log.file);
    const std::string old = log.path + ".1";
    std::rename(log.path.c_str(), old.c_str());
    log.file = openLog(log.path, O_TRUNC);
    log.bytes = 0;
    if (!log.file) refuse(log, errno);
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

    LogFile& log = logFile();
    std::lock_guard<std::mutex> lock(log.mutex);
    bool written = false;
    if (ZoPlatformLogHook hook = g_hook.load()) {
        hook(prio, tag, text);
        written = true;
    }
    FILE* f = fileFor(log, path);
    if (toStderr || !f) {
        std::fprintf(stderr, "%c %s: %s\n", priorityLetter(prio), tag, text);
        written = true;
    }
    if (f) {
        const int n = std::fprintf(f, "%s %c %s: %s\n", stamp, priorityLetter(prio), tag, text);
        std::fflush(f);
        if (n > 0) {
            log.bytes += n;
            written = true;
        }
        rotateIfFull(log);
    }
    return written ? int(std::strlen(text)) : -1;
}

void zoPlatformLogSetStderr(bool enable) { g_stderr.store(enable ? 1 : 0); }

const char* zoPlatformLogFileName() { return kFileName; }

void zoPlatformLogSetHook(ZoPlatformLogHook hook) {
    std::lock_guard<std::mutex> lock(logFile().mutex);
    g_hook.store(hook);
}

} // extern "C"
