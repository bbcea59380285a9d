/*
 * Checks when sprites made through the ZoPoolT calls are counted by the factory and when they are
 * given back for reuse. The tests create sprites on a headless 64 by 64 surface and step the
 * Director by hand, because a release shows in the tracked count after a frame, not at the call
 * that made the sprite unneeded. Counts are relative to a baseline taken once the fixture's scene
 * is running. Creation from files, textures, frames and frame names is covered, along with the
 * null results of failed creation.
 */
#include "core/ZoPoolT.h"
#include "core/ZoSystem.h"
#include "core/ZwObjectFactory.h"

#include "engine/core/Scene.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/SpriteFrame.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/Texture.h"
#include "engine/sdl/TextureCache.h"
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// "number.png" is one of the built resources.
const char* const kPicture = "number.png";

class PooledSpriteTest : public nbtest::HeadlessFixture {
protected:
    void SetUp() override {
        openSurface(64, 64);
        ZoSystem::getScreenSizeType(); // detected (and logged) once, before any capture
        factory = ZwObjectFactory::shareFactory();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        frame();
        // Read last, after one frame has run with the scene, so whatever start-up leaves tracked
        // is subtracted from later counts.
        baseline = factory->getTrackedCount();
    }
    void TearDown() override {
        // Let the factory give everything back before the caches go.
        eng::Director::getInstance()->reset();
        // Runs the release pass directly, since no further frame is stepped in this test.
        ZwObjectFactory::shareFactory()->onTimerReleaseObject(0);
        HeadlessFixture::TearDown();
    }
    static void frame() { eng::Director::getInstance()->stepFrame(1.0f / 60.0f); }
    // The subtraction is unsigned: if something counted in the baseline were released, the result
    // would wrap to a huge value and the equality checks would fail.
    size_t tracked() const { return factory->getTrackedCount() - baseline; }

    ZwObjectFactory* factory = nullptr;
    eng::Scene* scene = nullptr;
    size_t baseline = 0;
};

TEST_F(PooledSpriteTest, ASpriteNeverAddedAnywhereIsRecycledByTheNextFramesCheck) {
    eng::Sprite* s = ZoPoolT<eng::Sprite>::createWithFile(kPicture);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_GT(s->getContentSize().width, 0);
    // With no parent holding it, the creation reference is the whole count; this is the state the
    // next frame's check recycles.
    EXPECT_EQ(s->getReferenceCount(), 1u);
    EXPECT_EQ(tracked(), 1u);
    frame();
    EXPECT_EQ(tracked(), 0u);
    // Its block is the one the next pooled sprite gets.
    eng::Sprite* again = ZoPoolT<eng::Sprite>::createWithFile(kPicture);
    // Compares addresses alone. The object behind s was given back at frame(), so s must not be
    // dereferenced between that call and the new creation.
    EXPECT_EQ(again, s);
}

TEST_F(PooledSpriteTest, ASpriteOnANodeStaysUntilRemovedAndThenGoes) {
    eng::Sprite* s = ZoPoolT<eng::Sprite>::createWithFile(kPicture);
    ASSERT_NE(s, nullptr);
    scene->addChild(s);
    // Several frames, so that surviving a single check is not enough to pass.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(tracked(), 1u);
    EXPECT_EQ(s->getParent(), scene);
    s->removeFromParent();
    // Removal by itself changes nothing in the count; the sprite goes at the frame that follows.
    EXPECT_EQ(tracked(), 1u);
    frame();
    EXPECT_EQ(tracked(), 0u);
}

TEST_F(PooledSpriteTest, AMissingFileGivesNullAndOneLineNamingIt) {
    nbtest::LogCapture log;
    EXPECT_EQ(ZoPoolT<eng::Sprite>::createWithFile("absent-picture.png"), nullptr);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("can't found file: absent-picture.png"), std::string::npos) << lines[0];
    EXPECT_EQ(ZoPoolT<eng::Sprite>::resolveImagePath(""), "");
    // No match is -1 here, not the npos used for the log line above.
    EXPECT_NE(ZoPoolT<eng::Sprite>::resolveImagePath(kPicture).find(kPicture), -1);
}

TEST_F(PooledSpriteTest, FromATextureAFrameAndAFrameName) {
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(kPicture);
    ASSERT_NE(texture, nullptr);
    eng::Sprite* byTexture = ZoPoolT<eng::Sprite>::createWithTexture(texture);
    ASSERT_NE(byTexture, nullptr);
    EXPECT_EQ(byTexture->getTexture(), texture);

    // The sprites byFrame, byName and byCreate all come from this one 4 by 3 rectangle, so their
    // widths must agree.
    eng::SpriteFrame* frameObj = eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 4, 3));
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(frameObj, "tile-corner");
    eng::Sprite* byFrame = ZoPoolT<eng::Sprite>::createWithSpriteFrame(frameObj);
    ASSERT_NE(byFrame, nullptr);
    eng::Sprite* byName = ZoPoolT<eng::Sprite>::createWithSpriteFrameName("tile-corner");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getTexture(), texture);
    EXPECT_FLOAT_EQ(byName->getContentSize().width, byFrame->getContentSize().width);
    // create(name) takes the frame of that name before any file.
    eng::Sprite* byCreate = ZoPoolT<eng::Sprite>::create("tile-corner");
    ASSERT_NE(byCreate, nullptr);
    EXPECT_FLOAT_EQ(byCreate->getContentSize().width, byFrame->getContentSize().width);
    // ... and a file when there is no such frame: the picture of the screen's size class.
    eng::Sprite* byFile = ZoPoolT<eng::Sprite>::create(kPicture);
    ASSERT_NE(byFile, nullptr);
    const std::string adapted = static_cast<const char*>(ZoPoolT<eng::Sprite>::resolveImagePath(kPicture));
    EXPECT_NE(adapted.find("/images-small/number.png"), std::string::npos) << adapted;
    EXPECT_EQ(byFile->getTexture(), eng::TextureCache::getInstance()->addImage(adapted)) << "the same cached picture";
    // The five are byTexture, byFrame, byName, byCreate and byFile; the texture and the sprite
    // frame add nothing to the count.
    EXPECT_EQ(tracked(), 5u);
    frame();
    EXPECT_EQ(tracked(), 0u);
}

TEST_F(PooledSpriteTest, AFailedInitialisationGivesNullAndIsRecycledAtTheNextCheck) {
    nbtest::LogCapture log;
    EXPECT_EQ(ZoPoolT<eng::Sprite>::createWithTexture(nullptr), nullptr);
    // The pooled object is taken before its initialisation fails. The caller gets null and has
    // nothing to release, so the frame's check has to collect it.
    EXPECT_EQ(tracked(), 1u) << "still tracked";
    EXPECT_EQ(ZoPoolT<eng::Sprite>::createWithSpriteFrameName("no-such-frame"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    frame();
    EXPECT_EQ(tracked(), 0u);
}

} // namespace
