// Test helper: collects the engine log lines written while it is alive.
#pragma once

#include "engine/Log.h"

#include <mutex>
#include <string>
#include <vector>

// All instances share one static list and one hook, so only one may be alive at a time.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        eng::setLogHook(&LogCapture::hook);
    }
    ~LogCapture() { eng::setLogHook(nullptr); }
    // Returns a copy made under the lock, so the caller can read it while logging goes on.
    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> g(mutex());
        return lines();
    }
    size_t count() { return taken().size(); }

private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    // Static, so it has no instance to write to; hence the static list.
    static void hook(eng::LogPriority, const char* tag, const char* line) {
        std::lock_guard<std::mutex> g(mutex());
        lines().push_back(std::string(tag) + ": " + line);
    }
};
