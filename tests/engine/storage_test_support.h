// Small fixtures for the storage tests: a temporary folder removed at the end,
// log capture, and whole-file helpers that bypass the code under test.
#pragma once

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nbtest {

// Gives tests a private folder, a record of log lines and direct file access. A TempDir owns its
// folder from construction to destruction, so paths built from it are good only while it lives.
// LogCapture collects into one static vector because the hook carries no object pointer; a new
// capture clears it and the end of one removes the hook, so captures must not overlap.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/nb-storage-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the string's own buffer. If it
        // fails, mPath stays empty and the destructor removes nothing.
        if (::mkdtemp(&tmpl[0])) mPath = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Collects every log line as "<tag>: <text>" while alive.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        eng::setLogHook(&hook);
    }
    ~LogCapture() { eng::setLogHook(nullptr); }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> store;
        return store;
    }

private:
    static void hook(eng::LogPriority, const char* tag, const char* line) {
        lines().push_back(std::string(tag) + ": " + line);
    }
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool exists(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

} // namespace nbtest
