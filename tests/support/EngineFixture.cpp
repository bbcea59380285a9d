// Test helpers for the engine core.
#include "tests/support/EngineFixture.h"

#include "engine/core/AutoreleasePool.h"

#include <mutex>

namespace nbtest {
namespace {
// Guards gLines, as a log hook may be called from any thread.
std::mutex gLinesMutex;
std::vector<std::string> gLines;

void captureLine(eng::LogPriority, const char* tag, const char* line) {
    std::lock_guard<std::mutex> lock(gLinesMutex);
    gLines.push_back(std::string(tag) + ": " + line);
}
} // namespace

void EngineTest::SetUp() { eng::Director::getInstance()->reset(); }

void EngineTest::TearDown() { eng::Director::getInstance()->reset(); }

void EngineTest::step(float dt, int frames) {
    for (int i = 0; i < frames; ++i) eng::Director::getInstance()->stepFrame(dt);
}

// Empties the shared list before hooking, so lines of an earlier capture don't count.
LogCapture::LogCapture() {
    {
        std::lock_guard<std::mutex> lock(gLinesMutex);
        gLines.clear();
    }
    eng::setLogHook(&captureLine);
}

// Removes the hook without restoring a previous one, so captures must not overlap.
LogCapture::~LogCapture() { eng::setLogHook(nullptr); }

const std::vector<std::string>& LogCapture::lines() const { return gLines; }

// Searches the joined text, so the tag can be matched too: tag "a" with line "b" is found by "a:
// b".
bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(gLinesMutex);
    for (const auto& l : gLines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace nbtest
