// Resume after a kill, in real processes: a first process plays, goes to the background
// (where the game screen saves) and is killed; a second process launches and shows the same
// board. Both are this test program, started again with a filter and an environment
// variable naming the shared writable folder.
#include "tests/game/screens/ScreenFixture.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kDirVariable = "NB_RESUME_DIR";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

std::string selfPath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Runs this program's test `name` with the shared folder; returns the wait status.
int runChild(const std::string& name, const std::string& dir) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv(kDirVariable, dir.c_str(), 1);
        const std::string filter = "--gtest_filter=ResumeChild." + name;
        execl(selfPath().c_str(), selfPath().c_str(), filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The children: skipped unless started by the test below.
class ResumeChild : public screentest::ScreenTest {
protected:
    void SetUp() override {
        const char* shared = std::getenv(kDirVariable);
        if (!shared) GTEST_SKIP() << "runs as a child of Resume.AfterAKillTheNextProcessShowsTheSameBoard";
        ScreenTest::SetUp();
        dir = shared;
        eng::FileUtils::getInstance()->setWritablePath(dir);
        eng::SettingsStore::getInstance()->open(dir + "/settings.json");
    }
};

TEST_F(ResumeChild, PlaysGoesToTheBackgroundAndIsKilled) {
    launch();
    ASSERT_NE(home(), nullptr);
    tapNode(home()->getPlayButton());
    ASSERT_NE(game(), nullptr);
    for (KoGrid::EScreenSlideDirection d : {KoGrid::Left, KoGrid::Up, KoGrid::Right, KoGrid::Down}) swipe(d);
    std::ofstream(dir + "/played.txt") << screentest::boardText(game()->getGrid()) << "\n";
    app->onEnterBackground();
    raise(SIGKILL);
}

TEST_F(ResumeChild, LaunchesAndReportsTheBoard) {
    launch();
    ASSERT_NE(game(), nullptr) << "the saved game is resumed at once";
    std::ofstream(dir + "/resumed.txt") << screentest::boardText(game()->getGrid()) << "\n";
}

TEST(Resume, AfterAKillTheNextProcessShowsTheSameBoard) {
    if (std::getenv(kDirVariable)) GTEST_SKIP();
    const std::string dir = nbtest::scratchDir();
    const int first = runChild("PlaysGoesToTheBackgroundAndIsKilled", dir);
    ASSERT_TRUE(WIFSIGNALED(first) && WTERMSIG(first) == SIGKILL) << "status " << first;
    const std::string played = readFile(dir + "/played.txt");
    ASSERT_FALSE(played.empty());
    const int second = runChild("LaunchesAndReportsTheBoard", dir);
    ASSERT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << "status " << second;
    EXPECT_EQ(readFile(dir + "/resumed.txt"), played);
}

} // namespace
