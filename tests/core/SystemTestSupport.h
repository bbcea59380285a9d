// Test helpers for the system services: the platform log's lines as the host log hook sees
// them, and a check run in a child process (the size classes and the previous version are
// worked out once per process).
#pragma once

#include "host/ZoOSInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace nbtest {

struct PlatformLine {
    int prio;
    std::string tag;
    std::string text;
};

// Captures every platform-log line while alive.
class PlatformLogCapture {
public:
    PlatformLogCapture() {
        take();
        zoPlatformLogSetHook(&hook);
    }
    ~PlatformLogCapture() { zoPlatformLogSetHook(nullptr); }

    // The lines so far, which are then forgotten.
    static std::vector<PlatformLine> take() {
        std::lock_guard<std::mutex> lock(mutex());
        std::vector<PlatformLine> out;
        out.swap(lines());
        return out;
    }
    // The texts of the lines under tag.
    static std::vector<std::string> texts(const std::vector<PlatformLine>& all, const std::string& tag) {
        std::vector<std::string> out;
        for (const PlatformLine& l : all)
            if (l.tag == tag) out.push_back(l.text);
        return out;
    }

private:
    static void hook(int prio, const char* tag, const char* text) {
        std::lock_guard<std::mutex> lock(mutex());
        lines().push_back({prio, tag ? tag : "", text ? text : ""});
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<PlatformLine>& lines() {
        static std::vector<PlatformLine> l;
        return l;
    }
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
