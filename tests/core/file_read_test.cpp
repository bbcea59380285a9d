// ZoFile::readFile: a file that opens but cannot be read fails with one line, whatever its
// pieces already gave, and a whole read and a read the sink stops are successes.
#include "core/ZoFile.h"
#include "engine/core/Director.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

struct Read {
    bool ok;
    std::string got;
};

Read readAll(const std::string& path, size_t stopAfter = std::string::npos) {
    Read r{false, ""};
    r.ok = ZoFile::readFile(path.c_str(), [&](const char* data, size_t size) {
        r.got.append(data, size);
        return r.got.size() < stopAfter;
    });
    return r;
}

TEST(FileRead, AReadErrorFailsWithOneLine) {
    eng::Director::getInstance()->reset();
    // Both open for reading, and every read of them fails.
    for (const std::string& path : {nbtest::scratchDir(), std::string("/proc/self/mem")}) {
        nbtest::LogCapture log;
        const Read r = readAll(path);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(log.count("cannot read file: " + path), 1u) << path;
        EXPECT_EQ(log.lines().size(), 1u) << path;
    }
}

TEST(FileRead, AWholeReadAndAStoppedReadSucceed) {
    eng::Director::getInstance()->reset();
    const std::string path = nbtest::scratchDir() + "/pieces.txt";
    const std::string text(10000, 'q'); // more than one piece
    std::ofstream(path, std::ios::binary) << text;
    nbtest::LogCapture log;
    const Read whole = readAll(path);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.got, text);
    const Read stopped = readAll(path, 1);
    EXPECT_TRUE(stopped.ok) << "the sink asked to stop";
    EXPECT_LT(stopped.got.size(), text.size());
    EXPECT_EQ(log.lines().size(), 0u);
}

} // namespace
