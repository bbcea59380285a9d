// A library opened on first use: every function or none, one log line when it cannot be
// used however often it is asked for, and the functions callable once it is open.
#include "engine/core/LateLibrary.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A line that holds the text several times still counts once, and an empty text matches every
// line.
int countLines(const nbtest::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.lines())
        n += line.find(text) != std::string::npos;
    return n;
}

TEST(LateLibrary, OpensOnFirstUseAndResolvesEveryFunction) {
    // The two arrays run in parallel: slot 0 belongs to zlibVersion and slot 1 to crc32, so the
    // casts below depend on this order.
    const char* const names[] = {"zlibVersion", "crc32"};
    void* slots[2] = {};
    eng::LateLibrary zlib("libz.so.1", names, slots, 2, "no checksums");
    EXPECT_FALSE(zlib.isLoaded());
    EXPECT_EQ(zlib.slot(0), nullptr);
    nbtest::LogCapture log;
    ASSERT_TRUE(zlib.load());
    EXPECT_TRUE(zlib.isLoaded());
    using Version = const char* (*)();
    const char* version = reinterpret_cast<Version>(zlib.slot(0))();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version[0], '1');
    using Crc = unsigned long (*)(unsigned long, const unsigned char*, unsigned);
    const unsigned char text[] = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits. The length is 9, not
    // sizeof(text), which is 10 with the closing NUL.
    EXPECT_EQ(reinterpret_cast<Crc>(zlib.slot(1))(0, text, 9), 0xCBF43926ul);
    EXPECT_TRUE(log.lines().empty());
}

struct Unusable {
    const char* soname;
    const char* function;
    const char* logged; // part of the one line
};

TEST(LateLibrary, AnUnusableLibraryIsLoggedOnceAndStaysClosed) {
    const Unusable cases[] = {
        {"libnumbrook-test-absent.so.1", "zlibVersion", "libnumbrook-test-absent.so.1 is missing ("},
        {"libz.so.1", "nb_no_such_function", "libz.so.1 is missing nb_no_such_function"},
    };
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.soname);
        // In the second case zlibVersion does exist in the library, so the null slot(0) below
        // shows that one missing function withholds the others too.
        const char* const names[] = {"zlibVersion", c.function};
        void* slots[2] = {};
        eng::LateLibrary lib(c.soname, names, slots, 2, "the feature is off");
        nbtest::LogCapture log;
        EXPECT_FALSE(lib.load());
        EXPECT_FALSE(lib.load());
        EXPECT_FALSE(lib.isLoaded());
        EXPECT_EQ(lib.slot(0), nullptr);
        // Two parts found once each in a log of one line must be in the same line, although load()
        // ran twice.
        EXPECT_EQ(countLines(log, c.logged), 1);
        EXPECT_EQ(countLines(log, "the feature is off"), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        int failed = 0;
        // countLines starts from 0 and only adds, so -1 can only be the fallback value.
        EXPECT_EQ(ENG_LATE_CALL(lib, 0, countLines, -1, log, std::string()), -1) << "a call through a closed library";
        // The comma expression counts evaluations of the argument: failed staying 0 shows that a
        // closed library skips the arguments as well as the call.
        ENG_LATE_CALL_IF_LOADED(lib, 0, countLines, log, (++failed, std::string()));
        EXPECT_EQ(failed, 0);
    }
}

} // namespace
