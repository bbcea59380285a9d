// Settings store against a faulty disk: read errors (injected through the store's file
// reader), a FIFO or a huge file in the file's place, a data folder that is a file, and the
// temporary files that killed flushes leave behind.
#include "engine/core/SettingsStore.h"

#include "tests/engine/storage_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using eng::SettingsStore;
using nbtest::LogCapture;
using nbtest::TempDir;

namespace {

// What the injected reader does: fail the first `openFailures` opens with `openErrno`,
// hand out at most `chunk` bytes per read, and fail reads with `readErrno` once
// `readFailAfter` bytes were given (`readFailures` times; -1 = for ever).
struct Faults {
    int openErrno = 0;
    int openFailures = 0;
    int readErrno = 0;
    long readFailAfter = 0;
    int readFailures = 0;
    size_t chunk = 1 << 20;
    long given = 0;
    int reads = 0;
};
Faults gFaults;

int faultyOpen(const char* path, int flags) {
    if (gFaults.openFailures != 0) {
        if (gFaults.openFailures > 0) --gFaults.openFailures;
        errno = gFaults.openErrno;
        return -1;
    }
    return ::open(path, flags);
}

ssize_t faultyRead(int fd, void* buffer, size_t size) {
    ++gFaults.reads;
    if (gFaults.readFailures != 0 && gFaults.given >= gFaults.readFailAfter) {
        if (gFaults.readFailures > 0) --gFaults.readFailures;
        errno = gFaults.readErrno;
        return -1;
    }
    size_t n = std::min(size, gFaults.chunk);
    if (gFaults.readFailures != 0) n = std::min(n, size_t(gFaults.readFailAfter - gFaults.given));
    const ssize_t got = ::read(fd, buffer, n);
    if (got > 0) gFaults.given += got;
    return got;
}

const SettingsStore::FileReader kFaultyReader{faultyOpen, faultyRead};

class SettingsStoreFaults : public ::testing::Test {
protected:
    void SetUp() override {
        gFaults = Faults();
        path = dir / "settings.json";
        SettingsStore store(path);
        store.setIntegerForKey("GameBestScore", 1594323);
        store.setBoolForKey("LuSoundControlKey", true);
        store.setStringForKey("GameSimpleGrid", std::string(100000, '3')); // takes several reads
        ASSERT_TRUE(store.flush());
        intact = nbtest::readBytes(path);
    }
    void TearDown() override { SettingsStore::setFileReaderForTesting(nullptr); }

    void expectIntactValues(const SettingsStore& store) {
        EXPECT_EQ(store.getIntegerForKey("GameBestScore"), 1594323);
        EXPECT_TRUE(store.getBoolForKey("LuSoundControlKey"));
        EXPECT_EQ(store.getStringForKey("GameSimpleGrid").size(), 100000u);
    }

    TempDir dir;
    std::string path;
    std::string intact;
};

bool mentions(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// A file that could not be read is not damaged: it stays as it is, the run goes on with
// defaults in memory, and no flush of this run writes over it.
TEST_F(SettingsStoreFaults, ReadErrorsKeepTheFileUntouchedAndRunOnDefaults) {
    const struct {
        const char* name;
        Faults faults;
    } cases[] = {
        {"permission denied", [] { Faults f; f.openErrno = EACCES; f.openFailures = -1; return f; }()},
        {"too many open files", [] { Faults f; f.openErrno = EMFILE; f.openFailures = -1; return f; }()},
        {"I/O error at open", [] { Faults f; f.openErrno = EIO; f.openFailures = -1; return f; }()},
        {"I/O error at the first read", [] { Faults f; f.readErrno = EIO; f.readFailures = -1; return f; }()},
        {"I/O error half way", [] { Faults f; f.readErrno = EIO; f.readFailAfter = 70000; f.readFailures = -1; return f; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store("/nonexistent/settings.json");
        gFaults = c.faults;
        SettingsStore::setFileReaderForTesting(&kFaultyReader);
        LogCapture log;
        EXPECT_FALSE(store.open(path));
        ASSERT_EQ(LogCapture::lines().size(), 1u);
        const std::string line = LogCapture::lines()[0];
        EXPECT_TRUE(mentions(line, path)) << line;
        EXPECT_FALSE(mentions(line, "corrupt")) << line;
        EXPECT_FALSE(store.hasKey("GameBestScore"));
        EXPECT_EQ(store.getIntegerForKey("GameBestScore", -1), -1);

        // The error has passed; the run still never writes over the file it did not read.
        SettingsStore::setFileReaderForTesting(nullptr);
        store.setIntegerForKey("GameBestScore", 3);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(LogCapture::lines().size(), 2u) << "one line for the refused flushes";
        EXPECT_EQ(nbtest::readBytes(path), intact);
        EXPECT_FALSE(nbtest::exists(path + ".corrupt"));

        // The next run reads it whole.
        SettingsStore next(path);
        expectIntactValues(next);
    }
}

TEST_F(SettingsStoreFaults, InterruptedAndShortReadsAreRetried) {
    const struct {
        const char* name;
        Faults faults;
    } cases[] = {
        {"open interrupted", [] { Faults f; f.openErrno = EINTR; f.openFailures = 3; return f; }()},
        {"read interrupted", [] { Faults f; f.readErrno = EINTR; f.readFailures = 3; return f; }()},
        {"read interrupted half way",
         [] { Faults f; f.readErrno = EINTR; f.readFailAfter = 50000; f.readFailures = 2; return f; }()},
        {"short reads", [] { Faults f; f.chunk = 7; return f; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store("/nonexistent/settings.json");
        gFaults = c.faults;
        SettingsStore::setFileReaderForTesting(&kFaultyReader);
        LogCapture log;
        EXPECT_TRUE(store.open(path));
        EXPECT_TRUE(LogCapture::lines().empty()) << LogCapture::lines()[0];
        expectIntactValues(store);
        SettingsStore::setFileReaderForTesting(nullptr);
        store.setIntegerForKey("GameBestScore", 7);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(path).getIntegerForKey("GameBestScore"), 7);
        store.setIntegerForKey("GameBestScore", 1594323);
        ASSERT_TRUE(store.flush());
    }
}

// Opening a FIFO for reading waits for a writer: the store must refuse it at once.
TEST_F(SettingsStoreFaults, AFifoInTheFilesPlaceIsRefusedWithoutBlocking) {
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10); // a store that blocks is ended by SIGALRM
        LogCapture log;
        SettingsStore store(path);
        ::_exit(store.hasKey("GameBestScore") || LogCapture::lines().size() != 1 ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "the store blocked on the FIFO (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Not a settings file: kept aside like a damaged one, and replaced by the next flush.
    LogCapture log;
    SettingsStore store(path);
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_TRUE(mentions(LogCapture::lines()[0], path));
    store.setIntegerForKey("after", 1);
    ASSERT_TRUE(store.flush());
    struct stat st {};
    ASSERT_EQ(::lstat((path + ".corrupt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(SettingsStore(path).getIntegerForKey("after"), 1);
}

TEST_F(SettingsStoreFaults, ATooLargeFileIsRefusedBeforeAnyByteIsRead) {
    ASSERT_EQ(::truncate(path.c_str(), off_t(SettingsStore::kMaxFileBytes) + 1), 0); // sparse
    SettingsStore::setFileReaderForTesting(&kFaultyReader);
    LogCapture log;
    SettingsStore store(path);
    EXPECT_EQ(gFaults.reads, 0);
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_TRUE(mentions(LogCapture::lines()[0], "too large")) << LogCapture::lines()[0];
    EXPECT_FALSE(store.hasKey("GameBestScore"));
}

TEST_F(SettingsStoreFaults, AStoreNeverWritesAFileItWouldRefuseToRead) {
    SettingsStore store(path);
    store.setStringForKey("huge", std::string(SettingsStore::kMaxFileBytes, 'x'));
    LogCapture log;
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_TRUE(mentions(LogCapture::lines()[0], path)) << LogCapture::lines()[0];
    EXPECT_EQ(nbtest::readBytes(path), intact);
    store.deleteValueForKey("huge");
    EXPECT_TRUE(store.flush());
}

// The data folder is a file, or lies below one: that is what the log says, not that the
// settings file is damaged, and nothing is moved or written.
TEST_F(SettingsStoreFaults, ADataFolderThatIsAFileIsNamedAsTheProblem) {
    const std::string blocker = dir / "data";
    nbtest::writeBytes(blocker, "a file, not a folder");
    const std::string paths[] = {blocker + "/settings.json", blocker + "/deeper/settings.json"};
    for (const std::string& p : paths) {
        SCOPED_TRACE(p);
        LogCapture log;
        SettingsStore store(p);
        ASSERT_EQ(LogCapture::lines().size(), 1u);
        const std::string line = LogCapture::lines()[0];
        EXPECT_TRUE(mentions(line, "folder")) << line;
        EXPECT_TRUE(mentions(line, blocker + " is a file")) << line;
        EXPECT_FALSE(mentions(line, "corrupt")) << line;
        EXPECT_FALSE(mentions(line, "damaged")) << line;
        store.setIntegerForKey("x", 1);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(nbtest::readBytes(blocker), "a file, not a folder");
        EXPECT_FALSE(nbtest::exists(blocker + ".corrupt"));
    }
}

void setAge(const std::string& p, int seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

// Killed flushes leave "settings.json.tmp-XXXXXX" behind; opening removes those that no
// flush can still be writing, and nothing else.
TEST_F(SettingsStoreFaults, StaleTemporaryFilesAreRemovedWhenTheStoreOpens) {
    const std::string outside = dir / "outside.txt";
    nbtest::writeBytes(outside, "not ours");
    const struct {
        const char* name;
        char kind; // 'f' file, 'l' symlink to `outside`, 'd' folder
        int age;
        bool removed;
    } cases[] = {
        {"settings.json.tmp-a1B2c3", 'f', 3600, true},
        {"settings.json.tmp-ZZZZZZ", 'f', 86400 * 30, true},
        {"settings.json.tmp-fresh1", 'f', 0, false},  // a flush may be writing it now
        {"settings.json.tmp-link01", 'l', 3600, false}, // never followed, never removed
        {"settings.json.tmp-dir001", 'd', 3600, false},
        {"settings.json.tmp-abc", 'f', 3600, false},     // not the store's pattern
        {"settings.json.tmp-abcdefg", 'f', 3600, false},
        {"settings.json.tmp-ab.def", 'f', 3600, false},
        {"other.json.tmp-abcdef", 'f', 3600, false},
        {"settings.json.corrupt", 'f', 3600, false},
    };
    for (const auto& c : cases) {
        const std::string p = dir / c.name;
        if (c.kind == 'f') nbtest::writeBytes(p, "half a flush");
        if (c.kind == 'l') {
            ASSERT_EQ(::symlink(outside.c_str(), p.c_str()), 0);
        }
        if (c.kind == 'd') {
            ASSERT_EQ(::mkdir(p.c_str(), 0755), 0);
        }
        setAge(p, c.age);
    }
    LogCapture log;
    SettingsStore store(path);
    expectIntactValues(store);
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_TRUE(mentions(LogCapture::lines()[0], "2 stale")) << LogCapture::lines()[0];
    for (const auto& c : cases) EXPECT_EQ(nbtest::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_EQ(nbtest::readBytes(outside), "not ours");
    EXPECT_EQ(nbtest::readBytes(path), intact);
}

// The file a flush writes is 0666 under the user's mask, like any file the user's programs
// make (it was 0644 whatever the mask).
TEST_F(SettingsStoreFaults, TheWrittenFileHonoursTheUsersMask) {
    for (const auto& [mask, mode] : {std::pair<mode_t, unsigned>{077, 0600u}, {027, 0640u}, {002, 0664u}}) {
        SCOPED_TRACE(mode);
        const mode_t old = ::umask(mask);
        SettingsStore store(path);
        store.setIntegerForKey("mask", int(mask));
        const bool flushed = store.flush();
        ::umask(old);
        ASSERT_TRUE(flushed);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
    }
}

// A file that fails to parse shows in the log as a short excerpt, its control and non-ASCII
// bytes escaped: never raw bytes of the file.
TEST_F(SettingsStoreFaults, AnUnparseableFileIsLoggedAsAShortEscapedExcerpt) {
    const std::string hostile = std::string("{\"values\": {\"k\": \"\xff\xfe\x1b[31m") + std::string(5000, '\xc3');
    nbtest::writeBytes(path, hostile);
    LogCapture log;
    SettingsStore store(path);
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    const std::string line = LogCapture::lines()[0];
    EXPECT_TRUE(mentions(line, path)) << line;
    for (const unsigned char c : line)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte " << int(c) << " in: " << line;
    EXPECT_LT(line.size(), path.size() + 400);
    EXPECT_TRUE(mentions(line, "\\xff")) << line;
}

} // namespace
