// The settings file "zoGame.dat": its bytes, the backup rotation, the fall-back to the
// backup, and saves killed at random moments.
#include "core/ZoGameSettingT.h"
#include "core/ZoGlobalFun.h"
#include "engine/core/FileUtils.h"
#include "../engine/TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Bytes = std::vector<uint8_t>;

// Adds nothing, so the tests run the base's own load and save. A new instance holds the defaults
// and counts as not loaded.
struct Setting : ZoGameSettingBase {};

// The defaults as written, laid out by hand; the CRC-32 was computed apart from the product
// (zlib over bytes 12..51, then the payload length 28 00 00 00).
const Bytes kDefaultFile = {
    0x5A, 0x72, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, // magic, 1792, 40
    0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,                         // reserved, block length
    0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,                         // 1 1 1 0, counter 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // reserved, extension,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // reserved, texts, records
    0x59, 0xF2, 0xBD, 0xE2, // CRC-32 0xE2BDF259
};

// A missing file reads as no bytes at all instead of failing.
Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates, so a short damaged file leaves no tail of the longer one it replaces.
void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Lowest byte first on any machine: 0x725A becomes 5A 72 00 00, the start of kDefaultFile.
void putU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A file of any layout: header, the given payload, and its checksum (or a wrong one).
Bytes withChecksum(int32_t version, const Bytes& payload, bool goodCrc = true) {
    Bytes out;
    putU32(out, 0x725A);
    putU32(out, uint32_t(version));
    putU32(out, uint32_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    // The payload comes first and then the four length bytes at offset 8, as one running checksum;
    // the other order gives another value. Magic and version are not covered, so a change there
    // has to be caught by checks of their own.
    uLong crc = crc32(0, payload.data(), uInt(payload.size()));
    crc = crc32(crc, out.data() + 8, 4);
    putU32(out, uint32_t(goodCrc ? crc : crc ^ 1));
    return out;
}

// A settings block: sound, music, third switch, reserved byte, counter.
Bytes block(uint8_t sound, uint8_t music, uint8_t third, int32_t counter) {
    // Four single bytes and the counter make 8 bytes, the block length that the usual layout
    // states just before them.
    Bytes b = {sound, music, third, 0};
    putU32(b, uint32_t(counter));
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes word(uint32_t v) {
    Bytes b;
    putU32(b, v);
    return b;
}

class GameSettingTest : public ::testing::Test {
protected:
    // The writable folder has to be set before the two paths are asked for, since they lie inside
    // it. Each test gets a scratch folder, so it starts without a settings file.
    void SetUp() override {
        dir = nbtest::scratchDir();
        eng::FileUtils::getInstance()->setWritablePath(dir);
        file = ZoGameSettingBase::getFilePath();
        backup = ZoGameSettingBase::getBackupPath();
    }
    void TearDown() override { eng::FileUtils::getInstance()->setWritablePath(""); }

    // A valid file with the given values, as this program writes it.
    static Bytes fileWith(bool sound, bool music, bool third, int counter) {
        // Uses the program's own writer, so a comparison with it shows only that a save is
        // canonical; the byte layout itself is pinned by kDefaultFile.
        SZoGameSettingBlock b;
        b.sound = sound, b.music = music, b.thirdSwitch = third, b.ratingPromptCount = counter;
        return ZoGameSettingFormat::write(b);
    }
    // Looks for the ".tmp-" mark anywhere in a name, since the rest of a temporary's name is not
    // fixed.
    bool noTemporaries() const {
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) return false;
        return true;
    }

    std::string dir, file, backup;
};

TEST_F(GameSettingTest, DefaultsAreWrittenAsTheFiftySixBytesOfTheLayout) {
    Setting s;
    // The flag is already up before any load; it is the first successful save that clears it.
    EXPECT_TRUE(ZoGlobalFun::getGlobalState(kZoGlobalStateNoSettingsFile));
    ASSERT_TRUE(s.load(false)); // no file yet: the defaults stand
    ASSERT_TRUE(s.save());
    EXPECT_EQ(readBytes(file), kDefaultFile);
    EXPECT_FALSE(std::filesystem::exists(backup)); // nothing to rotate on the first save
    EXPECT_TRUE(s.isFileExist());
    EXPECT_FALSE(ZoGlobalFun::getGlobalState(kZoGlobalStateNoSettingsFile));
}

TEST_F(GameSettingTest, ValuesGoToTheirOffsetsAndComeBack) {
    Setting s;
    s.load(false);
    s.setSound(false);
    s.setThirdSwitch(false);
    s.setRatingPromptCount(7);
    ASSERT_TRUE(s.save());
    const Bytes bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 56u);
    // The block begins at 20: 12 bytes of header, 4 reserved, 4 of block length. The counter
    // follows at 24, and the checksum closes the file at 12 + 40 = 52.
    EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 28), (Bytes{0, 1, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 52, bytes.end()), (Bytes{0x6F, 0x65, 0xDA, 0xEB})); // 0xEBDA656F

    // A second object is used so that the values must come from the file and not from memory.
    // Music was left alone and must still be on.
    Setting again;
    ASSERT_TRUE(again.load(false));
    EXPECT_FALSE(again.getSound());
    EXPECT_TRUE(again.getMusic());
    EXPECT_FALSE(again.getThirdSwitch());
    EXPECT_EQ(again.getRatingPromptCount(), 7);
}

TEST_F(GameSettingTest, NothingIsWrittenBeforeTheFirstLoad) {
    Setting s;
    // Without this refusal, an object still holding defaults could overwrite stored settings that
    // it had not read.
    EXPECT_FALSE(s.save());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(GameSettingTest, TwoSavesLeaveTheFirstFileAsTheBackup) {
    Setting s;
    s.load(false);
    s.setRatingPromptCount(1);
    s.save();
    const Bytes first = readBytes(file);
    s.setRatingPromptCount(2);
    s.save();
    // The backup must equal the earlier file byte for byte, so a save moves the old content aside
    // before the new takes its place.
    EXPECT_EQ(readBytes(backup), first);
    EXPECT_EQ(readBytes(file), fileWith(true, true, true, 2));
    EXPECT_TRUE(noTemporaries());
}

TEST_F(GameSettingTest, LoadWithoutForceReadsNothingOnceLoaded) {
    writeBytes(file, fileWith(false, true, true, 3));
    Setting s;
    ASSERT_TRUE(s.load(false));
    writeBytes(file, fileWith(true, false, true, 9));
    // This load succeeds without touching the disk: the counter stays 3 although the file now says
    // 9. Only a forced load picks that up.
    ASSERT_TRUE(s.load(false));
    EXPECT_EQ(s.getRatingPromptCount(), 3);
    ASSERT_TRUE(s.load(true));
    EXPECT_EQ(s.getRatingPromptCount(), 9);
    EXPECT_FALSE(s.getMusic());
}

// Every damaged or missing current file falls back to a good backup, which is put in place.
TEST_F(GameSettingTest, DamagedOrMissingFileFallsBackToTheBackup) {
    // Differs from the defaults in sound, music and counter, so the values checked below can come
    // neither from them nor from the damaged file.
    const Bytes good = fileWith(false, false, true, 5);
    Bytes flipped = kDefaultFile;
    flipped[24] ^= 0x01; // the counter, without fixing the checksum
    Bytes badMagic = kDefaultFile;
    badMagic[1] = 'x';
    Bytes shortPayload = kDefaultFile;
    shortPayload[8] = 31;
    // The two entries built by withChecksum carry a correct checksum, so only the parsing of the
    // payload can refuse them. A text of 513 is one past the limit; 512 still loads in the layouts
    // test further down.
    const struct {
        const char* name;
        bool present;
        Bytes bytes;
    } cases[] = {
        {"flipped settings byte", true, flipped},
        {"other magic", true, badMagic},
        {"31 bytes", true, Bytes(kDefaultFile.begin(), kDefaultFile.begin() + 31)},
        {"payload length 31", true, shortPayload},
        {"empty", true, {}},
        {"cut before the checksum", true, Bytes(kDefaultFile.begin(), kDefaultFile.end() - 2)},
        {"a record it cannot read",
         true,
         withChecksum(1792, cat({word(0), word(8), block(1, 1, 1, 0), word(0), word(0), word(0), word(0),
                                 word(1), word(0)}))},
        {"a text longer than 512",
         true,
         withChecksum(1792, cat({word(0), word(8), block(1, 1, 1, 0), word(0), word(0), word(0), word(1),
                                 word(513), Bytes(513, 'a'), word(0), word(0)}))},
        {"missing", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round restored this file, so it has to go before the "missing" case means
        // anything.
        std::filesystem::remove(file);
        if (c.present) writeBytes(file, c.bytes);
        writeBytes(backup, good);
        Setting s;
        EXPECT_TRUE(s.load(false));
        EXPECT_FALSE(s.getSound());
        EXPECT_FALSE(s.getMusic());
        EXPECT_EQ(s.getRatingPromptCount(), 5);
        // Loading repairs as well as reads: the current file becomes a copy of the backup, which
        // itself stays as it was.
        EXPECT_EQ(readBytes(file), good);
        EXPECT_EQ(readBytes(backup), good);
    }
}

TEST_F(GameSettingTest, WhenBothFilesAreBadNothingChanges) {
    Bytes flipped = kDefaultFile;
    flipped[20] = 0;
    const Bytes badBackup(kDefaultFile.begin(), kDefaultFile.begin() + 40);
    writeBytes(file, flipped);
    writeBytes(backup, badBackup);
    Setting s;
    // Set to a value that is neither the default nor in either file, so a failed load that reset
    // or half filled the object would be noticed. Sound still being on shows that the altered byte
    // 20 was not taken over.
    s.setRatingPromptCount(4);
    EXPECT_FALSE(s.load(false));
    EXPECT_EQ(s.getRatingPromptCount(), 4);
    EXPECT_TRUE(s.getSound());
    EXPECT_EQ(readBytes(file), flipped);
    EXPECT_EQ(readBytes(backup), badBackup);
}

TEST_F(GameSettingTest, ADamagedFileNeverReplacesAGoodBackup) {
    const Bytes good = fileWith(true, false, true, 6);
    Bytes damaged = kDefaultFile;
    // Byte 53 lies in the checksum, so the settings themselves are intact and only the comparison
    // of checksums can tell that the file is bad.
    damaged[53] ^= 0xFF;
    writeBytes(file, damaged);
    writeBytes(backup, good);
    Setting s;
    s.load(false); // restores the current file from the backup
    writeBytes(file, damaged); // damaged again behind our back
    s.setRatingPromptCount(8);
    // The save has to examine the current file before rotating it. Moving it blindly would put the
    // damaged bytes over the only good copy.
    ASSERT_TRUE(s.save());
    EXPECT_EQ(readBytes(backup), good);
    EXPECT_EQ(readBytes(file), fileWith(true, false, true, 8));
}

// Other layouts that read: an older version without the word at offset 12, extension data,
// texts, and a settings block longer than 8. Each saves back as the canonical 56 bytes.
TEST_F(GameSettingTest, OtherLayoutsLoadAndSaveBackCanonically) {
    // The three extension bytes push the fields after them to odd offsets, so a reader must not
    // count on alignment. In the 12-byte block the extra word after the counter is skipped by the
    // stated length.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version 1000",
         withChecksum(1000, cat({word(8), block(0, 1, 1, 11), word(0), word(0), word(0), word(0), word(0),
                                 word(0)}))},
        {"extension data and two texts",
         withChecksum(1792, cat({word(0), word(8), block(0, 1, 1, 11), word(0), word(3), Bytes{1, 2, 3}, word(0),
                                 word(2), word(2), Bytes{'h', 'i'}, word(512), Bytes(512, 'x'), word(0),
                                 word(0)}))},
        {"a 12-byte settings block",
         withChecksum(1792, cat({word(0), word(12), block(0, 1, 1, 11), word(0xFFFFFFFF), word(0), word(0), word(0),
                                 word(0), word(0), word(0)}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a backup the values can come only from the file under test.
        std::filesystem::remove(backup);
        writeBytes(file, c.bytes);
        Setting s;
        ASSERT_TRUE(s.load(false));
        EXPECT_FALSE(s.getSound());
        EXPECT_TRUE(s.getMusic());
        EXPECT_EQ(s.getRatingPromptCount(), 11);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(readBytes(file), fileWith(false, true, true, 11));
        // Rotation keeps the old file as it was, in its own layout, and does not rewrite it.
        EXPECT_EQ(readBytes(backup), c.bytes);
    }
}

// The word at offset 12 belongs to versions from 1536 on: a file is read by the layout its
// version names, and refused when laid out otherwise.
TEST_F(GameSettingTest, TheVersionDecidesWhichReservedWordsAFileHas) {
    const auto layout = [](int32_t version, bool firstWord, bool innerWords) {
        Bytes payload;
        if (firstWord) payload = word(0);
        payload = cat({payload, word(8), block(0, 1, 1, 11)});
        if (innerWords) payload = cat({payload, word(0)});
        payload = cat({payload, word(0)}); // no extension data
        if (innerWords) payload = cat({payload, word(0)});
        return withChecksum(version, cat({payload, word(0), word(0), word(0)}));
    };
    const struct {
        int32_t version;
        bool firstWord, innerWords, loads;
    } cases[] = {
        {1535, false, true, true}, {1535, true, true, false}, {1536, true, true, true},
        {1536, false, true, false}, {1537, true, true, true}, {1537, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << (c.firstWord ? ", word at 12" : "")
                                          << (c.innerWords ? ", words at 28 and 36" : ""));
        std::filesystem::remove(backup);
        writeBytes(file, layout(c.version, c.firstWord, c.innerWords));
        Setting s;
        EXPECT_EQ(s.load(false), c.loads);
        EXPECT_EQ(s.getRatingPromptCount(), c.loads ? 11 : 0);
        EXPECT_EQ(s.getSound(), !c.loads);
    }
}

// A child process saves over and over and is killed at a random moment; what it leaves
// always loads, with a value it had saved.
TEST_F(GameSettingTest, SavesKilledAtAnyMomentLeaveAFileThatLoads) {
    constexpr int kRounds = 100;
    {
        Setting first;
        first.load(false);
        // 1000 is even and sound is on by default, so this first file already obeys the rule
        // checked below: sound is on exactly when the count is even.
        first.setRatingPromptCount(1000);
        ASSERT_TRUE(first.save());
    }
    int lastCount = 1000; // what was saved is never lost: the count only grows
    unsigned seed = 12345;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Setting s;
            // _exit skips the exit handlers and buffered output that the child inherited from the
            // test process.
            if (!s.load(true)) _exit(2);
            // There is no end condition: the child stops only when it is killed or when a save
            // fails.
            for (int i = s.getRatingPromptCount() + 1;; ++i) {
                s.setRatingPromptCount(i);
                // Tying sound to the count makes a file that mixes two saves visible, as the pair
                // would no longer match.
                s.setSound(i % 2 == 0);
                if (!s.save()) _exit(3);
            }
        }
        seed = seed * 1103515245u + 12345u;
        // The wait lies between 200 and 3199 microseconds. The low 8 bits are dropped because they
        // repeat quickly in this kind of generator; the fixed seed gives the same waits on each
        // run.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + (seed >> 8) % 3000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // kill also succeeds on a child that has ended but was not waited for, so only the status
        // reveals one that left with code 2 or 3.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself: " << status;

        SZoGameSettingBlock b;
        // Both files are examined before the load below, which may repair the current one and so
        // hide what the killed save left.
        const bool currentGood = ZoGameSettingFormat::read(readBytes(file), b);
        const bool backupGood = ZoGameSettingFormat::read(readBytes(backup), b);
        EXPECT_TRUE(currentGood || backupGood);
        Setting s;
        ASSERT_TRUE(s.load(true));
        // Equality is allowed, since the child may be killed before its first save takes effect.
        EXPECT_GE(s.getRatingPromptCount(), lastCount);
        EXPECT_EQ(s.getSound(), s.getRatingPromptCount() % 2 == 0);
        lastCount = s.getRatingPromptCount();
        EXPECT_TRUE(ZoGameSettingFormat::read(readBytes(file), b)); // in place for the next run
        // A killed save can leave a temporary behind; after the load none may remain.
        EXPECT_TRUE(noTemporaries());
    }
}

// A FIFO planted as "zoGame.dat" (or as its backup) is neither read nor waited on: loading
// keeps the defaults, and a save replaces it with a regular file.
TEST_F(GameSettingTest, AFifoInPlaceOfTheFileIsRefusedNotWaitedOn) {
    for (const std::string* planted : {&file, &backup}) {
        SCOPED_TRACE(*planted);
        std::filesystem::remove(file);
        std::filesystem::remove(backup);
        ASSERT_EQ(::mkfifo(planted->c_str(), 0644), 0);
        Setting s;
        std::atomic<bool> done{false};
        bool loaded = false, saved = false;
        std::thread worker([&] {
            loaded = s.load(true);
            saved = s.save();
            done = true;
        });
        for (int i = 0; i < 500 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool hung = !done;
        if (hung) { // a writer releases a reader stuck opening the FIFO
            for (int i = 0; i < 100 && !done; ++i) {
                const int fd = ::open(planted->c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        worker.join();
        ASSERT_FALSE(hung) << "load or save waited on the FIFO";
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(saved);
        EXPECT_EQ(readBytes(file), kDefaultFile);
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
    }
}

} // namespace
