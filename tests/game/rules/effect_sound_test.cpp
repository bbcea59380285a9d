// The puzzle's sounds on their whole way out: KoEffectSound, the scene's sound control and
// the audio engine (on its silent device). Every effect the engine starts takes the next
// id, so two probes around an action tell how many effects the action started.
#include "game/rules/KoEffectSound.h"
#include "game/rules/KoTile.h"

#include "engine/sdl/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SettingsStore.h"
#include "ui/LuScene.h"

#include "../../engine/storage_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class EffectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        eng::FileUtils::getInstance()->setResolutionDirectory("images-small");
        // The sound switch reads and writes the shared store: a scratch one.
        ASSERT_TRUE(eng::SettingsStore::getInstance()->open(dir / "settings.json"));
        audio = eng::AudioEngine::getInstance();
        audio->setEffectsVolume(1.0f);
        KoEffectSound::setMuted(false);
        KoEffectSound::setListener([this](const std::string& file) { heard.push_back(file); });
    }
    void TearDown() override {
        KoEffectSound::setListener(nullptr);
        KoEffectSound::setMuted(false);
        eng::Director::getInstance()->reset();
        eng::AudioEngine::end();
    }

    // Effects the audio engine started while `action` ran.
    int started(const std::function<void()>& action) {
        const unsigned before = audio->playEffect(kProbe);
        EXPECT_NE(before, 0u) << "the probe " << kProbe << " did not play";
        action();
        const unsigned after = audio->playEffect(kProbe);
        EXPECT_NE(after, 0u) << "the probe " << kProbe << " did not play";
        return static_cast<int>(after - before) - 1;
    }

    static constexpr const char* kProbe = "score1.mp3";
    nbtest::TempDir dir;
    eng::AudioEngine* audio = nullptr;
    std::vector<std::string> heard;
};

TEST_F(EffectSoundTest, PuzzleSoundsReachTheAudioEngineThroughTheScene) {
    struct Case {
        const char* name;
        std::function<void()> action;
        int effects;
    } cases[] = {
        {"one request", [] { KoEffectSound::play("swipe-all.mp3"); }, 1},
        {"a tile's pop", [] { KoTile::createWithValue(3)->scaleAction(0); }, 1},
        {"a merge", [] { KoTile::createWithValue(6)->marge(KoTile::createWithValue(6)); }, 1},
        {"no request", [] {}, 0},
    };
    for (const Case& c : cases) {
        heard.clear();
        EXPECT_EQ(started(c.action), c.effects) << c.name;
        EXPECT_EQ(static_cast<int>(heard.size()), c.effects) << c.name;
    }
}

TEST_F(EffectSoundTest, MutedRequestsReachTheListenerOnly) {
    KoEffectSound::setMuted(true);
    EXPECT_EQ(started([] { KoEffectSound::play("swipe-invalid-move.mp3"); }), 0);
    EXPECT_EQ(heard, std::vector<std::string>{"swipe-invalid-move.mp3"});
}

TEST_F(EffectSoundTest, MissingSoundIsNamedInOneLineAndPlaysNothing) {
    nbtest::LogCapture log;
    EXPECT_EQ(started([] { KoEffectSound::play("no-such-tone.mp3"); }), 0);
    size_t naming = 0;
    for (const std::string& line : nbtest::LogCapture::lines())
        naming += line.find("no-such-tone.mp3") != std::string::npos;
    EXPECT_EQ(naming, 1u);
}

// The player's sound switch applies: with it off the effect still starts, unheard.
TEST_F(EffectSoundTest, SoundSwitchedOffPlaysAtVolumeZero) {
    LuScene* scene = LuScene::getInstance();
    scene->turnOffSound();
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    EXPECT_EQ(started([] { KoEffectSound::play("swipe-all.mp3"); }), 1);
    scene->turnOnSound();
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
}

} // namespace
