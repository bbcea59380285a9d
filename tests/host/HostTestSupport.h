// Test helper for the host bridge: platform log capture, and a JVM test base that points the
// writable folder (and so the log file) at a scratch folder and hands the VM to the bridge.
#pragma once

#include "engine/core/FileUtils.h"
#include "platform/ZoOSInterface.h"
#include "platform/ZoPlatformLog.h"
#include "tests/engine/TestFiles.h"
#include "tests/support/LineStore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace nbtest {

// Collects platform log lines as "tag: text" while in scope.
class HostLogCapture : public LineStore<HostLogCapture> {
public:
    HostLogCapture() {
        clear();
        zoPlatformLogSetHook(&HostLogCapture::hook);
    }
    ~HostLogCapture() { zoPlatformLogSetHook(nullptr); }
    // Lines equal to `line`.
    size_t count(const std::string& line) const {
        auto all = lines();
        return size_t(std::count(all.begin(), all.end(), line));
    }

private:
    static void hook(int, const char* tag, const char* text) { add(tag, text); }
};

inline std::string describe(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

} // namespace nbtest
