// The UI demo screen run in fresh processes: the music switch, tapped in one run, is
// shown and applied in the next. Each run is a gtest death-test child (a forked process).
#include "demo/ui/UiDemoApplication.h"
#include "demo/ui/UiDemoView.h"
#include "engine/sdl/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RunOptions.h"
#include "engine/core/SettingsStore.h"
#include "engine/sdl/Surface.h"
#include "tests/engine/TestFiles.h"
#include "ui/LuButton.h"
#include "ui/LuButtonToggle.h"
#include "ui/LuLabel.h"
#include "ui/LuScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Exit codes of a run: 0 = as expected; each failure has its own code.
enum RunResult { kOk = 0, kNoLaunch = 10, kNoParts, kWrongStart, kWrongShown, kWrongVolume, kTapMissed, kNoPicture };

// One launch of the demo in this (child) process. Expects the music switch in state
// `musicOnAtStart`; then taps it when `tap`, and checks the change took.
[[noreturn]] void runDemo(const std::string& dir, bool musicOnAtStart, bool tap, const std::string& screenshot) {
    eng::FileUtils::getInstance()->setWritablePath(dir);
    eng::SettingsStore::getInstance()->open(dir + "/" + eng::SettingsStore::kFileName);
    eng::RunOptions options;
    options.headless = true;
    eng::Surface::setRunOptions(options);
    nbdemo::UiDemoApplication app;
    if (!app.onLaunch()) std::exit(kNoLaunch);
    eng::Director* d = eng::Director::getInstance();
    for (int i = 0; i < 3; ++i) d->stepFrame(1.0f / 60);

    auto* view = dynamic_cast<nbdemo::UiDemoView*>(LuScene::getInstance()->getTopView());
    if (!view || !view->getMusicSwitch() || !view->getPlayButton() || !view->getStatusLabel()) std::exit(kNoParts);
    if (LuScene::getInstance()->isMusicOn() != musicOnAtStart) std::exit(kWrongStart);
    if (view->getMusicSwitch()->isOn() != musicOnAtStart) std::exit(kWrongShown);
    const float volume = eng::AudioEngine::getInstance()->getBackgroundMusicVolume();
    if (volume != (musicOnAtStart ? 1.0f : 0.0f)) std::exit(kWrongVolume);

    if (tap) {
        eng::EventDispatcher* input = d->getEventDispatcher();
        input->dispatchTouch(eng::TouchPhase::Began, 1, nbdemo::UiDemoView::musicPosition());
        input->dispatchTouch(eng::TouchPhase::Ended, 1, nbdemo::UiDemoView::musicPosition());
        input->dispatchTouch(eng::TouchPhase::Began, 1, nbdemo::UiDemoView::playPosition());
        input->dispatchTouch(eng::TouchPhase::Ended, 1, nbdemo::UiDemoView::playPosition());
        d->stepFrame(1.0f / 60);
        if (LuScene::getInstance()->isMusicOn() == musicOnAtStart || view->getTaps() != 1) std::exit(kTapMissed);
    }
    if (!screenshot.empty()) {
        eng::Node::markSceneDirty();
        d->stepFrame(1.0f / 60);
        if (!d->getSurface()->saveScreenshot(screenshot)) std::exit(kNoPicture);
    }
    std::fflush(nullptr);
    std::exit(kOk);
}

TEST(UiDemoDeathTest, MusicSwitchSurvivesARestart) {
    // "fast" style: each run is a fork of this process, which has not touched the engine,
    // the scene or the settings store, so every run starts like a new program.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string dir = nbtest::scratchDir();
    EXPECT_EXIT(runDemo(dir, /*musicOnAtStart=*/true, /*tap=*/true, dir + "/ui_demo.png"),
                ::testing::ExitedWithCode(kOk), "");
    EXPECT_EXIT(runDemo(dir, /*musicOnAtStart=*/false, /*tap=*/true, ""), ::testing::ExitedWithCode(kOk), "");
    EXPECT_EXIT(runDemo(dir, /*musicOnAtStart=*/true, /*tap=*/false, ""), ::testing::ExitedWithCode(kOk), "");
}

} // namespace
