// Test helpers for the system services: log lines as the engine log's hook (the framework's
// debug log) and the host log's hook (the host bridge) see them, and a check run in a child
// process (the size classes and the previous version are worked out once per process).
#pragma once

#include "engine/core/Log.h"
#include "platform/ZoOSInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace nbtest {

struct LogLine {
    int prio;
    std::string tag;
    std::string text;
};

// The lines one log hook received; each capture below has a store of its own.
template <typename Owner> class LogLineStore {
public:
    // The lines so far, which are then forgotten.
    static std::vector<LogLine> take() {
        std::lock_guard<std::mutex> lock(mutex());
        std::vector<LogLine> out;
        out.swap(lines());
        return out;
    }
    // The texts of the lines under tag.
    static std::vector<std::string> texts(const std::vector<LogLine>& all, const std::string& tag) {
        std::vector<std::string> out;
        for (const LogLine& l : all)
            if (l.tag == tag) out.push_back(l.text);
        return out;
    }

protected:
    static void add(int prio, const char* tag, const char* text) {
        std::lock_guard<std::mutex> lock(mutex());
        lines().push_back({prio, tag ? tag : "", text ? text : ""});
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<LogLine>& lines() {
        static std::vector<LogLine> l;
        return l;
    }
};

// The engine log, where the framework's debug lines go.
class DebugLogCapture : public LogLineStore<DebugLogCapture> {
public:
    DebugLogCapture() {
        take();
        eng::setLogHook(&hook);
    }
    ~DebugLogCapture() { eng::setLogHook(nullptr); }

private:
    static void hook(eng::LogPriority prio, const char* tag, const char* text) { add(int(prio), tag, text); }
};

// The host's platform log, where the host bridge's lines go.
class PlatformLogCapture : public LogLineStore<PlatformLogCapture> {
public:
    PlatformLogCapture() {
        take();
        zoPlatformLogSetHook(&hook);
    }
    ~PlatformLogCapture() { zoPlatformLogSetHook(nullptr); }

private:
    static void hook(int prio, const char* tag, const char* text) { add(prio, tag, text); }
};

// Runs fn in a forked child and returns its exit code (fn's result, 0 to 255); -1 when the
// child did not end normally.
inline int exitCodeInChild(const std::function<int()>& fn) {
    const pid_t child = fork();
    if (child == 0) _exit(fn());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace nbtest
