// Missing or corrupt pictures, fonts, font pages, sounds and zip archives: the loader gives
// null or false and exactly one log line names the file; nothing is cached, and the demo
// still builds its scene.
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"

#include "demo/DemoApplication.h"
#include "engine/sdl/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/LabelTTF.h"
#include "engine/core/Scene.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/TextureCache.h"

#include <SDL_image.h>

#include <functional>
#include <vector>

namespace {

class MissingAssetsTest : public nbtest::HeadlessFixture {
protected:
    // The surface is opened before any loader runs, so that a picture can fail only because of its
    // file and not for want of a renderer.
    void SetUp() override {
        openSurface(64, 64);
        dir = nbtest::scratchDir();
    }
    std::string dir;
};

// One failing load. The loaders report failure in different ways, so load turns each result into a
// single bool, and std::function lets lambdas with and without captures share a table.
struct Case {
    const char* name;
    // Also the text looked for in the log. In the font page cases it is therefore the page
    // picture's name and not that of the .fnt, because the line must point at the file that is
    // really at fault.
    const char* file;                                  // created in the scratch folder, or not
    const char* contents;                              // nullptr = leave it missing
    std::function<bool(const std::string& path)> load; // true when it (wrongly) succeeded
};

// Writes each case's file (or leaves it missing), loads it, and expects a failure with
// exactly one log line that names the file.
template <std::size_t N>
void expectEachFailsWithOneLineNamingIt(const std::string& dir, const Case (&cases)[N]) {
    for (const Case& c : cases) {
        std::string path = dir + "/" + c.file;
        if (c.contents) nbtest::writeText(path, c.contents);
        // A fresh capture for each case, started after the file is written, so the counts cover
        // this load alone and lines from earlier cases do not add up.
        nbtest::LogCapture log;
        EXPECT_FALSE(c.load(path)) << c.name;
        EXPECT_EQ(log.lines().size(), 1u) << c.name;
        // The message prints the first captured line to show what was logged instead. The check
        // for an empty list is needed because indexing an empty vector is undefined.
        EXPECT_EQ(log.count(c.file), 1u) << c.name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F(MissingAssetsTest, EachBadFileGivesNullAndOneLineNamingIt) {
    // The description is well formed but refers to a picture that is never written, so the failure
    // has to come from the page and not from parsing.
    const std::string goodFnt =
        "common lineHeight=10 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"nopage.png\"\n";
    Case cases[] = {
        {"missing picture", "absent.png", nullptr, [](auto& p) { return eng::Sprite::create(p) != nullptr; }},
        {"corrupt picture", "broken.png", "\x89PNG\r\n\x1a\n garbage",
         [](auto& p) { return eng::TextureCache::getInstance()->addImage(p) != nullptr; }},
        {"missing font", "absent.ttf", nullptr,
         [](auto& p) { return eng::LabelTTF::create("x", p, 12) != nullptr; }},
        {"corrupt font", "broken.ttf", "not a font at all",
         [](auto& p) { return eng::LabelTTF::create("", p, 12) != nullptr; }},
        {"missing .fnt", "absent.fnt", nullptr,
         [](auto& p) { return eng::LabelBMFont::create("1", p) != nullptr; }},
        {"malformed .fnt", "bad.fnt", "common lineHeight=x\n",
         [](auto& p) { return eng::LabelBMFont::create("1", p) != nullptr; }},
        {"missing page", "nopage.png", nullptr,
         [&](auto&) {
             // Ignores the path it is given: that path is the missing picture, and the loader has
             // to be started with the .fnt that refers to it.
             std::string fnt = dir + "/pageless.fnt";
             nbtest::writeText(fnt, goodFnt);
             return eng::LabelBMFont::create("1", fnt) != nullptr;
         }},
    };
    expectEachFailsWithOneLineNamingIt(dir, cases);
    // Checked once after all the cases. A failed picture kept in the cache, even as an empty
    // entry, could raise this count.
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(MissingAssetsTest, BadPagesSoundsAndArchivesGiveFalseAndOneLineNamingTheFile) {
    // Open the audio device first: its own start-up line is not a failure of the file.
    const std::string tone = dir + "/tone.wav";
    nbtest::writeToneWav(tone, 0.1);
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    // An assertion and not an expectation: if a good sound cannot be loaded, the sound cases below
    // would fail for a reason that has nothing to do with their files.
    ASSERT_TRUE(audio->preloadEffect(tone));
    // Unlike in the test above, the page picture does exist here, but its contents cannot be
    // decoded.
    const std::string pagedFnt =
        "common lineHeight=10 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"badpage.png\"\n";
    // Receives the output of the two cases that read an entry from a zip. Only the returned bool
    // is checked, not what ends up in here.
    std::vector<uint8_t> bytes;
    // Success looks different from call to call: a non-zero id from playEffect, true from the
    // preload, music and zip reads, a non-empty list from listZipEntries. The corrupt music case
    // also asks whether music is playing, so a refusal that still left something playing would
    // count as a success.
    Case cases[] = {
        {"corrupt page", "badpage.png", "\x89PNG\r\n\x1a\n not a picture",
         [&](auto&) {
             std::string fnt = dir + "/paged.fnt";
             nbtest::writeText(fnt, pagedFnt);
             return eng::LabelBMFont::create("1", fnt) != nullptr;
         }},
        {"missing effect", "absent.wav", nullptr, [&](auto& p) { return audio->playEffect(p) != 0; }},
        {"corrupt effect", "broken.wav", "RIFF\x10 WAVE junk",
         [&](auto& p) { return audio->preloadEffect(p); }},
        {"missing music", "absent.ogg", nullptr, [&](auto& p) { return audio->playBackgroundMusic(p); }},
        {"corrupt music", "broken.ogg", "OggS but nothing after it",
         [&](auto& p) { return audio->playBackgroundMusic(p) || audio->isBackgroundMusicPlaying(); }},
        {"missing zip", "absent.zip", nullptr,
         [&](auto& p) { return eng::FileUtils::getInstance()->getFileDataFromZip(p, "a.txt", bytes); }},
        {"corrupt zip", "broken.zip", "PK\x03\x04 truncated",
         [&](auto& p) { return eng::FileUtils::getInstance()->getFileDataFromZip(p, "a.txt", bytes); }},
        {"corrupt zip listed", "broken2.zip", "not a zip at all",
         [&](auto& p) { return !eng::FileUtils::getInstance()->listZipEntries(p).empty(); }},
    };
    expectEachFailsWithOneLineNamingIt(dir, cases);
    // The engine is shared, so it is shut down here, after the last case; audio must not be used
    // past this point.
    eng::AudioEngine::end();
}

// A failure must not be remembered: the same path is null at first and has to load once the
// picture is there.
TEST_F(MissingAssetsTest, AFailedLoadIsRetriedOnceTheFileExists) {
    std::string path = dir + "/later.png";
    EXPECT_EQ(eng::TextureCache::getInstance()->addImage(path), nullptr);
    SDL_Surface* s = nbtest::whiteSquare(4);
    // IMG_SavePNG returns 0 on success and leaves the surface with the caller, hence the free on
    // the next line.
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    eng::Texture* t = eng::TextureCache::getInstance()->addImage(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(eng::TextureCache::getInstance()->addImage(path), t) << "decoded once, then shared";
    eng::Sprite* sprite = eng::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(4, 4));
    EXPECT_FALSE(sprite->setTexture(dir + "/absent.png"));
    // Comparing with t also shows that the sprite took its picture from the cache and did not
    // decode a second copy.
    EXPECT_EQ(sprite->getTexture(), t) << "a failed setTexture keeps the picture";
}

TEST_F(MissingAssetsTest, UnknownSpriteFrameNameGivesNullAndOneLine) {
    nbtest::LogCapture log;
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("tile_99.png"), nullptr);
    EXPECT_EQ(log.count("tile_99.png"), 1u);
}

TEST_F(MissingAssetsTest, DemoRunsWithoutAnyAssetFiles) {
    // With the scratch folder as the only search path, the demo cannot pick up real assets that
    // happen to be installed on the machine.
    eng::FileUtils::getInstance()->setSearchPaths({dir});
    eng::Scene* scene = nbdemo::DemoApplication::createScene();
    ASSERT_NE(scene, nullptr);
    eng::Director::getInstance()->runWithScene(scene);
    // Thirty frames of 1/60 make half a second of scene time, so updates and drawing are covered
    // as well as building the scene.
    for (int i = 0; i < 30; ++i)
        eng::Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_GT(scene->getChildrenCount(), 3u);
    // The search paths belong to a shared instance, so without this later tests would look only in
    // this test's folder.
    eng::FileUtils::getInstance()->setSearchPaths(eng::FileUtils::defaultSearchPaths());
}

} // namespace
