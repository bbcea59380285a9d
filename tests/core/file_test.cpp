// ZoFile: the image search order over a fixture tree of resources and writable files, the
// pooled sprite search, folders, and unpacking archives (well-formed and hostile).
#include "core/ZoFile.h"
#include "core/ZoGlobalFun.h"
#include "core/ZoPoolT.h"
#include "core/ZoSystem.h"
#include "core/ZwObjectFactory.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/SpriteFrame.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/Texture.h"
#include "messaging/ZoMessageDispatch.h"
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Resources in <scratch>/res (first search path), the writable folder <scratch>/w/, and a
// medium screen (1024 x 768 pixels) for the size class.
class FileTest : public nbtest::HeadlessFixture {
protected:
    // The frame size is set before the size class is first asked for, because that answer then
    // stays for the whole process. If another class was already fixed, the fatal check stops the
    // test before its body runs, as the expected paths under images-medium/ would be wrong.
    void SetUp() override {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setFrameSize(eng::Size(1024, 768));
        ASSERT_EQ(ZoSystem::getScreenSizeType(), kZoScreenSizeMedium) << "the class is fixed at first use";
        scratch = nbtest::scratchDir();
        res = scratch + "/res/";
        writable = scratch + "/w/";
        fs::create_directories(res);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        // Read before the scratch folder is added, so that TearDown can put back the list without
        // it.
        savedSearchPaths = files->getSearchPaths();
        files->addSearchPath(res, true);
        files->setWritablePath(writable);
        ASSERT_EQ(files->getWritablePath(), writable);
    }
    // Undoes the process-wide settings that the tests change, so the next test starts from the
    // defaults. The load order is given with all five entries because a shorter list replaces only
    // the leading positions and would leave the rest as the test set them.
    void TearDown() override {
        ZoFile::setImageLoadOrder({kZoImageSearchSpriteFrame, kZoImageSearchAdaptedResource,
                                   kZoImageSearchAdaptedWritable, kZoImageSearchResource,
                                   kZoImageSearchWritable});
        ZoGlobalFun::setGlobalState(kZoGlobalStateLanguageImages, false);
        eng::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        eng::FileUtils::getInstance()->setWritablePath("");
        eng::Director::getInstance()->reset();
        ZwObjectFactory::shareFactory()->onTimerReleaseObject(0);
        HeadlessFixture::TearDown();
    }

    // Makes the parent folders first, since opening a file for writing does not create them. The
    // default text is no picture, which is enough for tests that only ask for a path and decode
    // nothing.
    static void touch(const std::string& path, const std::string& text = "x") {
        fs::create_directories(fs::path(path).parent_path());
        nbtest::writeText(path, text);
    }
    // A w x h picture at `path`.
    static void picture(const std::string& path, int w, int h) {
        fs::create_directories(fs::path(path).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // A fatal check in a helper leaves only the helper: the test is marked as failed but
        // carries on without the picture.
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }
    // The std::string takes its own copy of the text within the return statement, so nothing here
    // points into the call's result afterwards.
    std::string found(const char* name) { return static_cast<const char*>(ZoFile::getImageFullPathFile(name)); }

    std::string scratch, res, writable;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(FileTest, TheDefaultOrderGoesAdaptedResourceAdaptedWritablePlainResourcePlainWritable) {
    std::vector<EZoImageSearchType> order;
    ZoFile::getImageLoadOrder(order);
    EXPECT_EQ(order, (std::vector<EZoImageSearchType>{kZoImageSearchSpriteFrame, kZoImageSearchAdaptedResource,
                                                      kZoImageSearchAdaptedWritable, kZoImageSearchResource,
                                                      kZoImageSearchWritable}));
    // The folder comes from the size class unless the third argument names another one; with false
    // as the second argument the name stays as it is.
    EXPECT_EQ(ZoFile::adapterFile("button.png"), "images-medium/button.png");
    EXPECT_EQ(ZoFile::adapterFile("button.png", false), "button.png");
    EXPECT_EQ(ZoFile::adapterFile("button.png", true, kZoScreenSizeLarge), "images-large/button.png");

    // Each candidate in turn, best first; removing it uncovers the next.
    const std::vector<std::string> candidates = {res + "images-medium/button.png", writable + "images-medium/button.png",
                                                 res + "button.png", writable + "button.png"};
    // All four files exist before the first lookup, so each hit is a choice among the candidates
    // still left and not just the only file there.
    for (const std::string& c : candidates) touch(c);
    for (const std::string& c : candidates) {
        EXPECT_EQ(found("button.png"), c);
        fs::remove(c);
    }
    // Capturing starts after the four hits, so the count covers the final miss alone.
    nbtest::LogCapture log;
    EXPECT_EQ(found("button.png"), "");
    EXPECT_EQ(log.count("can't found file: button.png"), 1u);
}

// The two places use different layouts on purpose: the resource copy lies in images-medium/ENU/,
// the writable one in ENU/images-medium/. Each language file has a plain twin beside it in the
// search, so a lookup that ignored the language folder would return the twin.
TEST_F(FileTest, LanguageImagesAreTriedFirstInTheLanguageFolderOfEachPlace) {
    touch(res + "images-medium/button.png");
    touch(res + "images-medium/ENU/button.png");
    touch(writable + "ENU/images-medium/other.png");
    touch(writable + "images-medium/other.png");
    EXPECT_EQ(found("button.png"), res + "images-medium/button.png"); // off by default
    ZoGlobalFun::setGlobalState(kZoGlobalStateLanguageImages, true);
    EXPECT_EQ(found("button.png"), res + "images-medium/ENU/button.png");
    EXPECT_EQ(found("other.png"), writable + "ENU/images-medium/other.png");
}

TEST_F(FileTest, SettingTheOrderWithOneEntryChangesOnlyTheFirstAndPosts57) {
    struct Counter : ZoMessageDispatchListener {
        int posted = 0;
        int onZoMessageProcess(SZoMessageInfo& info) override {
            // Other messages may pass through the same dispatcher, so only this id is counted.
            if (info.messageId == 57) ++posted;
            return 0;
        }
    } counter;
    // TearDown sets the load order too, which posts a 57 of its own. Pumping before the listener
    // is added keeps such leftovers out of the count.
    ZoMessageDispatch::shareDispatch()->onTimerMessagePump(0); // what earlier tests posted
    ZoMessageDispatch::shareDispatch()->addListener(&counter, 0);
    int& posted = counter.posted;
    touch(res + "images-medium/button.png");
    touch(writable + "button.png");
    // One entry overwrites position one and leaves the other four: sprite frame, adapted resource,
    // adapted writable, resource, writable becomes writable, adapted resource, adapted writable,
    // resource, writable. The writable place then appears twice.
    ZoFile::setImageLoadOrder({kZoImageSearchWritable});
    std::vector<EZoImageSearchType> order;
    ZoFile::getImageLoadOrder(order);
    EXPECT_EQ(order, (std::vector<EZoImageSearchType>{kZoImageSearchWritable, kZoImageSearchAdaptedResource,
                                                      kZoImageSearchAdaptedWritable, kZoImageSearchResource,
                                                      kZoImageSearchWritable}));
    // The adapted resource copy also exists and would win under the default order, so this result
    // shows that the new first entry is used.
    EXPECT_EQ(found("button.png"), writable + "button.png");
    EXPECT_EQ(posted, 0) << "posted, not sent";
    // The message waits in the queue until a frame is stepped, which is why the count is still 0
    // just above and 1 just below.
    eng::Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_EQ(posted, 1);
    // More than five entries: only the first five count.
    ZoFile::setImageLoadOrder({kZoImageSearchResource, kZoImageSearchResource, kZoImageSearchResource,
                               kZoImageSearchResource, kZoImageSearchResource, kZoImageSearchWritable});
    // The vector still holds the five entries of the earlier call; getting exactly five again
    // shows that they are replaced and not added to.
    ZoFile::getImageLoadOrder(order);
    EXPECT_EQ(order, std::vector<EZoImageSearchType>(5, kZoImageSearchResource));
    // The two files lie in images-medium/ and in the writable folder, and there is no plain
    // button.png among the resources. A sixth entry that still counted would have found the
    // writable copy, so the empty path also confirms the cut at five.
    EXPECT_EQ(found("button.png"), "") << "only entries 2 to 5 find anything, and only the resource one is left";
    // The listener is a local object whose address the dispatcher was given, so it has to be taken
    // off before the test returns. The checks above are non-fatal, so a failed one still reaches
    // this line.
    ZoMessageDispatch::shareDispatch()->removeListener(&counter);
}

// Asking twice for the same name shows that a repeated miss is reported again, and the total of
// two shows that no place tried along the way adds a line of its own.
TEST_F(FileTest, AMissWritesExactlyOneLinePerCall) {
    nbtest::LogCapture log;
    EXPECT_EQ(found("nowhere.png"), "");
    EXPECT_EQ(found("nowhere.png"), "");
    EXPECT_EQ(log.count("can't found file: nowhere.png"), 2u);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(FileTest, PooledSpritesFollowTheOrderFromFramesToTheWritableFolder) {
    openSurface(64, 64);
    // Each place holds a picture of its own width, so the sprite tells where it came from.
    picture(res + "images-medium/pic.png", 2, 1);
    // The widths rise in search order: 2 for the adapted resource, 3 for the adapted writable
    // file, 4 for the plain resource and 5 for the plain writable one.
    picture(writable + "images-medium/pic.png", 3, 1);
    picture(res + "pic.png", 4, 1);
    picture(writable + "pic.png", 5, 1);
    eng::Texture* frameTexture = eng::Texture::createWithFile(res + "pic.png");
    ASSERT_NE(frameTexture, nullptr);
    // The frame covers a 1 x 1 part of the 4-pixel-wide texture and has the same name as the
    // files, so width 1 can only mean the frame and not the file behind it.
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::createWithTexture(frameTexture, eng::Rect(0, 0, 1, 1)), "pic.png");

    // A missing sprite gives -1, which equals none of the widths, so a miss shows up as a failed
    // comparison and not as a null access.
    auto width = [](eng::Sprite* s) { return s ? int(s->getTextureRect().size.width) : -1; };
    EXPECT_EQ(width(ZoPoolT<eng::Sprite>::create("pic.png")), 1) << "the sprite frame";
    // With the frame gone the same name falls through to the files. Each removal below uncovers
    // the next place, which also shows that an earlier result for the name is not simply handed
    // out again.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    EXPECT_EQ(width(ZoPoolT<eng::Sprite>::create("pic.png")), 2);
    fs::remove(res + "images-medium/pic.png");
    EXPECT_EQ(width(ZoPoolT<eng::Sprite>::create("pic.png")), 3);
    fs::remove(writable + "images-medium/pic.png");
    EXPECT_EQ(width(ZoPoolT<eng::Sprite>::create("pic.png")), 4);
    fs::remove(res + "pic.png");
    EXPECT_EQ(width(ZoPoolT<eng::Sprite>::create("pic.png")), 5);
    fs::remove(writable + "pic.png");
    nbtest::LogCapture log;
    EXPECT_EQ(ZoPoolT<eng::Sprite>::create("pic.png"), nullptr);
    EXPECT_EQ(log.count("can't found file: pic.png"), 1u);
    // A writable file that does not decode is passed over; the search goes on.
    touch(writable + "images-medium/bad.png", "not a picture");
    // The undecodable file sits in the adapted writable place, which comes before the plain
    // writable one. Width 6 therefore means that the search went past a file that exists but gave
    // no sprite.
    picture(writable + "bad.png", 6, 1);
    EXPECT_EQ(width(ZoPoolT<eng::Sprite>::create("bad.png")), 6);
}

// The folder keeps its slash, so folder and name joined give the path again: "a/b/c.png" splits
// into "a/b/" and "c.png". A path ending in a slash still succeeds, with an empty name; one
// without a slash fails.
TEST_F(FileTest, ExtractFilePathAndNameSplitsAtTheLastSlash) {
    struct Case {
        const char* path;
        bool ok;
        const char* folder;
        const char* name;
    } cases[] = {
        {"a/b/c.png", true, "a/b/", "c.png"},
        {"/c.png", true, "/", "c.png"},
        {"a/b/", true, "a/b/", ""},
        {"c.png", false, "unchanged", "unchanged"},
    };
    for (const Case& c : cases) {
        // Both outputs start with a marker text in each case, so the failing case can show that
        // they were not written to.
        ZoString folder("unchanged"), name("unchanged");
        EXPECT_EQ(ZoFile::extractFilePathAndName(c.path, folder, name), c.ok) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

// Relative paths are taken from the writable folder. With the mask 027 a new folder gets 0777 &
// ~027 = 0750, and the parents made on the way get the same mode as the last folder.
TEST_F(FileTest, CreateDirectoryMakesEveryMissingParentUnderTheUsersMaskUnderTheWritableFolder) {
    const mode_t old = ::umask(027);
    EXPECT_TRUE(ZoFile::createDirectory("x/y/z/"));
    // umask returns the mask it replaces, so one call both restores the old mask and shows that
    // createDirectory left 027 in place. It comes before the fatal checks, which could otherwise
    // end the test with the mask still changed.
    EXPECT_EQ(::umask(old), 027) << "the creation mask is the user's";
    for (const char* dir : {"x", "x/y", "x/y/z"}) {
        struct stat st;
        ASSERT_EQ(::stat((writable + dir).c_str(), &st), 0) << dir;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0750u) << dir << ": 0777 under the mask, never world-writable";
        EXPECT_TRUE(ZoFile::isDirectoryExist(dir));
    }
    EXPECT_TRUE(ZoFile::createDirectory("x/y")) << "an existing folder";
    EXPECT_TRUE(ZoFile::createDirectory(ZoString(writable.c_str()) + "abs/olute")) << "a path under the writable folder";
    EXPECT_TRUE(fs::is_directory(writable + "abs/olute"));
    EXPECT_FALSE(ZoFile::createDirectory(""));
    touch(writable + "file");
    EXPECT_FALSE(ZoFile::createDirectory("file")) << "a file is in the way";
    // Here the file stands where a parent folder is needed, not at the end of the path as in the
    // line above.
    EXPECT_FALSE(ZoFile::createDirectory("file/below"));
    EXPECT_FALSE(ZoFile::isDirectoryExist("file"));
    EXPECT_FALSE(ZoFile::isDirectoryExist("missing"));
}

// The writable folder itself, with or without its "/", is no path below it: nothing is made.
TEST_F(FileTest, CreateDirectoryOfTheWritableFolderItselfMakesNoFolderInsideIt) {
    // The second spelling drops the last character, the slash, giving ".../w" beside ".../w/".
    for (const std::string& path : {writable, writable.substr(0, writable.size() - 1)}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ZoFile::createDirectory(ZoString(path.c_str())));
        EXPECT_TRUE(ZoFile::isDirectoryExist(ZoString(path.c_str())));
        // A folder found here would mean that the full path had been taken as a relative one and
        // rebuilt inside the writable folder.
        for (const auto& e : fs::directory_iterator(writable))
            EXPECT_FALSE(e.is_directory()) << e.path();
    }
}

TEST_F(FileTest, TheGamesOwnFilesAtTheTopOfTheWritableFolderAreReserved) {
    // Gives "sub/../zoGame.dat" a real folder to pass through on its way back to the top.
    fs::create_directories(writable + "sub");
    // The reserved cases are the names themselves, their variants with endings such as .tmp or
    // .corrupt, other spellings of the same path, and paths below a reserved name. The others show
    // the limits: the same name in a subfolder, a longer or prefixed name, and a mere beginning
    // such as "zoGame" are free.
    const std::pair<std::string, bool> cases[] = {
        {"settings.json", true},       {"settings.json.corrupt", true}, {"settings.json.corrupt.2", true},
        {"settings.json.tmp-a1B2c3", true}, {"zoGame.dat", true},      {"zoGame.dat-bak", true},
        {"zoGame.dat.tmp-a1B2c3", true}, {"host-ids.conf", true},      {"numbrook.log", true},
        {"numbrook.log.1", true},      {"device-id", true},            {"device-id.tmp", true},
        {"notifications.txt", true},   {"notifications.txt.tmp", true}, {"leaderboard.txt", true},
        {"leaderboard.txt.tmp-Zz9", true}, {"./settings.json", true},  {"sub/../zoGame.dat", true},
        {"zoGame.dat/inside", true},   {"settings.json.corrupt/a/b", true},
        {"sub/settings.json", false},  {"settings.jsonx", false},      {"my-settings.json", false},
        {"zoGame", false},             {"device", false},              {"a.zip", false},
    };
    for (const auto& [name, reserved] : cases)
        EXPECT_EQ(ZoFile::isReservedFile(writable + name), reserved) << name;
    // The folder's own slash is cut off and two are put in its place, so the doubled slash must
    // not hide the reserved name.
    EXPECT_TRUE(ZoFile::isReservedFile(writable.substr(0, writable.size() - 1) + "//settings.json"));
    EXPECT_FALSE(ZoFile::isReservedFile(scratch + "/settings.json")) << "outside the writable folder";
}

// --- unpacking ---------------------------------------------------------------------------

struct Entry {
    // A trailing "/" makes this a folder entry. The name must not be empty, since makeZip looks at
    // its last character.
    std::string name;
    std::string data;
    bool link = false; // a symbolic link whose target is `data`
};

// An archive written with minizip's zip API.
void makeZip(const std::string& path, const std::vector<Entry>& entries) {
    fs::create_directories(fs::path(path).parent_path());
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const Entry& e : entries) {
        zip_fileinfo info{};
        // The Unix mode goes into the upper 16 bits of the external attributes: 0120777 is a
        // symbolic link, 040755 a folder and 0100644 a plain file. For a file, 0100644 is 0x81A4,
        // which gives 0x81A40000; the unsigned constants keep that shift from overflowing an int.
        info.external_fa = e.link ? (0120777u << 16) : (e.name.back() == '/' ? (040755u << 16) : (0100644u << 16));
        // The name is stored as given, so entries such as "../evil.txt" or an absolute path reach
        // the archive unaltered.
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        if (!e.data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    // Closing writes the archive's central directory, without which the file could not be opened
    // as a zip.
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// A file that cannot be opened reads as an empty string, so comparing it with any non-empty text
// fails as it should.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FileTest, AnArchiveUnpacksFolderFirstThenItsFilesAndIsDeletedWhenAsked) {
    std::string big(20000, '\0'); // several 8192-byte pieces, hardly compressible
    uint32_t x = 12345;
    // A fixed start value gives the same bytes on every run. The product wraps at 32 bits, which
    // is well defined for uint32_t, and the top byte is taken because the low bits of such a
    // generator repeat quickly. The 20000 bytes make two full pieces of 8192 and one of 3616.
    for (char& c : big) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    makeZip(writable + "dl/pack.zip", {{"pack/", ""}, {"pack/a.txt", "alpha"}, {"pack/sub/", ""},
                                        {"pack/sub/big.bin", big}, {"loose/c.txt", "no folder entry"}});
    // An empty target unpacks beside the archive, so "pack/a.txt" from dl/pack.zip lands in
    // dl/pack/. The folder loose/ has no entry and must be made for its file.
    EXPECT_TRUE(ZoFile::uncompressFile("dl/pack.zip", true, "", true));
    EXPECT_EQ(readAll(writable + "dl/pack/a.txt"), "alpha");
    EXPECT_EQ(readAll(writable + "dl/pack/sub/big.bin"), big);
    EXPECT_EQ(readAll(writable + "dl/loose/c.txt"), "no folder entry");
    EXPECT_FALSE(fs::exists(writable + "dl/pack.zip"));

    // Into another folder, keeping the archive.
    makeZip(writable + "dl/two.zip", {{"b.txt", "beta"}});
    // The archive is named by its full path this time, and the target "into" is taken from the
    // writable folder, not from the archive's own folder dl/.
    EXPECT_TRUE(ZoFile::uncompressFile(ZoString((writable + "dl/two.zip").c_str()), false, "into", false));
    EXPECT_EQ(readAll(writable + "into/b.txt"), "beta");
    EXPECT_TRUE(fs::exists(writable + "dl/two.zip"));

    EXPECT_FALSE(ZoFile::uncompressFile("", false, "", false));
    EXPECT_FALSE(ZoFile::uncompressFile("dl/missing.zip", false, "", false));
    touch(writable + "dl/junk.zip", "this is no archive");
    EXPECT_FALSE(ZoFile::uncompressFile("dl/junk.zip", true, "", false));
    EXPECT_TRUE(fs::exists(writable + "dl/junk.zip")) << "a failed unpacking deletes nothing";
}

TEST_F(FileTest, UnpackedFoldersAndFilesFollowTheUsersMask) {
    makeZip(writable + "m/pack.zip", {{"dir/", ""}, {"dir/sub/f.txt", "file"}});
    // Set after the archive is written, so that only the unpacking runs under the narrow mask. It
    // is put back before the fatal checks.
    const mode_t old = ::umask(027);
    EXPECT_TRUE(ZoFile::uncompressFile("m/pack.zip", false, "", false));
    ::umask(old);
    // The mask 027 takes writing from the group and everything from others, leaving 0750 for
    // folders and 0640 for files. The folder dir/sub has no entry in the archive, so it covers
    // folders made only because a file needs them.
    for (const auto& [path, mode] : {std::pair<std::string, unsigned>{"m/dir", 0750u}, {"m/dir/sub", 0750u},
                                     {"m/dir/sub/f.txt", 0640u}}) {
        struct stat st;
        ASSERT_EQ(::stat((writable + path).c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 0777, mode) << path;
    }
}

TEST_F(FileTest, HostileEntriesAreRefusedAndNothingLandsOutsideTheFolder) {
    const std::string outside = scratch + "/outside";
    fs::create_directories(outside);
    fs::create_directories(writable + "t");
    fs::create_directory_symlink(outside, writable + "t/escape"); // a link already in the folder
    // Each case has one bad entry. From t/, both "../evil.txt" and "a/../../evil.txt" would land
    // at evil.txt in the writable folder, while the absolute path and those through the link would
    // land in the outside folder; both places are checked below. The long name has 513 bytes, one
    // more than the limit.
    struct Case {
        const char* what;
        Entry hostile;
    } cases[] = {
        {"parent", {"../evil.txt", "bad"}},
        {"nested parent", {"a/../../evil.txt", "bad"}},
        {"absolute", {outside + "/evil.txt", "bad"}},
        {"symbolic link", {"link", outside, true}},
        {"through a link in the folder", {"escape/evil.txt", "bad"}},
        {"folder through a link", {"escape/sub/", ""}},
        {"the archive's own name", {"h.zip", "overwritten"}},
        {"the archive's own name, spelt with a dot", {"./h.zip", "overwritten"}},
        {"a name over 512 bytes", {std::string(513, 'n'), "long"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Harmless entries stand before and after the bad one, so unpacking that stopped at the
        // bad entry, or merely skipped it, would leave a file behind.
        makeZip(writable + "t/h.zip", {{"first.txt", "never"}, {"dir/", ""}, c.hostile, {"after.txt", "never"}});
        // The bytes are kept for comparison because two of the cases try to overwrite the archive
        // while it is being read.
        const std::string archive = readAll(writable + "t/h.zip");
        // A new capture for each case lets the count of one refusal line hold per archive.
        nbtest::LogCapture lines;
        EXPECT_FALSE(ZoFile::uncompressFile("t/h.zip", true, "", false));
        EXPECT_FALSE(fs::exists(writable + "t/first.txt")) << "a refused archive leaves nothing";
        EXPECT_FALSE(fs::exists(writable + "t/dir"));
        EXPECT_FALSE(fs::exists(writable + "t/after.txt"));
        EXPECT_FALSE(fs::exists(writable + "evil.txt"));
        EXPECT_FALSE(fs::exists(writable + "t/link"));
        EXPECT_TRUE(fs::is_empty(outside));
        EXPECT_EQ(readAll(writable + "t/h.zip"), archive) << "kept, unchanged, after a failure";
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(writable + "t")) left.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are compared
        // with the exact list.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"escape", "h.zip"})) << "no unpacking folder is left either";
        // The last line is added to a failure's message only when there is one, since back() on an
        // empty vector is undefined.
        EXPECT_EQ(lines.count("refused zip archive"), 1u) << (lines.lines().empty() ? "" : lines.lines().back());
    }
}

// An archive unpacked at the top of the writable folder may not write the game's own files.
TEST_F(FileTest, AnArchiveWithOneOfTheGamesOwnFilesAtTheTopIsRefusedWhole) {
    // Only this file exists beforehand, so the checks below can tell a replaced file (its text
    // changes) from a newly made one (settings.json or host-ids.conf appears).
    touch(writable + "zoGame.dat", "the player's settings");
    // The last two names try the reserved names as folders: one as a folder entry, the other as
    // the parent of a file.
    for (const char* own : {"zoGame.dat", "settings.json", "numbrook.log.1", "device-id.tmp", "zoGame.dat-bak",
                            "settings.json/", "host-ids.conf/inside.txt"}) {
        SCOPED_TRACE(own);
        makeZip(writable + "top.zip", {{"fine.txt", "never"}, {own, "replaced"}});
        EXPECT_FALSE(ZoFile::uncompressFile("top.zip", false, "", false));
        EXPECT_EQ(readAll(writable + "zoGame.dat"), "the player's settings");
        EXPECT_FALSE(fs::exists(writable + "fine.txt"));
        EXPECT_TRUE(fs::exists(writable + "top.zip"));
        EXPECT_FALSE(fs::exists(writable + "settings.json"));
        EXPECT_FALSE(fs::exists(writable + "host-ids.conf"));
    }
    // Below the top the same names are plain files.
    makeZip(writable + "top.zip", {{"pack/zoGame.dat", "a file of the pack"}});
    // The same name is accepted one folder down, because only the top of the writable folder is
    // reserved.
    EXPECT_TRUE(ZoFile::uncompressFile("top.zip", false, "", false));
    EXPECT_EQ(readAll(writable + "pack/zoGame.dat"), "a file of the pack");
}

} // namespace
