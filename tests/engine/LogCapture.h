// Test helper: collects engine log lines while in scope (eng::setLogHook).
#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace nbtest {

class LogCapture {
public:
    LogCapture() {
        std::lock_guard<std::mutex> lock(mutex());
        store().clear();
        eng::setLogHook(&LogCapture::hook);
    }
    ~LogCapture() { eng::setLogHook(nullptr); }

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex());
        return store();
    }
    // Lines that contain `needle`.
    size_t count(const std::string& needle) const {
        auto all = lines();
        return size_t(std::count_if(all.begin(), all.end(),
                                    [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex());
        store().clear();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& store() {
        static std::vector<std::string> s;
        return s;
    }
    static void hook(eng::LogPriority, const char* tag, const char* line) {
        std::lock_guard<std::mutex> lock(mutex());
        store().push_back(std::string(tag) + ": " + line);
    }
};

} // namespace nbtest
