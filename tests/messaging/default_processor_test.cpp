// The default processing of messages that no listener stopped, reached through the dispatch
// the way host events and buttons reach it: background and foreground, saving, the version
// log, the review page, the rating counter, the phase loader and the button codes.
#include "core/ZoGameSettingT.h"
#include "engine/core/FileUtils.h"
#include "engine/sdl/AudioEngine.h"
#include "engine/sdl/Surface.h"
#include "tests/core/SystemTestSupport.h"
#include "tests/engine/TestFiles.h"
#include "tests/messaging/dispatch_test_support.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
using nbtest::PlatformLogCapture;

// What the hooks were called with, in order.
std::vector<std::string> g_hookCalls;
// The pointer last given to hookSwitchScene or hookNextPhase. Tests compare only its address and
// do not read through it.
void* g_lastRecord = nullptr;

// The hooks are installed as plain function pointers and can carry no state of their own, which is
// why they record into globals.
void hookSwitchScene(unsigned code, void* record) {
    g_hookCalls.push_back("switchScene " + std::to_string(code));
    g_lastRecord = record;
}
void hookBack(int count) { g_hookCalls.push_back("back " + std::to_string(count)); }
void hookLeaderboard(bool open) { g_hookCalls.push_back(std::string("leaderboard ") + (open ? "open" : "")); }
void hookAchievement(bool open) { g_hookCalls.push_back(std::string("achievements ") + (open ? "open" : "")); }
void hookNextPhase(void* loader) {
    g_hookCalls.push_back("nextPhase");
    g_lastRecord = loader;
}
// The state the sound manager finds when it is asked to play its music.
void hookPlayCurrentMusic() {
    // The engine state is read at the moment of the call, so the recorded text shows what had
    // already been resumed by then. With the director animating and the music running it reads
    // "playCurrentMusic animating music"; if the hook came too early, a word would be absent.
    g_hookCalls.push_back(std::string("playCurrentMusic") +
                          (eng::Director::getInstance()->isAnimating() ? " animating" : "") +
                          (eng::AudioEngine::getInstance()->isBackgroundMusicPlaying() ? " music" : ""));
}

// Sends or posts messages through the dispatch and checks what the default processing leaves
// behind: hook calls, settings, the saved file, audio and director state, and log lines.
// sendMessage has its effect before it returns, while postMessage waits for the next frame. SetUp
// points the process-wide settings and hooks at a scratch directory and at the recording functions
// above, and TearDown undoes this so that later tests start from a known state.
class DefaultProcessorTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the rest
        // would still run on a fixture that was not set up.
        if (IsSkipped()) return;
        dir = nbtest::scratchDir();
        eng::FileUtils::getInstance()->setWritablePath(dir);
        settings = ZoGameSetting::shareSetting();
        // The settings object is shared by the whole process, so values changed by an earlier test
        // are put back before loading.
        settings->resetValues();
        ASSERT_TRUE(settings->load(true)); // no file yet
        g_hookCalls.clear();
        g_lastRecord = nullptr;
        // A reference to the shared table, so the assignments below take effect for the default
        // processor itself.
        ZoMessageDefaultProcessor::SHooks& h = ZoMessageDefaultProcessor::hooks();
        h.switchScene = &hookSwitchScene;
        h.back = &hookBack;
        h.reportLeadboardScore = &hookLeaderboard;
        h.reportAchievementScore = &hookAchievement;
        h.nextPhase = &hookNextPhase;
        h.playCurrentMusic = &hookPlayCurrentMusic;
    }
    void TearDown() override {
        // The table is static, and leaving the hooks in would let later tests call into this
        // file's recorders.
        ZoMessageDefaultProcessor::hooks() = ZoMessageDefaultProcessor::SHooks();
        eng::AudioEngine::end();
        // Message 19 stops the director; this restarts it for tests that end in the background.
        eng::Director::getInstance()->startAnimation();
        eng::FileUtils::getInstance()->setWritablePath("");
        DispatchTest::TearDown();
    }

    // A button press as the UI sends it: message 11 whose record holds the code second.
    void pressButton(int32_t code, void* switchRecord = nullptr) {
        // The record lives on the stack and is gone once this function returns, so it must go
        // through sendMessage, not postMessage.
        int32_t record[2] = {0, code};
        dispatch->sendMessage(11, record, switchRecord);
    }
    // The ids the pump delivered in the next frame, as a listener sees them.
    std::vector<int> postedIds() {
        std::vector<int> ids;
        // Takes the number after the first colon of each log entry; stoi stops at the first
        // character that is not a digit. A listener's name must therefore contain no colon.
        for (const std::string& call : log->calls) ids.push_back(std::stoi(call.substr(call.find(':') + 1)));
        return ids;
    }
    std::vector<uint8_t> savedFile() const {
        // A file that does not exist yields an empty vector instead of an error, so a comparison
        // with the written format also fails when nothing was saved.
        std::ifstream in(ZoGameSetting::getFilePath(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A looping effect and the looping music, both playing.
    unsigned startAudio() {
        // Both sounds loop, so a stopped one means that it was paused and not that the short tone
        // ran out.
        const std::string tone = dir + "/tone.wav";
        nbtest::writeToneWav(tone, 0.5);
        eng::AudioEngine* audio = eng::AudioEngine::getInstance();
        EXPECT_TRUE(audio->playBackgroundMusic(tone, true));
        const unsigned effect = audio->playEffect(tone, true);
        EXPECT_NE(effect, 0u);
        return effect;
    }

    std::string dir;
    ZoGameSetting* settings = nullptr;
};

TEST_F(DefaultProcessorTest, BackgroundWithBothSwitchesOffStopsAndSavesButLeavesTheAudio) {
    settings->setSound(false);
    settings->setMusic(false);
    const unsigned effect = startAudio();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    dispatch->sendMessage(19, nullptr, nullptr);
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isEffectPlaying(effect));
    // The expected file is a default block with just the two switches off, matching the settings
    // changed above; the save happens even though the audio is left alone.
    SZoGameSettingBlock off;
    off.sound = off.music = false;
    EXPECT_EQ(savedFile(), ZoGameSettingFormat::write(off));
}

TEST_F(DefaultProcessorTest, BackgroundPausesTheAudioAndForegroundResumesItBeforeTheMusicIsPlayed) {
    const unsigned effect = startAudio();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    dispatch->sendMessage(19, nullptr, nullptr);
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->isEffectPlaying(effect));
    // SetUp left the settings at their defaults, so an untouched block is the expected content.
    EXPECT_EQ(savedFile(), ZoGameSettingFormat::write(SZoGameSettingBlock()));

    dispatch->sendMessage(18, nullptr, nullptr);
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isEffectPlaying(effect));
    EXPECT_EQ(g_hookCalls, std::vector<std::string>{"playCurrentMusic animating music"});
}

TEST_F(DefaultProcessorTest, ForegroundWithMusicOffLeavesTheMusicPausedAndDoesNotPlayIt) {
    const unsigned effect = startAudio();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    dispatch->sendMessage(19, nullptr, nullptr);
    // Switched off after the pause, so the foreground message must look at the setting as it is
    // now. The effect resumes because sound is still on.
    settings->setMusic(false);
    dispatch->sendMessage(18, nullptr, nullptr);
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isEffectPlaying(effect));
    EXPECT_TRUE(g_hookCalls.empty());
}

TEST_F(DefaultProcessorTest, AListenerThatStopsTheBackgroundKeepsTheEngineRunning) {
    // Stopping message 19 keeps it from the default processing altogether, so neither the director
    // is halted nor the file written.
    listener("keep running", 0)->stopId = 19;
    dispatch->sendMessage(19, nullptr, nullptr);
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    EXPECT_FALSE(settings->isFileExist());
}

TEST_F(DefaultProcessorTest, SoundCodeTwiceRestoresTheSwitchAndPostsTwiceAfterEachChange) {
    std::vector<bool> seen;
    RecordingListener* l = listener("sound manager", 0);
    // Reads the switch when message 20 is delivered, not when it is posted. A frame after each
    // press is what makes the two readings differ; with a single frame at the end both would see
    // the final value.
    l->onMessage = [&](SZoMessageInfo& info) {
        if (info.messageId == 20) seen.push_back(ZoGameSetting::shareSetting()->getSound());
    };
    pressButton(14);
    EXPECT_FALSE(settings->getSound());
    frame();
    pressButton(14);
    EXPECT_TRUE(settings->getSound());
    frame();
    // Each press shows as 11, sent at once, followed by 20 from the frame.
    EXPECT_EQ(postedIds(), (std::vector<int>{11, 20, 11, 20}));
    EXPECT_EQ(seen, (std::vector<bool>{false, true})); // each post reads the switch it follows
}

TEST_F(DefaultProcessorTest, SwitchCodesToggleAndPostTheirMessages) {
    listener("rec", 0);
    pressButton(15);
    EXPECT_FALSE(settings->getMusic());
    pressButton(16);
    EXPECT_FALSE(settings->getThirdSwitch());
    // Button code 19 is not message 19: it leaves the sound switch on and adds no post, so three
    // presses yield two messages.
    pressButton(19);
    EXPECT_TRUE(settings->getSound());
    // Drops the entries for the button messages themselves, leaving only what the frame delivers.
    log->calls.clear();
    frame();
    EXPECT_EQ(postedIds(), (std::vector<int>{21, 30}));
    EXPECT_FALSE(settings->isFileExist()); // toggles are not saved by themselves
}

TEST_F(DefaultProcessorTest, ResetCodeRestoresTheDefaultsAndSavesThem) {
    // Three values are moved off their defaults, so the checks below cannot pass unless the reset
    // really ran. Unlike the toggles, this code writes the file itself.
    settings->setSound(false);
    settings->setThirdSwitch(false);
    settings->setRatingPromptCount(9);
    pressButton(17);
    EXPECT_TRUE(settings->getSound());
    EXPECT_TRUE(settings->getThirdSwitch());
    EXPECT_EQ(settings->getRatingPromptCount(), 0);
    EXPECT_EQ(savedFile(), ZoGameSettingFormat::write(SZoGameSettingBlock()));
}

TEST_F(DefaultProcessorTest, SceneCodesSwitchBackGoesOneAndOtherCodesDoNothing) {
    int switchRecord = 0;
    // The lowest, a middle and the highest scene code; 1 and 13 in the next loop are the
    // neighbours just outside.
    for (int32_t code : {2, 7, 12})
        pressButton(code, &switchRecord);
    // 1022 and 1024 sit on either side of the quit code 1023, which has its own test.
    for (int32_t code : {0, 1, 13, 18, 20, 24, 1022, 1024, -1})
        pressButton(code, &switchRecord);
    pressButton(21);
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"switchScene 2", "switchScene 7", "switchScene 12", "back 1"}));
    // Pressing 21 passed a null record, but hookBack does not store one, so the address from the
    // last scene switch is still there.
    EXPECT_EQ(g_lastRecord, &switchRecord);
}

TEST_F(DefaultProcessorTest, GameCentreCodesDoNothingWithoutInternet) {
    // SetUp installed both game centre hooks, so an empty list means the codes stopped before
    // reaching them, not that there was nothing to call.
    pressButton(22);
    pressButton(23);
    EXPECT_TRUE(g_hookCalls.empty());
}

TEST_F(DefaultProcessorTest, MissingHooksAreLoggedAndIgnored) {
    // Empties the table that SetUp filled; TearDown assigns the same empty table again, so nothing
    // needs restoring here.
    ZoMessageDefaultProcessor::hooks() = ZoMessageDefaultProcessor::SHooks();
    nbtest::LogCapture capture;
    pressButton(3);
    pressButton(21);
    // Any non-null pointer serves as the loader, since with no hook installed nothing receives it.
    dispatch->sendMessage(50, this, nullptr);
    dispatch->sendMessage(11, nullptr, nullptr); // no record
    EXPECT_TRUE(capture.contains("button code 3: no scene navigator"));
    EXPECT_TRUE(capture.contains("button code 21: no scene navigator"));
    EXPECT_TRUE(capture.contains("no phase loader"));
    EXPECT_TRUE(capture.contains("button message without its record"));
}

TEST_F(DefaultProcessorTest, PhaseMessageAdvancesTheLoaderUnlessAListenerStopsIt) {
    int loader = 0;
    // Posting the address of a local works because frame delivers the message while loader is
    // still in scope.
    dispatch->postMessage(50, &loader, nullptr);
    frame();
    EXPECT_EQ(g_hookCalls, std::vector<std::string>{"nextPhase"});
    EXPECT_EQ(g_lastRecord, &loader);
    listener("loading screen", 0)->stopId = 50;
    dispatch->postMessage(50, &loader, nullptr);
    frame();
    // Still the one call from the first post: the second was stopped by the listener.
    EXPECT_EQ(g_hookCalls.size(), 1u);
}

TEST_F(DefaultProcessorTest, RatingCountAddsOneAndIsNotSavedByItself) {
    // Two equal posts are not merged: both are delivered in the one frame and the count goes from
    // 0 to 2.
    dispatch->postMessage(43, nullptr, nullptr);
    dispatch->postMessage(43, nullptr, nullptr);
    frame();
    EXPECT_EQ(settings->getRatingPromptCount(), 2);
    EXPECT_FALSE(settings->isFileExist());
}

TEST_F(DefaultProcessorTest, SaveRequestsPostTheFollowUpAndSave) {
    listener("rec", 0);
    for (int id : {1046, 1050}) {
        SCOPED_TRACE(id);
        // Removes the file of the previous pass, so the content found below must have been saved
        // in this one.
        std::remove(ZoGameSetting::getFilePath().c_str());
        // Using the id as the count makes each pass expect different content: 1046 first, then
        // 1050.
        settings->setRatingPromptCount(id);
        dispatch->sendMessage(id, nullptr, nullptr);
        SZoGameSettingBlock expected;
        expected.ratingPromptCount = id;
        EXPECT_EQ(savedFile(), ZoGameSettingFormat::write(expected));
        // Forgets the save request that was just sent; only the follow-up, 16, arrives with the
        // frame.
        log->calls.clear();
        frame();
        EXPECT_EQ(postedIds(), std::vector<int>{16});
    }
}

// Without a host every host call writes the helper's one "no environment" line, so a line
// under its tag shows that the review page was asked for.
TEST_F(DefaultProcessorTest, OnlyTheRatingPromptsSecondButtonOpensTheReviewPage) {
    PlatformLogCapture capture;
    const struct {
        // Button and tag must both match. The first three rows each have one of them wrong, and
        // only button 1 with tag 0x10000000 opens the page.
        intptr_t button, tag;
        bool opens;
    } cases[] = {{0, 0x10000000, false}, {2, 0x10000000, false}, {1, 1, false}, {1, 0x10000000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Discards lines already captured, so that those found after the frame belong to this case
        // alone.
        PlatformLogCapture::take();
        dispatch->postMessage(23, reinterpret_cast<void*>(c.button), reinterpret_cast<void*>(c.tag));
        frame();
        EXPECT_EQ(PlatformLogCapture::texts(PlatformLogCapture::take(), "ZrJniHelper").empty(), !c.opens);
    }
}

TEST_F(DefaultProcessorTest, SettingsLoadedLogsTheNameAndVersions) {
    nbtest::DebugLogCapture capture;
    dispatch->sendMessage(17, nullptr, nullptr);
    std::vector<std::string> texts;
    for (const std::string& line : nbtest::DebugLogCapture::texts(nbtest::DebugLogCapture::take(), "DiVav debug"))
        texts.push_back(line.substr(line.find(" DiVav: ") + 8));
    EXPECT_EQ(texts, (std::vector<std::string>{"app name: ", "app version: 0.0.0", "OS version: 0.0.0"}));
}

TEST_F(DefaultProcessorTest, QuitCodeEndsTheRunningSurface) {
    eng::Surface* surface = eng::Surface::create("quit");
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->isQuitRequested());
    pressButton(1023);
    EXPECT_TRUE(surface->isQuitRequested());
    // The second press must find no surface, so this one is deleted first; the code then logs a
    // line instead of requesting a quit.
    delete surface;
    nbtest::LogCapture capture;
    pressButton(1023);
    EXPECT_TRUE(capture.contains("quit: no drawing surface is running"));
}

} // namespace
