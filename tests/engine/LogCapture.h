// Test helper: collects engine log lines while in scope (eng::setLogHook).
#pragma once

#include "engine/core/Log.h"
#include "tests/support/LineStore.h"

#include <string>

namespace nbtest {

class LogCapture : public LineStore<LogCapture> {
public:
    LogCapture() {
        clear();
        eng::setLogHook(&LogCapture::hook);
    }
    ~LogCapture() { eng::setLogHook(nullptr); }

    // Lines that contain `needle`.
    size_t count(const std::string& needle) const { return countContaining(needle); }

private:
    static void hook(eng::LogPriority, const char* tag, const char* line) { add(tag, line); }
};

} // namespace nbtest
