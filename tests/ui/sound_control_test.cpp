// The sound and music switches: the switch table across a simulated background and
// foreground, the stored keys across a restart, and the stage leaving the switch alone.
#include "engine/sdl/AudioEngine.h"
#include "engine/core/SettingsStore.h"
#include "tests/engine/LogCapture.h"
#include "tests/ui/UiFixture.h"
#include "ui/LuMusicControl.h"
#include "ui/LuScene.h"
#include "ui/LuSoundControl.h"

#include <gtest/gtest.h>

namespace {

// One control of either kind behind one face, so every case runs for both.
struct Kind {
    const char* name;
    // The settings entry that holds this switch as a bool, true meaning on.
    const char* key;
    std::function<LuEntity*()> create;
    // Both take the common base type and cast down unchecked, so an entity must come from create
    // of the same Kind.
    std::function<void(LuEntity*)> turnOn, turnOff;
    // Reads the audio engine's volume for this kind, which is shared and not part of the control.
    std::function<float()> volume;
    std::function<void(float)> setVolume;
};

// Sound is tied to the effects volume and music to the background music volume, so each kind is
// checked against its own channel.
const Kind kKinds[] = {
    {"sound", "LuSoundControlKey", [] { return static_cast<LuEntity*>(LuSoundControl::create()); },
     [](LuEntity* c) { static_cast<LuSoundControl*>(c)->turnOn(); },
     [](LuEntity* c) { static_cast<LuSoundControl*>(c)->turnOff(); },
     [] { return eng::AudioEngine::getInstance()->getEffectsVolume(); },
     [](float v) { eng::AudioEngine::getInstance()->setEffectsVolume(v); }},
    {"music", "LuMusicControlKey", [] { return static_cast<LuEntity*>(LuMusicControl::create()); },
     [](LuEntity* c) { static_cast<LuMusicControl*>(c)->turnOn(); },
     [](LuEntity* c) { static_cast<LuMusicControl*>(c)->turnOff(); },
     [] { return eng::AudioEngine::getInstance()->getBackgroundMusicVolume(); },
     [](float v) { eng::AudioEngine::getInstance()->setBackgroundMusicVolume(v); }},
};

// A scene of its own, so a test can build it after choosing the stored switches.
class FreshScene : public LuScene {
public:
    // The scene reads the stored switches while it is built, so they have to be set before this
    // call. The result is not autoreleased; the caller ends it with destroy.
    static FreshScene* make() {
        auto* s = new FreshScene();
        s->init();
        return s;
    }
    // LuScene does not react to release, so the object is deleted by hand. It leaves its parent
    // first, or the stage would keep a pointer to freed memory.
    static void destroy(FreshScene* s) {
        s->removeFromParent();
        delete static_cast<eng::Ref*>(s);
    }
};

class SoundControlTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The volumes live in the shared audio engine, so a test that ended silent would otherwise
        // affect the next one.
        for (const Kind& k : kKinds) k.setVolume(1.0f);
    }
    eng::SettingsStore* store() { return eng::SettingsStore::getInstance(); }
    // What the next process would read.
    bool storedOnDisk(const char* key, bool fallback) {
        // A second store on the same path reads the file, not the values the running store holds
        // in memory, so a change that was not flushed stays invisible here. Callers pass the
        // opposite of what they expect as fallback, which makes a missing key fail too.
        eng::SettingsStore fromDisk(settingsPath);
        return fromDisk.getBoolForKey(key, fallback);
    }
};

TEST_F(SoundControlTest, FreshInstallationStartsBothOn) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        LuEntity* c = k.create();
        // With no stored key the control counts as on.
        EXPECT_FALSE(c->isPaused());
        EXPECT_EQ(k.volume(), 1.0f);
        EXPECT_FALSE(store()->hasKey(k.key)) << "reading does not store";
    }
}

TEST_F(SoundControlTest, SwitchTableHoldsAcrossBackgroundAndForeground) {
    struct Row {
        const char* situation;
        std::function<void(const Kind&, LuEntity*)> call;
        int countAfter;
        bool audible;
    };
    const auto off = [](const Kind& k, LuEntity* c) { k.turnOff(c); };
    const auto on = [](const Kind& k, LuEntity* c) { k.turnOn(c); };
    const auto background = [](const Kind&, LuEntity* c) { c->pause(); };
    const auto foreground = [](const Kind&, LuEntity* c) { c->resume(); };
    // The rows run in order on one control, and the pause count carries over: 1, 0, 1, 0, 1, 2, 1,
    // 0. The user's switch and the background each add one, and sound returns only at 0. That is
    // why coming back to the foreground with the switch off goes from 2 to 1 and stays silent.
    const Row rows[] = {
        {"on, user switches off", off, 1, false},
        {"off, user switches on", on, 0, true},
        {"on, to background", background, 1, false},
        {"on, back to foreground", foreground, 0, true},
        {"user switches off again", off, 1, false},
        {"off, to background", background, 2, false},
        {"off, back to foreground", foreground, 1, false},
        {"off, user switches on", on, 0, true},
    };
    for (const Kind& k : kKinds) {
        // One control per kind for the whole table; a new one for each row would lose the count
        // that the next row builds on.
        LuEntity* c = k.create();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(k.name) + ": " + r.situation);
            r.call(k, c);
            EXPECT_EQ(c->getPauseCount(), r.countAfter);
            EXPECT_EQ(k.volume(), r.audible ? 1.0f : 0.0f);
        }
    }
}

TEST_F(SoundControlTest, NestedPauseOfAnOffControlLeavesTheVolumeAlone) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        LuEntity* c = k.create();
        k.turnOff(c);
        k.setVolume(0.25f); // a marker: neither step may touch the volume
        // The count goes from 1 to 2 and back to 1. It does not cross between 0 and 1, so neither
        // 0 nor full volume may be written over the marker.
        c->pause();
        c->resume();
        EXPECT_EQ(k.volume(), 0.25f);
        EXPECT_TRUE(c->isPaused());
    }
}

TEST_F(SoundControlTest, SwitchIsWrittenAtOnceAndSurvivesARestart) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        LuEntity* c = k.create();
        k.turnOff(c);
        EXPECT_FALSE(storedOnDisk(k.key, true)) << "flushed by turnOff itself";
    }
    // Restart: the store is read again from disk and the controls are built anew.
    ASSERT_TRUE(store()->open(settingsPath));
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Raised first, so that the silence found below can only come from building the control
        // with the stored "off".
        k.setVolume(1.0f);
        LuEntity* c = k.create();
        EXPECT_TRUE(c->isPaused());
        EXPECT_EQ(c->getPauseCount(), 1);
        EXPECT_EQ(k.volume(), 0.0f);
        k.turnOn(c);
        // The fallback is false, so the true must really have been written to the file.
        EXPECT_TRUE(storedOnDisk(k.key, false));
    }
}

TEST_F(SoundControlTest, TwoTurnOffsNeedTwoTurnOns) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        LuEntity* c = k.create();
        k.turnOff(c);
        k.turnOff(c);
        EXPECT_EQ(c->getPauseCount(), 2);
        // The count drops from 2 to 1, so the control stays silent although the stored switch is
        // already true. The stored value follows the latest call; what is heard follows the count.
        k.turnOn(c);
        EXPECT_TRUE(storedOnDisk(k.key, false)) << "true after the first turnOn";
        EXPECT_TRUE(c->isPaused());
        EXPECT_EQ(k.volume(), 0.0f);
        k.turnOn(c);
        EXPECT_FALSE(c->isPaused());
        EXPECT_EQ(k.volume(), 1.0f);
        k.turnOn(c); // on already: stays on, count 0, true stored again
        EXPECT_EQ(c->getPauseCount(), 0);
        EXPECT_TRUE(storedOnDisk(k.key, false));
    }
}

TEST_F(SoundControlTest, StageEntryAndExitLeaveTheSwitchAlone) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Must come before create, since the control takes its starting state from the store as it
        // is built.
        store()->setBoolForKey(k.key, false);
        LuEntity* off = k.create();
        scene->addChild(off);
        EXPECT_TRUE(off->isRunning());
        EXPECT_EQ(off->getPauseCount(), 1);
        EXPECT_EQ(k.volume(), 0.0f);
        // Removal drops the tree's reference, so this one keeps the control alive until it is
        // added again.
        off->retain();
        scene->removeChild(off, true);
        scene->addChild(off);
        // Still 1 after entering, leaving and entering again: a pause or resume tied to the stage
        // would have moved the count.
        EXPECT_EQ(off->getPauseCount(), 1);
        EXPECT_EQ(k.volume(), 0.0f);
        off->release();

        store()->setBoolForKey(k.key, true);
        LuEntity* on = k.create();
        on->retain();
        scene->addChild(on);
        scene->removeChild(on, true);
        EXPECT_EQ(on->getPauseCount(), 0) << "leaving the stage does not switch it off";
        on->release();
    }
}

TEST_F(SoundControlTest, SceneBuiltWithMusicOffKeepsItOffOnTheStageAndThroughTheBackground) {
    // Written before the scene exists, because its controls read the store during construction.
    store()->setBoolForKey("LuMusicControlKey", false);
    FreshScene* lu = FreshScene::make();
    scene->addChild(lu);
    EXPECT_FALSE(lu->isMusicOn());
    EXPECT_TRUE(lu->isSoundOn());
    EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(eng::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);

    // Sound goes from on to paused, while music, already off, is paused a second time. The resume
    // below takes one pause from each, which brings back the sound and leaves the music off.
    lu->pause(); // the application goes to the background
    EXPECT_FALSE(lu->isSoundOn());
    EXPECT_EQ(eng::AudioEngine::getInstance()->getEffectsVolume(), 0.0f);
    lu->resume();
    EXPECT_TRUE(lu->isSoundOn());
    EXPECT_FALSE(lu->isMusicOn());
    EXPECT_EQ(eng::AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
    EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);

    lu->playBackgroundMusic("bg_timeschange.mp3", false); // plays, unheard
    EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    // One call is enough, because resume has already taken back the pause added by the background.
    lu->turnOnMusic();
    EXPECT_TRUE(lu->isMusicOn());
    EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    FreshScene::destroy(lu);
}

TEST_F(SoundControlTest, PlayingMusicIsLeftAloneUnlessRestartIsAsked) {
    LuMusicControl* music = LuMusicControl::create();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    music->playBackgroundMusic("bg_timeschange.mp3", false);
    // The rest needs music that is really playing, so the test is skipped on a machine that cannot
    // play the file.
    if (!audio->isBackgroundMusicPlaying()) GTEST_SKIP() << "no music file or audio device";
    {
        // A request without restart does not even look at the file.
        nbtest::LogCapture log;
        // The next block shows that trying this missing file logs its name, so an empty log here
        // means it was not tried.
        music->playBackgroundMusic("absent-music.mp3", false);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    }
    {
        nbtest::LogCapture log;
        // With restart asked for, the name reaches the audio engine even though music is already
        // playing.
        music->playBackgroundMusic("absent-music.mp3", true);
        EXPECT_EQ(log.count("absent-music.mp3"), 1u) << "the name is passed on unchanged";
    }
    audio->pauseBackgroundMusic(); // paused counts as not playing: a new request starts it
    music->playBackgroundMusic("bg_timeschange.mp3", false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The engine is shared, so music left playing would run on into later tests.
    audio->stopBackgroundMusic();
}

} // namespace
