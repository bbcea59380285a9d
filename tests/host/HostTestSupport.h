// Test helper for the host bridge: platform log capture, and a JVM test base that points the
// writable folder (and so the log file) at a scratch folder and hands the VM to the bridge.
#pragma once

#include "engine/core/FileUtils.h"
#include "host/ZoOSInterface.h"
#include "host/ZoPlatformLog.h"
#include "tests/engine/TestFiles.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace nbtest {

// Collects platform log lines as "tag: text" while in scope.
class HostLogCapture {
public:
    HostLogCapture() {
        clear();
        zoPlatformLogSetHook(&HostLogCapture::hook);
    }
    ~HostLogCapture() { zoPlatformLogSetHook(nullptr); }
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex());
        return store();
    }
    size_t count(const std::string& line) const {
        auto all = lines();
        return size_t(std::count(all.begin(), all.end(), line));
    }
    size_t countContaining(const std::string& needle) const {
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
    static void hook(int, const char* tag, const char* text) {
        std::lock_guard<std::mutex> lock(mutex());
        store().push_back(std::string(tag) + ": " + text);
    }
};

inline std::string describe(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

} // namespace nbtest
