// Settings store: typed round trips across a restart, awkward bytes, damaged
// files, and atomic flushes under kill -9.
#include "engine/core/SettingsStore.h"

#include "engine/core/FileUtils.h"

#include "tests/engine/storage_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using eng::SettingsStore;
using nbtest::LogCapture;
using nbtest::TempDir;

namespace {

// Writes, damages and reopens settings files in temporary folders to see what a restart finds.
// Setters change values in memory, flush() brings them to disk, and a second SettingsStore on the
// same path plays the restarted program. Log lines are part of the expected result: a sound file
// opens silently, while a damaged one gives a single line naming its path. Further down, a forked
// writer is killed at random moments to test that the file stays whole, and inode numbers tell
// whether a flush really wrote.
bool mentions(const std::string& line, const std::string& path) {
    return line.find(path) != std::string::npos;
}

} // namespace

TEST(SettingsStore, TypedValuesSurviveRestart) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    {
        // This store ends with its block, so the values read later can come only from the file.
        SettingsStore store(path);
        store.setBoolForKey("LuSoundControlKey", true);
        store.setBoolForKey("LuMusicControlKey", false);
        store.setIntegerForKey("GameBestScore", 1594323);
        // The two ends of the int range would be altered by a narrower or unsigned type on the way
        // through the file.
        store.setIntegerForKey("low", INT_MIN);
        store.setIntegerForKey("high", INT_MAX);
        store.setStringForKey("GameSimpleGrid", "0,3,0,0,1,2,0,6,0,0,12,0,0,0,0,3");
        ASSERT_TRUE(store.flush());
    }
    // Capturing starts after the writing store is gone, so the check for silence covers the
    // reopening alone.
    LogCapture log;
    SettingsStore restarted(path);
    EXPECT_TRUE(restarted.getBoolForKey("LuSoundControlKey", false));
    EXPECT_FALSE(restarted.getBoolForKey("LuMusicControlKey", true));
    EXPECT_EQ(restarted.getIntegerForKey("GameBestScore"), 1594323);
    EXPECT_EQ(restarted.getIntegerForKey("low"), INT_MIN);
    EXPECT_EQ(restarted.getIntegerForKey("high"), INT_MAX);
    EXPECT_EQ(restarted.getStringForKey("GameSimpleGrid"), "0,3,0,0,1,2,0,6,0,0,12,0,0,0,0,3");
    EXPECT_TRUE(LogCapture::lines().empty());
}

// A read of a missing key, or of a key of another type, gives the default.
TEST(SettingsStore, SharedStoreLivesInWritableFolder) {
    TempDir dir;
    // Set before the first use of the shared store, whose path is expected to lie in this folder.
    eng::FileUtils::getInstance()->setWritablePath(dir / "data");
    SettingsStore* store = SettingsStore::getInstance();
    ASSERT_EQ(store, SettingsStore::getInstance());
    EXPECT_EQ(store->getPath(), dir / "data/settings.json");
    store->setIntegerForKey("PlayTimesKey", 3);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(SettingsStore(dir / "data/settings.json").getIntegerForKey("PlayTimesKey"), 3);
}

TEST(SettingsStore, DefaultsForMissingKeysAndOtherTypes) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    {
        SettingsStore store(path);
        store.setBoolForKey("b", false);
        store.setIntegerForKey("i", 42);
        store.setStringForKey("s", "text");
        store.setStringForKey("zero", "0");
        ASSERT_TRUE(store.flush());
    }
    SettingsStore store(path);
    struct Case {
        const char* key;
        bool asBool;        // read with default true
        int asInt;          // read with default -7
        const char* asText; // read with default "dflt"
    };
    // Types are not converted into each other: the stored false read as an int gives the default
    // -7, not 0. The defaults true, -7 and "dflt" differ from the built-in false, 0 and "", so a
    // result shows which default was used.
    const Case cases[] = {
        {"missing", true, -7, "dflt"}, {"b", false, -7, "dflt"}, {"i", true, 42, "dflt"},
        {"s", true, -7, "text"},       {"zero", true, -7, "0"}, // text "0" is not an int and not false
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getBoolForKey(c.key, true), c.asBool);
        EXPECT_EQ(store.getIntegerForKey(c.key, -7), c.asInt);
        EXPECT_EQ(store.getStringForKey(c.key, "dflt"), c.asText);
    }
    EXPECT_FALSE(store.getBoolForKey("missing"));
    EXPECT_EQ(store.getIntegerForKey("missing"), 0);
    EXPECT_EQ(store.getStringForKey("missing"), "");
    EXPECT_FALSE(store.hasKey("missing"));
    // A stored false still counts as present; hasKey() asks about the key, not its value.
    EXPECT_TRUE(store.hasKey("b"));
}

// A key holds one value of one type, so the string displaces the int and an int read falls back to
// its default.
TEST(SettingsStore, SetterReplacesValueOfAnotherType) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    {
        SettingsStore store(path);
        store.setIntegerForKey("k", 5);
        store.setStringForKey("k", "five");
        ASSERT_TRUE(store.flush());
    }
    SettingsStore store(path);
    EXPECT_EQ(store.getIntegerForKey("k", -1), -1);
    EXPECT_EQ(store.getStringForKey("k"), "five");
}

TEST(SettingsStore, NothingReachesDiskBeforeFlush) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    SettingsStore store(path);
    store.setIntegerForKey("kept", 1);
    store.setIntegerForKey("gone", 2);
    ASSERT_TRUE(store.flush());

    store.setIntegerForKey("unflushed", 3);
    // A deletion waits for the flush just like a new value: this store no longer has the key,
    // while one opened on the same file still reads 2.
    store.deleteValueForKey("gone");
    EXPECT_FALSE(store.hasKey("gone"));
    {
        SettingsStore other(path);
        EXPECT_FALSE(other.hasKey("unflushed"));
        EXPECT_EQ(other.getIntegerForKey("gone"), 2);
    }
    ASSERT_TRUE(store.flush());
    SettingsStore other(path);
    EXPECT_EQ(other.getIntegerForKey("unflushed"), 3);
    EXPECT_FALSE(other.hasKey("gone"));
    EXPECT_EQ(other.getIntegerForKey("kept"), 1);
}

TEST(SettingsStore, AwkwardKeysAndValuesRoundTrip) {
    std::string allBytes;
    // Runs through all 256 byte values about 390 times, including NUL and sequences that are not
    // valid UTF-8, which a JSON string cannot hold as they are.
    for (int i = 0; i < 100000; ++i)
        allBytes += static_cast<char>(i % 256);
    // Texts containing NUL need an explicit length, as construction from a plain literal would
    // stop at the first one. The base64 lookalike is ordinary text shaped like an encoded value
    // and has to come back as text.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"nul inside", std::string("a\0b", 3)},
        {"only nul", std::string(1, '\0')},
        {"high bytes", "\x80\x81\xfe\xff"},
        {"lone continuation", "abc\x80"},
        {"truncated sequence", "\xe2\x82"},
        {"overlong slash", "\xc0\xaf"},
        {"surrogate", "\xed\xa0\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80"},
        {"quotes", "say \"hi\""},
        {"backslashes", "C:\\path\\\\x"},
        {"newline and tab", "line1\nline2\r\n\tend"},
        {"utf-8", "Z\xc3\xa4hler \xe2\x9c\x93 \xf0\x9f\x8e\xb2"},
        {"looks like base64 marker", "{\"base64\":\"AAAA\"}"},
        {"very long, every byte", allBytes},
    };
    TempDir dir;
    const std::string path = dir / "settings.json";
    {
        SettingsStore store(path);
        for (size_t i = 0; i < cases.size(); ++i) {
            // Each text serves once as a key and once as a value. None of them has the form "value
            // N", so the two groups of keys cannot collide.
            store.setStringForKey(cases[i].second, "value " + std::to_string(i));
            store.setStringForKey("value " + std::to_string(i), cases[i].second);
        }
        ASSERT_TRUE(store.flush());
    }
    LogCapture log;
    SettingsStore store(path);
    EXPECT_TRUE(LogCapture::lines().empty());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_TRUE(store.hasKey(cases[i].second));
        EXPECT_EQ(store.getStringForKey(cases[i].second), "value " + std::to_string(i));
        EXPECT_EQ(store.getStringForKey("value " + std::to_string(i)), cases[i].second);
    }
    // Valid UTF-8 keys and values stay readable in the file.
    const std::string text = nbtest::readBytes(path);
    EXPECT_NE(text.find("\"Z\xc3\xa4hler \xe2\x9c\x93 \xf0\x9f\x8e\xb2\""), std::string::npos);
    EXPECT_NE(text.find("\"say \\\"hi\\\"\""), std::string::npos);
}

// Each damaged file is logged once, read as empty, kept as .corrupt by the
// next flush, and that flush writes a sound file.
TEST(SettingsStore, DamagedFileIsLoggedReadAsEmptyAndPreserved) {
    // Several cases are valid JSON with the wrong content, so parsing alone does not prove a file
    // sound. 4294967296 is 2 to the power 32, whose low 32 bits are zero, so a careless cast to
    // int would read it as 0 instead of refusing it. "@" is not in the base64 alphabet, and "abc"
    // is not a full group of four characters.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"garbage", std::string("\x00\x01\xff garbage \x7f", 14)},
        {"empty file", ""},
        {"truncated json", "{\"version\":1,\"values\":{\"a\":tr"},
        {"array", "[1,2,3]"},
        {"no values", "{\"version\":1}"},
        {"values not an object", "{\"values\":[\"a\"]}"},
        {"float value", "{\"values\":{\"a\":1.5}}"},
        {"null value", "{\"values\":{\"a\":null}}"},
        {"int out of range", "{\"values\":{\"a\":4294967296}}"},
        {"bad base64 value", "{\"values\":{\"a\":{\"base64\":\"@@@@\"}}}"},
        {"bad base64 key", "{\"values\":{},\"base64Keys\":{\"abc\":1}}"},
        {"invalid utf-8 in json", "{\"values\":{\"a\":\"\xff\"}}"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A new folder per case keeps the name .corrupt free, so the copy gets no number added.
        TempDir dir;
        const std::string path = dir / "settings.json";
        nbtest::writeBytes(path, bytes);

        LogCapture log;
        SettingsStore store(path);
        ASSERT_EQ(LogCapture::lines().size(), 1u);
        EXPECT_TRUE(mentions(LogCapture::lines()[0], path)) << LogCapture::lines()[0];
        // One bad value makes the whole file count as empty; nothing is salvaged from it.
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(nbtest::readBytes(path), bytes); // reading never rewrites

        store.setIntegerForKey("after", 5);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(nbtest::readBytes(path + ".corrupt"), bytes);

        // Counts afresh for the restart, as the line about the damage belongs to the earlier
        // capture.
        LogCapture quiet;
        SettingsStore restarted(path);
        EXPECT_TRUE(LogCapture::lines().empty());
        EXPECT_EQ(restarted.getIntegerForKey("after"), 5);
        // Later flushes do not touch the kept copy.
        restarted.setIntegerForKey("after", 6);
        ASSERT_TRUE(restarted.flush());
        EXPECT_EQ(nbtest::readBytes(path + ".corrupt"), bytes);
    }
}

TEST(SettingsStore, OpenReportsDamageAndMissingFileIsFine) {
    TempDir dir;
    SettingsStore store(dir / "none.json");
    // A missing file is the normal state of a first run, so open() reports success.
    EXPECT_TRUE(store.open(dir / "missing.json"));
    nbtest::writeBytes(dir / "bad.json", "{");
    LogCapture log;
    EXPECT_FALSE(store.open(dir / "bad.json"));
    EXPECT_EQ(LogCapture::lines().size(), 1u);
}

TEST(SettingsStore, SecondDamageDoesNotOverwriteFirstCopy) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    LogCapture log;
    nbtest::writeBytes(path, "first damage");
    {
        SettingsStore store(path);
        // No value was set, yet the flush must still move the damaged file aside and write a sound
        // one.
        ASSERT_TRUE(store.flush());
    }
    // Overwrites the sound file from the flush above, so the next store meets damage while
    // .corrupt is already taken and has to use .corrupt.1.
    nbtest::writeBytes(path, "second damage");
    SettingsStore store(path);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(nbtest::readBytes(path + ".corrupt"), "first damage");
    EXPECT_EQ(nbtest::readBytes(path + ".corrupt.1"), "second damage");
}

// A folder in the file's place cannot be read (or linked): it is moved aside.
TEST(SettingsStore, UnreadableFileIsLoggedAndMovedAside) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    // Writing below the path turns settings.json itself into a folder. The file inside shows later
    // that the folder was moved with its contents.
    nbtest::writeBytes(path + "/inside", "kept");
    LogCapture log;
    SettingsStore store(path);
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_TRUE(mentions(LogCapture::lines()[0], path));
    store.setBoolForKey("x", true);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(nbtest::readBytes(path + ".corrupt/inside"), "kept");
    SettingsStore restarted(path);
    EXPECT_TRUE(restarted.getBoolForKey("x"));
}

TEST(SettingsStore, FailedFlushIsLoggedOnce) {
    TempDir dir;
    const std::string path = dir / "no-such-folder/settings.json";
    SettingsStore store(path);
    store.setIntegerForKey("a", 1);
    // Created after the store, so the single line expected below comes from the flush and not from
    // opening.
    LogCapture log;
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_TRUE(mentions(LogCapture::lines()[0], path));
    // A flush does not create the missing parent folder.
    EXPECT_FALSE(nbtest::exists(dir / "no-such-folder"));
}

namespace {

// With 256 characters per value this makes about 51 kB, enough for a partly written file to show.
constexpr int kStateKeys = 200;

// Fills each value with the state's letter, so any single key tells which state a file holds.
void fillState(SettingsStore& store, char state) {
    for (int i = 0; i < kStateKeys; ++i)
        store.setStringForKey("key" + std::to_string(i), std::string(256, state));
}

// The file parses cleanly and holds exactly one complete state.
void expectOneCompleteState(const std::string& path) {
    // The raw bytes are parsed first, independently of the store, so a store that quietly
    // tolerated a cut-off file could not hide it. A failed ASSERT leaves only this helper, not the
    // calling test.
    const std::string text = nbtest::readBytes(path);
    nlohmann::json root;
    ASSERT_NO_THROW(root = nlohmann::json::parse(text)) << text.size() << " bytes";
    ASSERT_EQ(root["values"].size(), size_t(kStateKeys));

    LogCapture log;
    // Built on a path that does not exist and then pointed at the real file, because open()
    // returns a result to check and a constructor cannot.
    SettingsStore store("/nonexistent/settings.json");
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(LogCapture::lines().empty());
    // key0 decides which state is expected and the other keys must agree, so a mixture of two
    // flushes fails even if it parses.
    const std::string first = store.getStringForKey("key0");
    ASSERT_TRUE(first == std::string(256, 'A') || first == std::string(256, 'B'));
    for (int i = 1; i < kStateKeys; ++i)
        ASSERT_EQ(store.getStringForKey("key" + std::to_string(i)), first) << "key" << i;
}

} // namespace

TEST(SettingsStore, FlushSurvivesKillAtAnyMoment) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    {
        // A complete state is on disk before the first kill, so there is always something whole to
        // find.
        SettingsStore store(path);
        fillState(store, 'A');
        ASSERT_TRUE(store.flush());
    }
    // The seed repeats the sequence of delays, though where in a flush the kill lands still
    // depends on the system's timing.
    std::mt19937 rng(20261223);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The child sends one byte through this pipe after its first successful flush, so the
        // parent neither reads nor kills before the writer is at work.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Opened after the fork, so the child works on a store of its own.
            SettingsStore store(path);
            bool signalled = false;
            // Alternates between the two states without end; only the parent's SIGKILL or a failed
            // flush stops it.
            for (;;) {
                fillState(store, 'B');
                // _exit skips destructors and exit handlers, so the child neither deletes the
                // parent's temporary folder nor prints its buffered output a second time. Status 2
                // marks a failed flush.
                if (!store.flush()) ::_exit(2);
                if (!signalled) {
                    signalled = ::write(ready[1], "x", 1) == 1;
                }
                fillState(store, 'A');
                if (!store.flush()) ::_exit(2);
            }
        }
        ::close(ready[1]);
        // A failed assertion below must not leave the writer running.
        struct KillOnExit {
            // Set to 0 once the child has been waited for.
            pid_t pid;
            ~KillOnExit() {
                // The check for a positive pid matters, since kill() with 0 would signal the
                // test's whole process group. waitpid then collects the killed child so that no
                // zombie remains.
                if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
            }
        } guard{child};
        char byte;
        // The parent has closed its own write end, so a child that dies early makes this return 0
        // instead of blocking for good.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child never flushed";
        ::close(ready[0]);
        // A reader process racing the writer sees whole states only.
        for (int i = 0; i < 3; ++i)
            expectOneCompleteState(path);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 5000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Disarms the guard, because the system may give a collected pid to another process.
        guard.pid = 0;
        // Ending by signal is the expected outcome; a normal exit means that a flush failed in the
        // child.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
        expectOneCompleteState(path);
    }
}

namespace {

// The word struct is needed because a function is also called stat. EXPECT is used because ASSERT
// works only in functions returning void; after a failure the caller gets the zeroed struct.
struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

std::string readAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(eng::FileUtils::readFileAt(path, bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

// An inode number is unique only within one device, so both are compared. A freed number can be
// used again, which is why the tests compare a file only with the one it directly replaced.
bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// A flush after one that succeeded, with no value changed since, finds the file it wrote and
// leaves it (the atomic write makes a new file each time, so a rewrite shows in the inode).
TEST(SettingsStore, FlushWithNothingNewLeavesTheWrittenFile) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    SettingsStore store(path);
    store.setIntegerForKey("GameBestScore", 120);
    store.setBoolForKey("LuSoundControlKey", true);
    ASSERT_TRUE(store.flush());
    const struct stat first = statOf(path);
    // Nothing was set since the last flush, so this one has to succeed without writing. The inode
    // check further down covers both it and the flush after the repeated setters.
    ASSERT_TRUE(store.flush());
    // Setting what is there already is no change either.
    store.setIntegerForKey("GameBestScore", 120);
    store.setBoolForKey("LuSoundControlKey", true);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(sameInode(statOf(path), first));

    // A new value is written, and so is the same number under another type.
    store.setIntegerForKey("GameBestScore", 121);
    ASSERT_TRUE(store.flush());
    const struct stat second = statOf(path);
    EXPECT_FALSE(sameInode(second, first));
    // The key held true until now; 1 is a different value by type, so it has to be written even
    // though the two convert to each other.
    store.setIntegerForKey("LuSoundControlKey", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(sameInode(statOf(path), second));
    SettingsStore reread(path);
    EXPECT_EQ(reread.getIntegerForKey("GameBestScore"), 121);
    EXPECT_EQ(reread.getIntegerForKey("LuSoundControlKey", -1), 1);
}

// Every kind of change counts: a new key holding what a missing key reads as, a deletion,
// and a reopen.
TEST(SettingsStore, FlushWritesEveryKindOfChange) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    SettingsStore store(path);
    store.setIntegerForKey("kept", 1);
    ASSERT_TRUE(store.flush());
    // false, "" and 0 are what a missing key reads as, so comparing getter results before and
    // after would miss these three additions.
    store.setBoolForKey("off", false);
    store.setStringForKey("empty", "");
    store.setIntegerForKey("zero", 0);
    ASSERT_TRUE(store.flush());
    {
        SettingsStore reread(path);
        EXPECT_TRUE(reread.hasKey("off"));
        EXPECT_TRUE(reread.hasKey("empty"));
        EXPECT_TRUE(reread.hasKey("zero"));
    }
    store.deleteValueForKey("absent"); // nothing to delete: no change
    const struct stat before = statOf(path);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(sameInode(statOf(path), before));
    store.deleteValueForKey("zero");
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(SettingsStore(path).hasKey("zero"));

    // After a reopen the file on disk may be in another layout: the first flush writes.
    const std::string other = dir / "other.json";
    // 18 is the length of the JSON text without the closing NUL.
    ASSERT_TRUE(eng::FileUtils::writeFileAtomically(other, "{\"values\":{\"x\":5}}", 18));
    store.open(other);
    const struct stat opened = statOf(other);
    // No setter ran since open(), yet the file must be replaced: this store did not write it and
    // cannot take its layout for its own.
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(sameInode(statOf(other), opened));
    EXPECT_EQ(SettingsStore(other).getIntegerForKey("x"), 5);
}

// Somebody else's change to the file, or its removal, is not taken for the store's write:
// the next flush puts the store's values back.
TEST(SettingsStore, FlushRestoresAFileChangedBehindItsBack) {
    TempDir dir;
    const std::string path = dir / "settings.json";
    SettingsStore store(path);
    store.setIntegerForKey("GameBestScore", 300);
    ASSERT_TRUE(store.flush());
    // Later checks compare whole files with this copy, so writing the same values again must give
    // the same bytes.
    const std::string written = readAll(path);

    // Replaced by another file.
    ASSERT_TRUE(eng::FileUtils::writeFileAtomically(path, "{\"values\":{}}", 13));
    // No value changed in memory, so the flush can notice the replacement only by looking at the
    // file.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readAll(path), written);

    // Rewritten in place, same size.
    {
        std::string same = written;
        // Turns 300 into 900 and keeps the length, so the file's size gives nothing away.
        same[same.find("300")] = '9';
        // "r+" writes into the existing file without truncating it, so the inode stays the same
        // too and the flush needs another sign of the change.
        FILE* f = std::fopen(path.c_str(), "r+");
        ASSERT_NE(f, nullptr);
        std::fwrite(same.data(), 1, same.size(), f);
        std::fclose(f);
        // Confirms that the edit reached the disk; otherwise the flush below would have nothing to
        // restore.
        ASSERT_NE(readAll(path), written);
    }
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readAll(path), written);

    // Removed.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    // A missing file must lead to a new write, although the last flush succeeded and the values
    // are the same.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readAll(path), written);
}
