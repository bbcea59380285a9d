// The home screen: its switches (stored, shown grey when off, surviving a restart), its
// buttons with their sounds and host calls, and the news prompt and ads of each entry.
#include "tests/game/screens/ScreenFixture.h"

#include "engine/sdl/AudioEngine.h"

namespace {

using nbtest::Rgba;

// The colour of a switch that is on. tealIn looks for it, and the last test expects the same 51,
// 204, 204 for the best score.
const Rgba kTeal{51, 204, 204, 255};

// Adds a pixel search to the shared screen fixture, so a test can check what is drawn as well as
// what isOn() reports.
class Home : public screentest::ScreenTest {
protected:
    // Draws a frame first so that the pixels match the present state, then samples the node's box
    // one point apart, starting 2 points inside its edges. One pixel within 10 of the teal is
    // enough, so false means that no sample came near it. A box of 4 points or less in either
    // direction has no samples and gives false too.
    bool tealIn(eng::Node* node) {
        drawFrame();
        const eng::Rect box = worldBox(node);
        for (float y = box.getMinY() + 2; y < box.getMaxY() - 2; y += 1)
            for (float x = box.getMinX() + 2; x < box.getMaxX() - 2; x += 1)
                if (nbtest::near(pixelAtWorld(x, y), kTeal, 10)) return true;
        return false;
    }
};

TEST_F(Home, MusicSwitchedOffStaysOffAcrossARestartAndShowsGrey) {
    launch();
    ASSERT_NE(home(), nullptr);
    ASSERT_TRUE(home()->getMusicSwitch()->isOn());
    EXPECT_TRUE(tealIn(home()->getMusicSwitch())) << "on: the teal picture";
    // Throws away the sounds made so far, so that the comparison after the tap holds the tap's
    // sound alone.
    takeSounds();
    tapNode(home()->getMusicSwitch());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"button-all.mp3"});
    EXPECT_FALSE(LuScene::getInstance()->isMusicOn());
    EXPECT_FALSE(home()->getMusicSwitch()->isOn());
    EXPECT_TRUE(LuScene::getInstance()->isSoundOn()) << "the other switch is untouched";

    restart();
    ASSERT_NE(home(), nullptr);
    EXPECT_FALSE(LuScene::getInstance()->isMusicOn());
    EXPECT_FALSE(home()->getMusicSwitch()->isOn()) << "shown off after the restart";
    EXPECT_FALSE(tealIn(home()->getMusicSwitch())) << "the grey picture";
    EXPECT_TRUE(tealIn(home()->getSoundSwitch()));
    // Off is checked at the audio engine as a volume of 0; switching on again below must bring it
    // back to 1.
    EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f) << "the music is silent";

    tapNode(home()->getMusicSwitch());
    EXPECT_TRUE(LuScene::getInstance()->isMusicOn());
    EXPECT_TRUE(tealIn(home()->getMusicSwitch())) << "the normal pictures again";
    EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(Home, SoundSwitchedOffIsStoredAndShownGrey) {
    launch();
    tapNode(home()->getSoundSwitch());
    EXPECT_FALSE(LuScene::getInstance()->isSoundOn());
    restart();
    ASSERT_NE(home(), nullptr);
    EXPECT_FALSE(home()->getSoundSwitch()->isOn());
    EXPECT_FALSE(tealIn(home()->getSoundSwitch()));
    EXPECT_TRUE(home()->getMusicSwitch()->isOn());
}

TEST_F(Home, ButtonsPlayTheirSoundsAndLeaveForTheirScreens) {
    launch();
    takeSounds();
    hostCalls();
    tapNode(home()->getMoreButton());
    EXPECT_EQ(countOf(hostCalls(), "PromotionManager.showMoreApps []"), 1u);
    EXPECT_NE(home(), nullptr);

    EXPECT_TRUE(zosShouldDisplayNews()) << "the news prompt runs while the home screen is shown";
    tapNode(home()->getPlayButton());
    std::vector<std::string> heard = takeSounds();
    // The min matters when fewer than two sounds were heard: a plain resize would pad the list
    // with empty strings, whereas a list of one stays as it is and the mismatch shows it.
    heard.resize(std::min<size_t>(heard.size(), 2)); // the new game's tiles pop in after them
    EXPECT_EQ(heard, (std::vector<std::string>{"button-all.mp3", "button-start-tryagain-tutorial.mp3"}));
    ASSERT_NE(game(), nullptr);
    EXPECT_FALSE(game()->getIsTutorial());
    EXPECT_FALSE(zosShouldDisplayNews()) << "stopped on leaving";
    std::vector<std::string> calls = hostCalls();
    // rfind from position 0 can match only at the start, so this counts calls by their prefix,
    // whatever arguments follow.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("AdManager.hideBannerAd", 0) == 0; }),
              1)
        << "the banner is hidden on leaving";

    tapNode(game()->getHomeButton());
    ASSERT_NE(home(), nullptr);
    calls = hostCalls();
    size_t interstitials = 0;
    for (const std::string& c : calls) interstitials += c.rfind("AdManager.showInterstitial", 0) == 0;
    EXPECT_EQ(interstitials, 1u) << "an interstitial on every entry";
    tapNode(home()->getTutorialButton());
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(game()->getIsTutorial());
}

TEST_F(Home, TheBestScoreShownIsTheStoredOne) {
    eng::SettingsStore::getInstance()->setIntegerForKey("GameBestScore", 4374);
    launch();
    EXPECT_EQ(textOf(home()->getBestScoreLabel()), "4374");
    eng::SettingsStore::getInstance()->setIntegerForKey("GameBestScore", 5000);
    // One more step gives a label that followed the store its chance to change; it must still read
    // 4374.
    step();
    EXPECT_EQ(textOf(home()->getBestScoreLabel()), "4374") << "read when the screen is built";
}

TEST_F(Home, EnteringAndLeavingCallTheHostWithTheirArguments) {
    launch();
    // Whole lists are compared, so the order of the calls counts as well as their arguments. Each
    // later reading holds just the calls made since the one before.
    EXPECT_EQ(serviceCalls(), (std::vector<std::string>{"AdManager.showInterstitial [Default, Default, false]",
                                                        "AdManager.showBannerAd [, bottom]",
                                                        "PromotionManager.showNewsPrompt []"}));
    tapNode(home()->getMoreButton());
    EXPECT_EQ(serviceCalls(), std::vector<std::string>{"PromotionManager.showMoreApps []"});
    key(eng::KeyCode::Back);
    EXPECT_EQ(serviceCalls(), std::vector<std::string>{"System.showExitMessage []"});
    tapNode(home()->getPlayButton());
    const std::vector<std::string> calls = serviceCalls();
    // Calling front() on an empty list is undefined, so the test stops here if leaving made no
    // call.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "AdManager.hideBannerAd [Default]") << "leaving comes before the game's own calls";
    EXPECT_EQ(countOf(calls, "AdManager.hideBannerAd [Default]"), 1u);
}

TEST_F(Home, TheBestScoreIsLargeTealAndKeptWithinItsWidth) {
    launch();
    expectLook(home()->getBestScoreLabel(), "Comfortaa-Bold.ttf", 60, 200, eng::Color4B(51, 204, 204, 255),
               "best score");
}

} // namespace
