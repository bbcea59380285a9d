// The identifier table: parsing its configuration file, the lookup's size rule, and
// zcbGetZoID over a file named by the environment. No value is ever logged.
#include "platform/ZoHostCallbacks.h"
#include "host/ZoIdConfig.h"
#include "tests/host/HostTestSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

// 11 characters of prefix, 16 digits, a slash and 10 digits make 38 characters, so a buffer needs
// 39 bytes to take it with its terminator.
const std::string k38 = "ca-app-pub-1234567890123456/1234567890";

// Log lines land in a scratch writable folder, not the user's.
class IdConfig : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setWritablePath(nbtest::scratchDir() + "/data"); }
};

TEST_F(IdConfig, ParsesIndexValueLinesAndSkipsTheRest) {
    nbtest::HostLogCapture log;
    const std::string text =
        "# identifiers\n"
        "10=" + k38 + "\n"
        "  13 = 0123456789abcdef01234567 \r\n"
        "\n"
        "   # indented comment\n"
        "17=value=with=equals\n"
        "46=secret-out-of-range\n"
        "-1=secret-negative\n"
        "x=secret-not-a-number\n"
        "007=secret-three-digits\n"
        "no equals secret-text\n"
        "20=first\n"
        "20=second\n"
        "21=\n"
        "45=last-without-newline";
    ZoIdConfig::Table table;
    // The result counts the malformed lines, not the entries: the lines for 46, -1, x and 007 and
    // the one without "=" make 5. Comments, blank lines and the empty value of 21 are not counted.
    EXPECT_EQ(ZoIdConfig::parse(text.data(), text.size(), table), 5);
    EXPECT_EQ(table[10], k38);
    // Blanks around the index and the value are trimmed, and so is the carriage return of a
    // Windows line end.
    EXPECT_EQ(table[13], "0123456789abcdef01234567");
    EXPECT_EQ(table[17], "value=with=equals");
    EXPECT_EQ(table[20], "second") << "a later line replaces an earlier one";
    EXPECT_EQ(table[21], "");
    EXPECT_EQ(table[45], "last-without-newline");
    EXPECT_EQ(table[0], "");
    // "007" is refused for its three digits and not read as 7, so entry 7 stays empty.
    EXPECT_EQ(table[7], "");
    // Comments and blank lines log nothing but still advance the line number, which is why the
    // first bad line is 7.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "ZoIDManager: host-ids.conf line 7 skipped: no index 0 to 45",
                               "ZoIDManager: host-ids.conf line 8 skipped: no index 0 to 45",
                               "ZoIDManager: host-ids.conf line 9 skipped: no index 0 to 45",
                               "ZoIDManager: host-ids.conf line 10 skipped: no index 0 to 45",
                               "ZoIDManager: host-ids.conf line 11 skipped: no \"=\""}));
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    // A zero byte inside a line makes it malformed instead of cutting the value short.
    const std::string withZero("12=ab\0cd\n", 9);
    ZoIdConfig::Table other;
    // The explicit length of 9 keeps the bytes after the zero in the text; the one line counts as
    // malformed, which gives 1.
    EXPECT_EQ(ZoIdConfig::parse(withZero.data(), withZero.size(), other, false), 1);
    EXPECT_EQ(other[12], "");
}

TEST_F(IdConfig, LookupCopiesOnlyWhenTheEntryFitsWithItsZero) {
    ZoIdConfig::Table table;
    table[10] = k38;
    char buf[64];
    // The filler shows later which bytes a lookup has written.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(ZoIdConfig::lookup(table, 10, buf, 38), 0);
    EXPECT_EQ(buf[0], 'x') << "nothing is copied";
    // 38 characters and the terminator fill exactly 39 bytes, bytes 0 to 38; the filler at byte 39
    // must therefore survive.
    EXPECT_EQ(ZoIdConfig::lookup(table, 10, buf, 39), 1);
    EXPECT_EQ(std::string(buf), k38);
    EXPECT_EQ(buf[39], 'x');
    EXPECT_EQ(ZoIdConfig::lookup(table, 10, nullptr, 64), 0);
    EXPECT_EQ(ZoIdConfig::lookup(table, 11, buf, 64), 0) << "an empty entry";
    EXPECT_EQ(ZoIdConfig::lookup(table, 46, buf, 64), 0);
    // The largest unsigned value is what -1 turns into, so the range check must hold for it as
    // well as for 46, the first index past the end.
    EXPECT_EQ(ZoIdConfig::lookup(table, 0xFFFFFFFFu, buf, 64), 0);
}

TEST_F(IdConfig, MissingUnreadableOrHugeFilesGiveEmptyEntries) {
    const std::string dir = nbtest::scratchDir();
    nbtest::HostLogCapture log;
    ZoIdConfig::Table table;
    EXPECT_FALSE(ZoIdConfig::load(dir + "/none.conf", table));
    EXPECT_EQ(log.countContaining("no identifier configuration at"), 1u);
    // A FIFO is refused without blocking on it; a folder and a huge file are refused too.
    const std::string fifo = dir + "/fifo.conf";
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ZoIdConfig::load(fifo, table));
    EXPECT_FALSE(ZoIdConfig::load(dir, table));
    // The file is 5 bytes over the limit and begins with a valid line; entry 10 staying empty
    // shows that no part of it is used.
    nbtest::writeText(dir + "/huge.conf", "10=a\n" + std::string(ZoIdConfig::kMaxFileBytes, '#'));
    EXPECT_FALSE(ZoIdConfig::load(dir + "/huge.conf", table));
    // The three are the FIFO, the folder and the huge file; the file that does not exist has a log
    // line of its own.
    EXPECT_EQ(log.countContaining("not read"), 3u) << nbtest::describe(log.lines());
    for (const std::string& e : table) EXPECT_EQ(e, "");
    nbtest::writeText(dir + "/ok.conf", "28=12345\n");
    EXPECT_TRUE(ZoIdConfig::load(dir + "/ok.conf", table));
    EXPECT_EQ(table[28], "12345");
}

TEST_F(IdConfig, ZcbGetZoIdAnswersFromTheConfiguredFileAndLogsNoValue) {
    const std::string dir = nbtest::scratchDir();
    const std::string file = dir + "/ids.conf";
    // Entry 20 is 129 characters long, one more than the 129-byte buffer below can hold with a
    // terminator.
    nbtest::writeText(file, "10=" + k38 + "\n14=" + std::string(40, 'a') + "\n16=secret-amazon\n20=" +
                                std::string(129, 'a') + "\n");
    // The variable must be set before the first zcbGetZoID call, because the table is filled once
    // and later changes go unseen.
    setenv("NUMBROOK_HOST_IDS", file.c_str(), 1);
    EXPECT_EQ(ZoIdConfig::path(), file);
    nbtest::HostLogCapture log;
    char buf[129];
    // The size passed includes the terminator, so 38 leaves room for 37 characters, the number the
    // log line gives.
    EXPECT_EQ(zcbGetZoID(10, buf, 38), 0);
    EXPECT_EQ(zcbGetZoID(10, buf, 39), 1);
    EXPECT_EQ(std::string(buf), k38);
    EXPECT_EQ(zcbGetZoID(14, buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), std::string(40, 'a'));
    // An empty entry, an index out of range and a null buffer all answer 0 without a log line; the
    // exact list below holds only the two entries that were too long.
    EXPECT_EQ(zcbGetZoID(15, buf, sizeof buf), 0);
    EXPECT_EQ(zcbGetZoID(46, buf, sizeof buf), 0);
    EXPECT_EQ(zcbGetZoID(10, nullptr, sizeof buf), 0);
    // Too long for the answer: empty, and one line that names the index, never the value.
    buf[0] = 'x';
    EXPECT_EQ(zcbGetZoID(20, buf, sizeof buf), 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "ZoIDManager: host-ids.conf identifier 10 is longer than the 37 bytes asked for: "
                               "answered empty",
                               "ZoIDManager: host-ids.conf identifier 20 is longer than the 128 bytes asked for: "
                               "answered empty"}));
    // Filled once: a changed file is not read again.
    nbtest::writeText(file, "15=later\n");
    EXPECT_EQ(zcbGetZoID(15, buf, sizeof buf), 0);
    for (const std::string& line : log.lines()) {
        // The three fragments cover the values in the file: entry 16, the runs of "a" in 14 and
        // 20, and entry 10.
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("aaaa"), std::string::npos) << line;
        EXPECT_EQ(line.find("ca-app-pub"), std::string::npos) << line;
    }
    unsetenv("NUMBROOK_HOST_IDS");
}

} // namespace
