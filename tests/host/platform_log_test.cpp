// The platform log: one line per call in "numbrook.log" in the writable folder, stderr only
// when asked, a bounded file.
#include "platform/ZoPlatformLog.h"
#include "tests/host/HostTestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>

namespace {

// Each element is a line without its newline. A file that can't be opened gives an empty vector,
// so a missing log shows up as a wrong count, not as an error here.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class PlatformLog : public ::testing::Test {
protected:
    // The log's location comes from the writable path, so it is set before each test body runs.
    // The trailing slash matters because the tests append file names directly to `dir`.
    void SetUp() override {
        dir = nbtest::scratchDir() + "/data/";
        eng::FileUtils::getInstance()->setWritablePath(dir);
    }
    std::string dir;
};

TEST_F(PlatformLog, WritesOneLinePerCallToTheFileInTheWritableFolder) {
    EXPECT_STREQ(zoPlatformLogFileName(), "numbrook.log");
    zoPlatformLogPrint(ZO_LOG_DEBUG, "ZoSystem", "Java_com_brellix_corvane_System_onEnterBackground() %d", 1);
    zoPlatformLogPrint(ZO_LOG_WARN, "DiVav debug", "two\nlines\r and %s", "more");
    zoPlatformLogPrint(ZO_LOG_ERROR, nullptr, "%s", "");
    const auto lines = readLines(dir + "numbrook.log");
    // An assert, since the lines below index into the vector.
    ASSERT_EQ(lines.size(), 3u);
    // The stamp is 24 characters with its closing space: 10 for the date, 1 space, 12 for the time
    // with milliseconds, 1 space. Hence the `substr(24)` below.
    const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    for (const auto& l : lines) EXPECT_TRUE(std::regex_search(l, stamp)) << l;
    EXPECT_EQ(lines[0].substr(24), "D ZoSystem: Java_com_brellix_corvane_System_onEnterBackground() 1");
    // The newline and the carriage return each become one space, so "lines\r and" ends up with two
    // spaces and the call still fills a single line.
    EXPECT_EQ(lines[1].substr(24), "W DiVav debug: two lines  and more");
    // A null tag prints as an empty one, and an empty message still gets its line.
    EXPECT_EQ(lines[2].substr(24), "E : ");
}

TEST_F(PlatformLog, FollowsTheWritableFolderWhenItChanges) {
    zoPlatformLogPrint(ZO_LOG_INFO, "t", "first");
    const std::string other = dir + "../other/";
    eng::FileUtils::getInstance()->setWritablePath(other);
    zoPlatformLogPrint(ZO_LOG_INFO, "t", "second");
    EXPECT_EQ(readLines(dir + "numbrook.log").size(), 1u);
    ASSERT_EQ(readLines(other + "numbrook.log").size(), 1u);
    EXPECT_NE(readLines(other + "numbrook.log")[0].find("I t: second"), std::string::npos);
}

TEST_F(PlatformLog, RotatesOnceTheFileIsLarge) {
    const std::string text(1000, 'x');
    // A line takes 1035 bytes: 24 of stamp, 5 of "D t: ", 1005 of text and the newline. 1100 of
    // them make 1138500 bytes, just past 1 MiB (1048576), enough for one rotation.
    for (int i = 0; i < 1100; ++i) zoPlatformLogPrint(ZO_LOG_DEBUG, "t", "%04d %s", i, text.c_str());
    const auto current = readLines(dir + "numbrook.log");
    const auto previous = readLines(dir + "numbrook.log.1");
    // The sum holds only while a single rotation has happened; a second one would discard the
    // first file's lines.
    EXPECT_EQ(current.size() + previous.size(), 1100u) << "no line lost at the rotation";
    // The 2048 bytes of slack leave room for the line that crosses the limit.
    EXPECT_LT(std::filesystem::file_size(dir + "numbrook.log.1"), (1u << 20) + 2048);
    ASSERT_FALSE(current.empty());
    EXPECT_NE(current.back().find(" 1099 "), std::string::npos);
    // A second rotation replaces the old file: the log stays bounded.
    for (int i = 0; i < 1100; ++i) zoPlatformLogPrint(ZO_LOG_DEBUG, "t", "%04d %s", i, text.c_str());
    EXPECT_LT(std::filesystem::file_size(dir + "numbrook.log") + std::filesystem::file_size(dir + "numbrook.log.1"),
              size_t(2u << 20) + 4096);
    EXPECT_FALSE(std::filesystem::exists(dir + "numbrook.log.2"));
}

// Runs `body` in a child process with its stderr in a pipe; returns what it wrote there.
std::string stderrOfChild(const std::function<void()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "<pipe failed>";
    // The child works on a copy of the process, so its environment and setter changes never reach
    // the parent or the next child. Its writes to the log file do stay on disk.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        body();
        // `_exit` skips the exit handlers and the flushing of stdio buffers copied from the
        // parent, which would otherwise run or print twice.
        _exit(0);
    }
    // While the parent holds the write end, `read` never reports end of file and the loop below
    // would hang.
    close(fds[1]);
    std::string out;
    char chunk[256];
    // Drained before `waitpid`: a child that filled the pipe would block in its write while the
    // parent waited for it to exit.
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;) out.append(chunk, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

TEST_F(PlatformLog, CopiesToStderrOnlyWhenAsked) {
    // Each child runs as the process did before any setter call.
    EXPECT_EQ(stderrOfChild([] {
                  unsetenv("NUMBROOK_LOG_STDERR");
                  zoPlatformLogPrint(ZO_LOG_DEBUG, "ZoAds", "quiet");
              }),
              "");
    EXPECT_EQ(stderrOfChild([] {
                  setenv("NUMBROOK_LOG_STDERR", "1", 1);
                  zoPlatformLogPrint(ZO_LOG_DEBUG, "ZoAds", "loud %d", 2);
              }),
              "D ZoAds: loud 2\n");
    EXPECT_EQ(stderrOfChild([] {
                  setenv("NUMBROOK_LOG_STDERR", "0", 1);
                  zoPlatformLogPrint(ZO_LOG_DEBUG, "ZoAds", "quiet");
              }),
              "");
    // The launcher's --verbose: the setter wins over the environment.
    EXPECT_EQ(stderrOfChild([] {
                  unsetenv("NUMBROOK_LOG_STDERR");
                  zoPlatformLogSetStderr(true);
                  zoPlatformLogPrint(ZO_LOG_INFO, "ZoSystem", "on");
                  zoPlatformLogSetStderr(false);
                  zoPlatformLogPrint(ZO_LOG_INFO, "ZoSystem", "off");
              }),
              "I ZoSystem: on\n");
    // One line from each of the first three children and two from the last: 1 + 1 + 1 + 2 = 5.
    EXPECT_EQ(readLines(dir + "numbrook.log").size(), 5u) << "the file gets every line either way";
}

// Things planted where the log belongs: it never blocks (a FIFO hung start-up for ever),
// follows no link and opens no folder. The lines go to stderr instead, which one line says.
TEST_F(PlatformLog, APlantedFifoLinkOrFolderIsNotUsedAndStderrSaysSoOnce) {
    // Kept beside `dir`, not in it, so that clearing `dir` for each case leaves it alone.
    const std::string outside = nbtest::scratchDir() + "/outside.txt";
    struct Case {
        const char* what;
        std::function<void(const std::string& log)> plant;
        // The reason expected between the parentheses of the warning, compared word for word.
        const char* why;
    } cases[] = {
        {"a FIFO", [](const std::string& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); },
         "it is not a regular file"},
        {"a link to a file elsewhere",
         [&](const std::string& log) {
             std::ofstream(outside) << "outside\n";
             ASSERT_EQ(::symlink(outside.c_str(), log.c_str()), 0);
         },
         "it is a symbolic link"},
        {"a folder", [](const std::string& log) { std::filesystem::create_directory(log); },
         "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's plant; for a symbolic link that is the link itself, not its
        // target.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.plant(dir + "numbrook.log");
        const std::string err = stderrOfChild([&] {
            ::alarm(5); // a log that blocks fails the case instead of hanging the test
            unsetenv("NUMBROOK_LOG_STDERR");
            eng::FileUtils::getInstance()->setWritablePath(dir);
            zoPlatformLogPrint(ZO_LOG_INFO, "t", "one");
            zoPlatformLogPrint(ZO_LOG_INFO, "t", "two");
        });
        // The variable is unset, yet both lines reach stderr: the fallback needs no opt-in. The
        // warning comes once, before the first line. If the alarm kills the child, the pipe closes
        // and the text falls short of this.
        EXPECT_EQ(err, "W ZoPlatformLog: cannot log to " + dir + "numbrook.log (" + c.why +
                           "); logging to stderr instead\nI t: one\nI t: two\n");
    }
    EXPECT_EQ(readLines(outside), (std::vector<std::string>{"outside"})) << "the link's target did not grow";
}

} // namespace
