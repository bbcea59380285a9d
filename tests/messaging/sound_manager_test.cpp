// The sound manager: its switches post 20 and 21 only on a change, the volumes reach the
// engine's audio, and the music rules act on the current music, driven through the dispatch.
#include "core/ZoGameSettingT.h"
#include "engine/sdl/AudioEngine.h"
#include "messaging/ZoManagerSound.h"
#include "tests/messaging/service_test_support.h"

namespace {

using svctest::Calls;

// Records what the rule handling asks for, with a background music state the test sets.
class RecordingSound : public ZoManagerSound {
public:
    // Each entry ends in the rule index from getCurrentMusicRule() at the time of the call, not
    // the rule's music number: a rule with music 1 added first shows up as "play 0".
    Calls asked;
    bool musicPlaying = false;

protected:
    void onPlayCurrentMusic() override {
        asked.push_back("play " + std::to_string(getCurrentMusicRule()));
        // Kept in step with the request, so the manager's next isBackgroundMusicPlaying() query
        // sees its result. A test can clear the flag to stand for music that ended by itself.
        musicPlaying = true;
    }
    void onStopCurrentMusic() override {
        asked.push_back("stop " + std::to_string(getCurrentMusicRule()));
        musicPlaying = false;
    }
    void onStopAllSound() override { asked.push_back("stop all"); }
    bool isBackgroundMusicPlaying() const override { return musicPlaying; }
};

class SoundManager : public svctest::ServiceTest {
protected:
    // The game settings are shared between tests and several tests switch them off, so both are
    // put back on here before a manager reads them.
    void SetUp() override {
        ServiceTest::SetUp();
        ZoGameSetting::shareSetting()->setSound(true);
        ZoGameSetting::shareSetting()->setMusic(true);
        listen(&switches, 100);
    }
    // Counts the switch messages that are posted.
    struct SwitchMessages : ZoMessageDispatchListener {
        int onZoMessageProcess(SZoMessageInfo& info) override {
            if (info.messageId == 20 || info.messageId == 21) ids.push_back(info.messageId);
            return 0;
        }
        std::vector<int> ids;
    } switches;

    // Leaves enabled and filter at their defaults; a test that needs others changes the returned
    // rule before adding it.
    static SZoSwitchSound rule(int music, std::vector<int> play, std::vector<int> stop) {
        SZoSwitchSound r;
        r.music = music;
        r.playMessages = std::move(play);
        r.stopMessages = std::move(stop);
        return r;
    }
};

TEST_F(SoundManager, SwitchesPostOnlyOnAChange) {
    ZoManagerSound sound;
    sound.setMusicEnable(true);
    sound.setSuondEnable(true);
    frame();
    EXPECT_TRUE(switches.ids.empty()) << "already on: nothing posted";

    sound.setSuondEnable(false);
    // Repeats the value just set, so only one 20 may arrive below.
    sound.setSuondEnable(false);
    EXPECT_FALSE(sound.getSoundEnable());
    EXPECT_FALSE(ZoGameSetting::shareSetting()->getSound()) << "kept in the game settings";
    EXPECT_TRUE(switches.ids.empty()) << "posted, not sent";
    frame();
    EXPECT_EQ(switches.ids, std::vector<int>{20});

    sound.setMusicEnable(false);
    sound.setMusicEnable(true);
    sound.setSuondEnable(true);
    frame();
    // ids is not cleared in between: the leading 20 is from the earlier switch. Music off and on
    // within one frame still gives two 21s, in posting order.
    EXPECT_EQ(switches.ids, (std::vector<int>{20, 21, 21, 20}));
    EXPECT_TRUE(sound.getMusicEnable());
}

TEST_F(SoundManager, VolumesReachTheEngineAudio) {
    ZoManagerSound sound;
    // Two different values, so a mix-up of the two volumes would show. No frame is run: the
    // volumes must arrive at once.
    sound.setMusicVolume(0.25f);
    sound.setSoundVolume(0.75f);
    EXPECT_FLOAT_EQ(sound.getMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.getSoundVolume(), 0.75f);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getInstance()->getEffectsVolume(), 0.75f);
}

TEST_F(SoundManager, WithoutRulesMessagesDoNothing) {
    RecordingSound sound;
    listen(&sound);
    // These two calls do post 20 and 21, yet with no rule added the manager asks for nothing,
    // unlike in the next test.
    sound.setSuondEnable(false);
    sound.setMusicEnable(false);
    post(100);
    frame();
    EXPECT_TRUE(sound.asked.empty());
    EXPECT_EQ(sound.getCurrentMusicRule(), -1);
}

TEST_F(SoundManager, TheSwitchMessagesStopAndPlay) {
    RecordingSound sound;
    // Messages 100 and 101 are not posted here. The rule is needed because a manager without rules
    // ignores the switch messages too, and as it never becomes current the index below stays -1.
    sound.addSwitchSound(rule(7, {100}, {101}));
    listen(&sound);
    sound.setSuondEnable(false);
    frame();
    sound.setMusicEnable(false);
    frame();
    sound.setMusicEnable(true);
    frame();
    sound.setSuondEnable(true);
    frame();
    EXPECT_EQ(sound.asked, (Calls{"stop all", "stop -1", "play -1"})) << "sound back on stops nothing";
}

TEST_F(SoundManager, RulesMakeTheirMusicCurrentAndPlayIt) {
    RecordingSound sound;
    sound.addSwitchSound(rule(1, {100}, {102}));
    sound.addSwitchSound(rule(2, {101}, {102}));
    listen(&sound);

    post(100);
    frame();
    EXPECT_EQ(sound.asked, Calls{"play 0"});
    post(100);
    frame();
    EXPECT_EQ(sound.asked, Calls{"play 0"}) << "the current rule's music is playing: not restarted";
    sound.musicPlaying = false;
    post(100);
    frame();
    EXPECT_EQ(sound.asked, (Calls{"play 0", "play 0"})) << "current but not playing: played again";

    // Both are delivered in one frame, in order: 101 makes rule 1 current and plays it, then 102,
    // which is in the stop list of both rules, gives a single "stop 1". Stopping leaves the rule
    // current.
    post(101);
    post(102); // stops only the current rule's music
    frame();
    EXPECT_EQ(sound.asked, (Calls{"play 0", "play 0", "play 1", "stop 1"}));
    EXPECT_EQ(sound.getCurrentMusicRule(), 1);
}

TEST_F(SoundManager, DisabledRulesMusicOffAndFilters) {
    RecordingSound sound;
    SZoSwitchSound off = rule(1, {100}, {});
    off.enabled = false;
    SZoSwitchSound filtered = rule(2, {101}, {102});
    std::vector<std::string> asked;
    // play is true when a play message matched and false for a stop message; returning false
    // vetoes it. A post without a parameter has a null param1 and is therefore vetoed.
    filtered.filter = [&asked](SZoMessageInfo& m, bool play) {
        asked.push_back(std::to_string(m.messageId) + (play ? "+" : "-"));
        return m.param1 != nullptr;
    };
    sound.addSwitchSound(off);
    sound.addSwitchSound(filtered);
    listen(&sound);

    post(100);
    frame();
    EXPECT_EQ(sound.getCurrentMusicRule(), -1) << "a disabled rule takes no part";

    // Set directly in the settings, because setMusicEnable would also post 21 and add a stop
    // request to sound.asked.
    ZoGameSetting::shareSetting()->setMusic(false);
    post(101, value(1));
    post(102, value(1));
    frame();
    EXPECT_EQ(sound.getCurrentMusicRule(), 1) << "becomes current even with music off";
    EXPECT_TRUE(sound.asked.empty()) << "but plays and stops nothing";

    ZoGameSetting::shareSetting()->setMusic(true);
    post(101); // vetoed
    post(101, value(1));
    post(102); // vetoed
    post(102, value(1));
    frame();
    // The disabled rule still takes up index 0, so the filtered one is 1. It was already current,
    // but nothing was playing, so 101 plays it.
    EXPECT_EQ(sound.asked, (Calls{"play 1", "stop 1"}));
    // Six matching messages were posted but only four reached the filter: with music off it is not
    // consulted, even though the rule becomes current.
    EXPECT_EQ(asked, (std::vector<std::string>{"101+", "101+", "102-", "102-"}));
}

TEST_F(SoundManager, SingletonIsNotListening) {
    ZoManagerSound* shared = ZoManagerSound::shareSound();
    EXPECT_EQ(shared, ZoManagerSound::shareSound());
    // Holds because the other tests add their rules to instances of their own.
    EXPECT_TRUE(shared->getSwitchSound().empty());
    EXPECT_EQ(shared->getCurrentMusicRule(), -1);
}

} // namespace
