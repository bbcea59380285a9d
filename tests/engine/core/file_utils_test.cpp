// File utilities: writable folder, search order with the resolution folder,
// reads and atomic writes, zip reading and safe extraction.
#include "engine/core/FileUtils.h"

#include "tests/engine/storage_test_support.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

using eng::FileUtils;
using nbtest::LogCapture;
using nbtest::TempDir;
namespace fs = std::filesystem;

namespace {

// Checks FileUtils against real files in temporary folders: where it writes, how it finds a name,
// and how it reads, replaces and unpacks files. The instance is shared by all tests in the
// process, so a test that depends on the search paths or the resolution folder sets them itself
// first. Failure tests wrap a call in a LogCapture and count its lines, because a failed call
// should report itself once and name the file. The archives are built by makeZip, and some are
// then altered byte by byte to give broken input.
FileUtils& files() {
    return *FileUtils::getInstance();
}

// Sets or clears environment variables for one scope.
class EnvScope {
public:
    ~EnvScope() {
        for (auto& [name, old] : mSaved) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // A null value unsets the variable. The old value is copied into a string before the change,
    // because setenv and unsetenv may invalidate the pointer getenv returned.
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    // nullopt stands for a variable that was not set, which differs from one set to an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

struct ZipEntry {
    std::string name;
    std::string data;
    int method = Z_DEFLATED; // 0 = stored
};

// The ASSERT macros return from the enclosing function, so this helper must return void. A failure
// in it ends the helper but not the calling test.
void makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                        e.method ? Z_DEFAULT_COMPRESSION : 0, 0),
                  ZIP_OK);
        // An empty entry or a folder skips the write; opening and closing it is enough to record
        // it with size 0.
        if (!e.data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, e.data.data(), unsigned(e.data.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    // Closing writes the central directory, without which readers cannot find the entries.
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// Gives the same bytes on every run. They come from the top byte of a linear congruential
// generator, so deflate can hardly shrink them and the compressed entry stays large.
std::string noise(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

std::string asString(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// Counts lines, not occurrences: a line that holds the text twice adds 1.
size_t countMentions(const std::string& text) {
    size_t n = 0;
    for (const std::string& line : LogCapture::lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// What a folder holds, by name: an atomic write leaves its temporary file nowhere.
std::vector<std::string> namesIn(const std::string& dir) {
    // Directory order is unspecified, so comparing the result directly suits folders with a single
    // entry, as the callers here expect.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

// --- writable folder ---------------------------------------------------------

TEST(FileUtils, DefaultWritablePathFollowsEnvironment) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first variable is used as it is, while the XDG folder and the one below HOME get the
    // application's folder added. An empty value counts as unset, a relative XDG path is skipped
    // in favour of HOME, and a trailing slash is added just where it is missing.
    const Case cases[] = {
        {"/x/data", "/x/xdg", "/x/home", "/x/data/"},
        {"/x/data/", nullptr, nullptr, "/x/data/"},
        {nullptr, "/x/xdg", "/x/home", "/x/xdg/numbrook/"},
        {"", "/x/xdg/", "/x/home", "/x/xdg/numbrook/"},
        {nullptr, "relative/xdg", "/x/home", "/x/home/.local/share/numbrook/"},
        {nullptr, nullptr, "/x/home/", "/x/home/.local/share/numbrook/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvScope env;
        // All three are set or cleared in every case, so values from the machine running the test
        // cannot decide the result.
        env.set("NUMBROOK_DATA_DIR", c.dataDir);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(FileUtils::defaultWritablePath(), c.expected);
    }
}

TEST(FileUtils, WritablePathIsCreatedOnDemandAndEndsWithSlash) {
    TempDir dir;
    files().setWritablePath(dir / "a/b");
    // Setting the path creates nothing; the folder appears when getWritablePath is first asked for
    // it.
    EXPECT_FALSE(nbtest::exists(dir / "a"));
    EXPECT_EQ(files().getWritablePath(), dir / "a/b/");
    EXPECT_TRUE(fs::is_directory(dir / "a/b"));

    // An empty path goes back to the default, which the environment decides.
    EnvScope env;
    env.set("NUMBROOK_DATA_DIR", (dir / "c").c_str());
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), dir / "c/");
    EXPECT_TRUE(fs::is_directory(dir / "c"));
}

// With nothing in the environment the data goes below the current folder: one line says where.
TEST(FileUtils, DataInTheCurrentFolderIsSaidInOneLine) {
    TempDir dir;
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    EnvScope env;
    env.set("NUMBROOK_DATA_DIR", nullptr);
    env.set("XDG_DATA_HOME", nullptr);
    env.set("HOME", nullptr);
    files().setWritablePath("");
    std::vector<std::string> lines;
    {
        LogCapture log;
        EXPECT_EQ(files().getWritablePath(), dir / "numbrook-data/");
        EXPECT_EQ(files().getWritablePath(), dir / "numbrook-data/");
        lines = LogCapture::lines();
    }
    files().setWritablePath(dir / "elsewhere");
    ASSERT_EQ(::chdir(cwd), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "FileUtils: neither HOME nor XDG_DATA_HOME is set: the game's data is kept in " + dir.path() +
                            "/numbrook-data/");
    EXPECT_TRUE(fs::is_directory(dir / "numbrook-data"));
}

// A writable folder that is a file, or lies below one, is reported as exactly that.
TEST(FileUtils, AWritableFolderBlockedByAFileIsNamedInOneLine) {
    TempDir dir;
    nbtest::writeBytes(dir / "data", "a file");
    // The second folder lies below the file, so the message has to name the file that blocks the
    // path, not the folder that was asked for.
    for (const std::string& folder : {dir / "data", dir / "data/deeper"}) {
        files().setWritablePath(folder);
        LogCapture log;
        // The configured path is still returned, so a caller cannot tell from the result that the
        // folder is unusable.
        EXPECT_EQ(files().getWritablePath(), folder + "/");
        ASSERT_EQ(LogCapture::lines().size(), 1u) << folder;
        EXPECT_NE(LogCapture::lines()[0].find(dir / "data is a file"), std::string::npos) << LogCapture::lines()[0];
        EXPECT_EQ(eng::FileUtils::findNonFolderOnPath(folder), dir / "data");
    }
    // Parts that do not exist yet block nothing, since they could still be created; the same goes
    // for a path made up of folders only.
    EXPECT_EQ(eng::FileUtils::findNonFolderOnPath(dir / "missing/a/b"), "");
    EXPECT_EQ(eng::FileUtils::findNonFolderOnPath(dir.path()), "");
    // Puts the shared instance back on its default, so later tests do not inherit the blocked
    // folder.
    files().setWritablePath("");
}

// --- search order ----------------------------------------------------------------

TEST(FileUtils, SearchOrderTriesResolutionFolderThenPlainNamePerSearchPath) {
    TempDir dir;
    const std::string a = dir / "a", b = dir / "b", c = dir / "c";
    for (const char* f :
         {"a/both.png", "a/images-medium/res.png", "a/res.png", "b/only-b.png", "b/images-medium/both.png",
          "b/images-medium/medium-b.png", "a/images-small/small.png", "c/both.png", "b/sub/deep.png"})
        nbtest::writeBytes(dir / f, f);
    fs::create_directories(dir / "a/dir.png");

    // The empty path is dropped, and both remaining ones end in exactly one slash whether or not
    // they were given with it.
    files().setSearchPaths({a, b + "/", ""});
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{a + "/", b + "/"}));
    files().setResolutionDirectory("images-medium");
    EXPECT_EQ(files().getResolutionDirectory(), "images-medium/");

    struct Case {
        const char* name;
        std::string expected;
    };
    // For both.png the order is a/images-medium (absent), then a (found), so the copy in
    // b/images-medium is never reached.
    const Case cases[] = {
        {"res.png", a + "/images-medium/res.png"}, // resolution folder before plain name
        {"both.png", a + "/both.png"},             // earlier search path before resolution
        {"medium-b.png", b + "/images-medium/medium-b.png"},
        {"only-b.png", b + "/only-b.png"},
        {"sub/deep.png", b + "/sub/deep.png"},
        {"small.png", ""}, // another resolution folder is not tried
        {"dir.png", ""},   // folders are not files
        {"missing.png", ""},
        {"", ""},
    };
    LogCapture log;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(files().fullPathForFilename(k.name), k.expected);
        EXPECT_EQ(files().isFileExist(k.name), !k.expected.empty());
    }
    EXPECT_TRUE(LogCapture::lines().empty()); // lookups are queries: no log

    // Absolute names are returned as they are when they exist.
    EXPECT_EQ(files().fullPathForFilename(b + "/only-b.png"), b + "/only-b.png");
    EXPECT_EQ(files().fullPathForFilename(b + "/nothing.png"), "");

    // With true the path goes to the front, so c now wins over a for both.png. Without it, as for
    // d below, the path goes to the end, and it need not exist.
    files().addSearchPath(c, true);
    EXPECT_EQ(files().fullPathForFilename("both.png"), c + "/both.png");
    files().addSearchPath(dir / "d");
    EXPECT_EQ(files().getSearchPaths().back(), dir / "d/");

    // An empty resolution folder turns that step off, so the plain a/res.png is found instead of
    // the medium one.
    files().setResolutionDirectory("");
    EXPECT_EQ(files().fullPathForFilename("res.png"), a + "/res.png");
}

TEST(FileUtils, DefaultSearchPathsStartWithAssetDirFromEnvironment) {
    TempDir dir;
    EnvScope env;
    env.set("NB_ASSET_DIR", dir.path().c_str());
    const std::vector<std::string> paths = FileUtils::defaultSearchPaths();
    // Fatal, because paths[0] below must not be read from an empty list.
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths[0], dir.path() + "/");
    env.set("NB_ASSET_DIR", nullptr);
    for (const std::string& p : FileUtils::defaultSearchPaths())
        EXPECT_NE(p, dir.path() + "/");
}

// --- reads and writes --------------------------------------------------------------

TEST(FileUtils, AtomicWriteReplacesContentsAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "blob.bin";
    // The length is given because the text contains a NUL: without it the string would stop after
    // "one". The 8 bytes are 3 + 1 + 3 + 1.
    const std::string first = std::string("one\0two\xff", 8);
    ASSERT_TRUE(files().writeDataToFile(std::vector<uint8_t>(first.begin(), first.end()), path));
    std::vector<uint8_t> out;
    ASSERT_TRUE(files().getDataFromFile(path, out));
    EXPECT_EQ(asString(out), first);

    ASSERT_TRUE(files().writeStringToFile("second", path));
    EXPECT_EQ(files().getStringFromFile(path), "second");
    // Writing an empty string is a valid write that empties the file, and reading it back must
    // succeed and clear what out held before.
    ASSERT_TRUE(files().writeStringToFile("", path));
    ASSERT_TRUE(files().getDataFromFile(path, out));
    EXPECT_TRUE(out.empty());

    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"blob.bin"});
}

TEST(FileUtils, RelativeNamesAreReadThroughSearchPaths) {
    TempDir dir;
    nbtest::writeBytes(dir / "res/zoLanguage_en.txt", "hello=Hello");
    files().setSearchPaths({dir / "res"});
    files().setResolutionDirectory("");
    EXPECT_EQ(files().getStringFromFile("zoLanguage_en.txt"), "hello=Hello");
}

// Found names are remembered; every change that could make the answer different
// must forget them.
TEST(FileUtils, RememberedLookupsFollowPathChangesAndOwnWrites) {
    TempDir dir;
    nbtest::writeBytes(dir / "late/tile.png", "late");
    files().setSearchPaths({dir / "early", dir / "late"});
    files().setResolutionDirectory("");
    // This first lookup makes the instance remember the copy in late, so the checks below can
    // catch a stale answer.
    ASSERT_EQ(files().fullPathForFilename("tile.png"), dir / "late/tile.png");

    ASSERT_TRUE(files().createDirectory(dir / "early"));
    // The new file sits in an earlier search path, so a write made through FileUtils must also
    // drop names remembered from later paths.
    ASSERT_TRUE(files().writeStringToFile("early", dir / "early/tile.png"));
    EXPECT_EQ(files().fullPathForFilename("tile.png"), dir / "early/tile.png");

    ASSERT_TRUE(files().removeFile(dir / "early/tile.png"));
    EXPECT_EQ(files().fullPathForFilename("tile.png"), dir / "late/tile.png");

    // Written behind the back of FileUtils, so it is the change of resolution folder on the next
    // line that has to drop the remembered name.
    nbtest::writeBytes(dir / "late/images-small/tile.png", "small");
    files().setResolutionDirectory("images-small");
    EXPECT_EQ(files().fullPathForFilename("tile.png"), dir / "late/images-small/tile.png");

    files().setSearchPaths({dir / "early"});
    // The copy in early was removed above, and late is no longer searched.
    EXPECT_EQ(files().fullPathForFilename("tile.png"), "");
}

TEST(FileUtils, FailedReadsAndWritesLogOneLineNamingTheFile) {
    TempDir dir;
    files().setSearchPaths({dir.path()});
    fs::create_directories(dir / "folder");
    struct Case {
        const char* what;
        std::function<bool()> call;
        std::string named;
    };
    // Filled beforehand so that a failed read that clears or partly fills the output is noticed.
    std::vector<uint8_t> out{1, 2, 3};
    const std::vector<Case> cases = {
        {"missing absolute", [&] { return files().getDataFromFile(dir / "nope.txt", out); },
         dir / "nope.txt"},
        {"missing relative", [&] { return files().getDataFromFile("nope.txt", out); }, "nope.txt"},
        {"folder", [&] { return files().getDataFromFile(dir / "folder", out); }, dir / "folder"},
        {"write into missing folder", [&] { return files().writeStringToFile("x", dir / "no/such.txt"); },
         dir / "no/such.txt"},
        {"remove missing", [&] { return files().removeFile(dir / "gone.txt"); }, dir / "gone.txt"},
        {"write onto a folder", [&] { return files().writeStringToFile("x", dir / "folder"); },
         dir / "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(c.call());
        // Fatal, since lines()[0] is read next. Exactly one line is wanted: neither silence nor a
        // second report from a lower layer.
        ASSERT_EQ(LogCapture::lines().size(), 1u);
        EXPECT_EQ(countMentions(c.named), 1u) << LogCapture::lines()[0];
    }
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})); // failures leave the output alone
    // A write does not create missing parent folders.
    EXPECT_FALSE(nbtest::exists(dir / "no"));
    // The failed rename leaves no temporary file beside the folder, and the folder empty.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(FileUtils, FoldersAreCreatedRecursivelyAndFilesRemoved) {
    TempDir dir;
    EXPECT_TRUE(files().createDirectory(dir / "x/y/z"));
    EXPECT_TRUE(files().isDirectoryExist(dir / "x/y/z"));
    EXPECT_TRUE(files().createDirectory(dir / "x/y/")); // exists already
    nbtest::writeBytes(dir / "file", "f");
    EXPECT_FALSE(files().isDirectoryExist(dir / "file"));
    EXPECT_FALSE(files().isDirectoryExist(dir / "none"));
    {
        // The block ends the capture before the remaining calls.
        LogCapture log;
        EXPECT_FALSE(files().createDirectory(dir / "file/sub"));
        EXPECT_EQ(LogCapture::lines().size(), 1u);
    }
    EXPECT_TRUE(files().removeFile(dir / "file"));
    EXPECT_FALSE(nbtest::exists(dir / "file"));
}

// --- zip -----------------------------------------------------------------------------

class FileUtilsZip : public ::testing::Test {
protected:
    void SetUp() override {
        mZip = mDir / "pack.zip";
        // The entries cover deflated, stored, empty and folder cases. The stored one keeps its
        // text readable in the archive, which the damaged-archive test relies on to find it.
        makeZip(mZip, {{"a.txt", "hello zip"},
                       {"dir/", ""},
                       {"dir/b.bin", mBinary},
                       {"stored.txt", "stored content 1234567890", 0},
                       {"empty.txt", ""}});
        // The archive's own folder is the search path, so "pack.zip" can also be opened by its
        // bare name.
        files().setSearchPaths({mDir.path()});
        files().setResolutionDirectory("");
    }

    TempDir mDir;
    std::string mZip;
    const std::string mBinary = noise(100000);
};

TEST_F(FileUtilsZip, ReadsEveryEntryAndListsThemInOrder) {
    std::vector<uint8_t> out;
    ASSERT_TRUE(files().getFileDataFromZip(mZip, "a.txt", out));
    EXPECT_EQ(asString(out), "hello zip");
    ASSERT_TRUE(files().getFileDataFromZip(mZip, "dir/b.bin", out));
    EXPECT_EQ(asString(out), mBinary);
    ASSERT_TRUE(files().getFileDataFromZip("pack.zip", "stored.txt", out)); // via search path
    EXPECT_EQ(asString(out), "stored content 1234567890");
    // out still holds the previous entry, so this also checks that reading an empty entry clears
    // it.
    ASSERT_TRUE(files().getFileDataFromZip(mZip, "empty.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(files().listZipEntries(mZip),
              (std::vector<std::string>{"a.txt", "dir/", "dir/b.bin", "stored.txt", "empty.txt"}));
}

TEST_F(FileUtilsZip, BadArchivesAndEntriesFailWithOneLogLine) {
    const std::string bytes = nbtest::readBytes(mZip);

    std::string damaged = bytes; // flip one byte of the stored entry's data: checksum fails
    // A search of the raw archive works because this entry is stored, not deflated. Replacing 's'
    // by 'S' keeps every length and offset intact, so just the checksum gives it away.
    const size_t at = damaged.find("stored content");
    ASSERT_NE(at, std::string::npos);
    damaged[at] = 'S';
    nbtest::writeBytes(mDir / "damaged.zip", damaged);

    // Claim an absurd size for "a.txt" in the central directory.
    std::string huge = bytes;
    // Walks the central directory headers by their signature. In such a header the name starts at
    // offset 46 and the uncompressed size takes 4 bytes at offset 24; p + 4 moves the search past
    // the signature just seen.
    for (size_t p = huge.find("PK\x01\x02"); p != std::string::npos; p = huge.find("PK\x01\x02", p + 4)) {
        if (huge.compare(p + 46, 5, "a.txt") != 0) continue;
        const uint32_t claimed = 0x7FFFFFF0u;
        // Zip numbers are little-endian, so the lowest byte goes first: 0x7FFFFFF0 is written as
        // F0 FF FF 7F, a claim of nearly 2 GiB for a 9-byte text.
        for (int i = 0; i < 4; ++i)
            huge[p + 24 + i] = static_cast<char>(claimed >> (8 * i));
    }
    // Guards against a loop that matched nothing, which would leave a valid archive and test
    // nothing.
    ASSERT_NE(huge, bytes);
    nbtest::writeBytes(mDir / "huge.zip", huge);
    nbtest::writeBytes(mDir / "garbage.zip", "PK\x03\x04 this is not really a zip archive");
    // The end-of-directory record sits at the end of a zip file, so the first half alone has no
    // index to look entries up in.
    nbtest::writeBytes(mDir / "truncated.zip", bytes.substr(0, bytes.size() / 2));

    struct Case {
        const char* what;
        std::string zip;
        const char* entry;
    };
    const Case cases[] = {
        {"missing entry", mZip, "nope.txt"},
        {"missing archive", mDir / "absent.zip", "a.txt"},
        {"garbage archive", mDir / "garbage.zip", "a.txt"},
        {"truncated archive", mDir / "truncated.zip", "a.txt"},
        {"damaged entry", mDir / "damaged.zip", "stored.txt"},
        {"absurd size", mDir / "huge.zip", "a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::vector<uint8_t> out;
        EXPECT_FALSE(files().getFileDataFromZip(c.zip, c.entry, out));
        // The output stays empty even for the damaged entry, whose fault shows only once its data
        // has been read.
        EXPECT_TRUE(out.empty());
        ASSERT_EQ(LogCapture::lines().size(), 1u);
        EXPECT_EQ(countMentions(c.zip), 1u) << LogCapture::lines()[0];
    }
    // The damaged and huge archives are not listed here, because their directories still hold
    // every name.
    for (const char* bad : {"garbage.zip", "absent.zip", "truncated.zip"}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_TRUE(files().listZipEntries(mDir / bad).empty());
        EXPECT_EQ(LogCapture::lines().size(), 1u);
    }
}

TEST(FileUtils, EntryNamesThatLeaveTheDestinationAreUnsafe) {
    // A name is refused when a whole path component is "..", not when dots are merely part of one,
    // as in "..a" or "a/..b/c". Absolute and empty names are refused too. The last name is built
    // with its length, 7, because a plain C string would end at the NUL and leave just "a".
    const std::pair<std::string, bool> cases[] = {
        {"a.txt", true}, {"a/b/", true},
        {"./a", true},   {"..a", true},
        {"a..", true},   {"a/..b/c", true},
        {"../a", false}, {"a/../b", false},
        {"a/..", false}, {"..", false},
        {"../", false},  {"/abs", false},
        {"", false},     {std::string("a\0/../b", 7), false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(FileUtils::isSafeEntryName(name), safe) << name;
}

TEST_F(FileUtilsZip, UnzipExtractsEveryEntry) {
    // Neither "out" nor "nested" exists yet, so extraction has to create the destination with its
    // parents.
    const std::string dest = mDir / "out/nested";
    ASSERT_TRUE(files().unzipToDirectory(mZip, dest));
    EXPECT_EQ(nbtest::readBytes(dest + "/a.txt"), "hello zip");
    EXPECT_EQ(nbtest::readBytes(dest + "/dir/b.bin"), mBinary);
    EXPECT_EQ(nbtest::readBytes(dest + "/stored.txt"), "stored content 1234567890");
    // An entry without data must still produce a file, which comparing contents alone might not
    // show.
    EXPECT_TRUE(fs::is_regular_file(dest + "/empty.txt"));
}

// Declares `size` as the uncompressed size of entry `name`, in its local header and in the
// central directory.
std::string withDeclaredSize(std::string bytes, const std::string& name, uint32_t size) {
    for (const auto& [signature, nameAt, sizeAt] :
         {std::tuple<const char*, size_t, size_t>{"PK\x03\x04", 30, 22}, {"PK\x01\x02", 46, 24}})
        for (size_t p = bytes.find(signature); p != std::string::npos; p = bytes.find(signature, p + 4))
            if (bytes.compare(p + nameAt, name.size(), name) == 0)
                for (size_t i = 0; i < 4; ++i)
                    bytes[p + sizeAt + i] = static_cast<char>(size >> (8 * i));
    return bytes;
}

// Each refused archive: false, one log line naming the entry, and nothing in the destination
// (not the good entries before it, nor the folder it was unpacked in).
TEST_F(FileUtilsZip, ARefusedArchiveLeavesNothingAndSaysWhichEntry) {
    const std::string outside = mDir / "outside";
    fs::create_directories(outside);
    const std::string absolute = mDir / "abs.txt";
    makeZip(mDir / "small.zip", {{"a.txt", "hello zip"}});
    const std::string small = nbtest::readBytes(mDir / "small.zip");
    struct Case {
        const char* what;
        std::function<void(const std::string& zip)> make;
        const char* named; // in the log line
    };
    const std::vector<Case> cases = {
        {"parent", [](const std::string& z) { makeZip(z, {{"good/one.txt", "one"}, {"../evil.txt", "evil"}}); },
         "\"../evil.txt\""},
        {"absolute", [&](const std::string& z) { makeZip(z, {{"good/one.txt", "one"}, {absolute, "abs"}}); },
         absolute.c_str()},
        {"nested parent",
         [](const std::string& z) { makeZip(z, {{"good/one.txt", "one"}, {"x/../../evil2.txt", "evil"}}); },
         "\"x/../../evil2.txt\""},
        {"through a link already in the destination",
         [](const std::string& z) { makeZip(z, {{"good/one.txt", "one"}, {"out/evil.txt", "evil"}}); },
         "\"out/evil.txt\""},
        {"onto a link already in the destination",
         [](const std::string& z) { makeZip(z, {{"good/one.txt", "one"}, {"planted.txt", "evil"}}); },
         "\"planted.txt\""},
        {"a bomb: far more than 16 times the archive",
         [](const std::string& z) { makeZip(z, {{"good/one.txt", "one"}, {"zeros.bin", std::string(200000, '\0')}}); },
         "\"zeros.bin\" takes the archive past its unpacking limit"},
        {"an entry declaring more than it holds",
         [&](const std::string& z) { nbtest::writeBytes(z, withDeclaredSize(small, "a.txt", 20)); },
         "\"a.txt\" holds less than its declared size"},
        {"an entry declaring less than it holds",
         [&](const std::string& z) { nbtest::writeBytes(z, withDeclaredSize(small, "a.txt", 5)); },
         "\"a.txt\" fails its checksum"},
        {"an entry twice", [](const std::string& z) { makeZip(z, {{"twice.txt", "1"}, {"twice.txt", "2"}}); },
         "\"twice.txt\" appears twice"},
        {"a file where a folder belongs",
         [](const std::string& z) { makeZip(z, {{"good/one.txt", "one"}, {"good/one.txt/x", "x"}}); },
         "\"good/one.txt/x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string zip = mDir / "evil.zip";
        fs::remove(zip);
        c.make(zip);
        const std::string dest = mDir / "dest";
        fs::remove_all(dest);
        fs::create_directories(dest);
        fs::create_directory_symlink(outside, dest + "/out");
        fs::create_symlink(outside + "/target.txt", dest + "/planted.txt");
        LogCapture log;
        EXPECT_FALSE(files().unzipToDirectory(zip, dest));
        std::vector<std::string> left = namesIn(dest);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"out", "planted.txt"}));
        EXPECT_TRUE(fs::is_empty(outside));
        EXPECT_FALSE(nbtest::exists(mDir / "evil.txt"));
        EXPECT_FALSE(nbtest::exists(mDir / "evil2.txt"));
        EXPECT_FALSE(nbtest::exists(absolute));
        ASSERT_EQ(LogCapture::lines().size(), 1u);
        EXPECT_EQ(countMentions(c.named), 1u) << LogCapture::lines()[0];
    }
}

TEST_F(FileUtilsZip, TheCallerSetsTheLimitRefusesNamesAndHearsOfEachFilePlaced) {
    const std::string dest = mDir / "dest";
    eng::UnzipOptions tight;
    tight.maxTotalBytes = 100000; // the entries hold 100034 bytes
    {
        LogCapture log;
        EXPECT_FALSE(files().unzipToDirectory(mZip, dest, tight));
        EXPECT_EQ(countMentions("past its unpacking limit"), 1u);
    }
    EXPECT_TRUE(namesIn(dest).empty());
    eng::UnzipOptions refusing;
    refusing.refuse = [&](const std::string& path) { return path == dest + "/stored.txt"; };
    EXPECT_FALSE(files().unzipToDirectory(mZip, dest, refusing));
    EXPECT_TRUE(namesIn(dest).empty());

    eng::UnzipOptions roomy;
    roomy.maxTotalBytes = 100034;
    std::vector<std::string> placed;
    roomy.placed = [&](const std::string& path) {
        EXPECT_TRUE(fs::is_regular_file(path)) << "told once it is in place";
        placed.push_back(path);
    };
    EXPECT_TRUE(files().unzipToDirectory(mZip, dest, roomy));
    EXPECT_EQ(placed, (std::vector<std::string>{dest + "/a.txt", dest + "/dir/b.bin", dest + "/stored.txt",
                                                dest + "/empty.txt"}));
    EXPECT_EQ(nbtest::readBytes(dest + "/dir/b.bin"), mBinary);
    // Unpacked again over the first: the files are replaced, the folders merged.
    nbtest::writeBytes(dest + "/a.txt", "changed");
    nbtest::writeBytes(dest + "/dir/mine.txt", "not from the archive");
    EXPECT_TRUE(files().unzipToDirectory(mZip, dest));
    EXPECT_EQ(nbtest::readBytes(dest + "/a.txt"), "hello zip");
    EXPECT_EQ(nbtest::readBytes(dest + "/dir/mine.txt"), "not from the archive");
    std::vector<std::string> names = namesIn(dest);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "dir", "empty.txt", "stored.txt"}));
}

TEST_F(FileUtilsZip, UnzipOfBadArchiveFails) {
    nbtest::writeBytes(mDir / "garbage.zip", "not a zip");
    LogCapture log;
    EXPECT_FALSE(files().unzipToDirectory(mDir / "garbage.zip", mDir / "dest"));
    // Failing to open the archive is reported once, not again for the extraction as a whole.
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_EQ(countMentions(mDir / "garbage.zip"), 1u);
}
