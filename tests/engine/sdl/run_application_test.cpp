// The run entry in headless mode: launch, a virtual clock of 1/60 s per frame for
// --frames N, the screenshot of the last frame, the data folder, and failed launches.
#include "tests/engine/LogCapture.h"
#include "tests/engine/TestFiles.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/LayerColor.h"
#include "engine/sdl/RunApplication.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/sdl/Surface.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Runs eng::runApplication headless with small applications that build a scene, record what
// happens to them and end through a frame limit, a quit or a refused launch. The call blocks until
// the loop ends, so everything that must happen mid-run, such as a quit, is started from a
// scheduled callback. Those callbacks capture the application by `this`, and it lives on the
// test's stack, so its fields can still be read once the run has deleted the surface. Director and
// FileUtils are shared between tests.
class CountingApp : public eng::Application {
public:
    explicit CountingApp(bool makeSurface = true) : makeSurface(makeSurface) {}
    bool onLaunch() override {
        eng::Director* d = eng::Director::getInstance();
        // With makeSurface false nothing is created here, so the scene below is built first and
        // the engine has to supply the surface later.
        if (makeSurface && !d->getSurface()) {
            eng::Surface* s = eng::Surface::create("Kobalt");
            if (!s) return false;
            // Title and mode are copied while the surface exists; the run deletes it before the
            // test makes its checks.
            title = s->getTitle();
            headless = s->isHeadless();
        }
        eng::Scene* scene = eng::Scene::create();
        eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B(0, 128, 255, 255));
        scene->addChild(layer);
        // Counts updates and adds up their steps separately, so a test can compare the two: 30
        // updates of 1/60 s should give an elapsed time of 0.5.
        layer->schedule([this](float dt) {
            ++frames;
            elapsed += dt;
        }, "count");
        d->runWithScene(scene);
        // The scene is handed to the director before the result is returned, so a refused launch
        // still leaves a scene with a scheduled counter behind.
        return launchResult;
    }
    bool makeSurface;
    bool launchResult = true;
    int frames = 0;
    double elapsed = 0;
    std::string title;
    bool headless = false;
};

// Options shared by the tests in this file. A frame count of 0 means no limit, so such a run needs
// another way to end. The 50 x 40 size is what the screenshot test expects of its picture.
eng::RunOptions headless(int frames) {
    eng::RunOptions o;
    o.headless = true;
    o.frames = frames;
    o.width = 50;
    o.height = 40;
    return o;
}

TEST(RunApplication, HeadlessRunStepsAVirtualClockForTheGivenFrames) {
    CountingApp app;
    EXPECT_EQ(eng::runApplication(app, headless(30)), 0);
    EXPECT_EQ(app.title, "Kobalt");
    EXPECT_TRUE(app.headless);
    // The first update may come one frame after scheduling; every step is exactly 1/60 s.
    EXPECT_GE(app.frames, 29);
    EXPECT_LE(app.frames, 30);
    // Compared with the counted frames, not with 30, so both permitted counts pass: 29 updates
    // should add up to about 0.4833 and 30 to 0.5.
    EXPECT_NEAR(app.elapsed, app.frames / 60.0, 1e-4);
    EXPECT_EQ(eng::Director::getInstance()->getSurface(), nullptr) << "the run deletes its surface";
    EXPECT_EQ(eng::Director::getInstance()->getPlatform(), nullptr);
}

TEST(RunApplication, ScreenshotOfTheLastFrameIsWritten) {
    std::string shot = nbtest::scratchDir() + "/last.png";
    CountingApp app;
    eng::RunOptions o = headless(3);
    o.screenshot = shot;
    ASSERT_EQ(eng::runApplication(app, o), 0);
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 50);
    EXPECT_EQ(png->h, 40);
    // The loaded picture may have another pixel layout; after this conversion the bytes are in the
    // order red, green, blue, alpha, which the indices below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    // Row 20, column 25 is the middle of the 50 x 40 picture. Rows are stepped by pitch because
    // they may be padded, and a pixel takes 4 bytes.
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 20 * rgba->pitch + 25 * 4;
    EXPECT_NEAR(p[0], 0, 2);
    EXPECT_NEAR(p[1], 128, 2);
    EXPECT_NEAR(p[2], 255, 2);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

// A screenshot that cannot be written fails the run, so scripts notice.
TEST(RunApplication, AScreenshotThatCannotBeWrittenEndsWithExitCodeOne) {
    const std::string dir = nbtest::scratchDir();
    const struct {
        const char* name;
        std::string target;
    } cases[] = {
        {"no such folder", dir + "/missing/shot.png"},
        {"a folder as the target", dir},
        {"below a file", dir + "/file.png/shot.png"},
    };
    // Must exist before the loop: the third target uses this regular file as if it were a folder.
    nbtest::writeText(dir + "/file.png", "a file");
    for (const auto& c : cases) {
        CountingApp app;
        eng::RunOptions o = headless(2);
        o.screenshot = c.target;
        // A new capture for each case, so the count of 1 below means that this run named its
        // target exactly once.
        nbtest::LogCapture log;
        EXPECT_EQ(eng::runApplication(app, o), 1) << c.name;
        EXPECT_EQ(log.count(c.target), 1u) << c.name;
    }
}

TEST(RunApplication, EngineMakesTheSurfaceWhenTheAppDoesNot) {
    std::string shot = nbtest::scratchDir() + "/default.png";
    CountingApp app(false);
    eng::RunOptions o = headless(2);
    o.screenshot = shot;
    EXPECT_EQ(eng::runApplication(app, o), 0);
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << "the scene built before the surface existed is still drawn";
    SDL_FreeSurface(png);
}

TEST(RunApplication, FailedLaunchEndsWithExitCodeOne) {
    CountingApp app;
    app.launchResult = false;
    nbtest::LogCapture log;
    EXPECT_EQ(eng::runApplication(app, headless(5)), 1);
    // The counter was already scheduled and 5 frames were allowed, so zero shows that a refused
    // launch never reaches the first update.
    EXPECT_EQ(app.frames, 0);
    EXPECT_EQ(log.count("did not launch"), 1u);
}

TEST(RunApplication, DataDirBecomesTheWritableFolder) {
    std::string dir = nbtest::scratchDir() + "/data";
    CountingApp app;
    eng::RunOptions o = headless(1);
    o.dataDir = dir;
    EXPECT_EQ(eng::runApplication(app, o), 0);
    // The option was given without a trailing slash; the path comes back with one.
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), dir + "/");
    // The writable path is kept in the shared FileUtils, so without this line later tests would
    // still see this test's folder.
    eng::FileUtils::getInstance()->setWritablePath("");
}

// Asks to quit in its fifth frame, in the way a case names, and saves in the background hook.
class QuittingApp : public eng::Application {
public:
    QuittingApp(std::function<void()> quit, std::string storePath) : quit(std::move(quit)), storePath(std::move(storePath)) {}
    bool onLaunch() override {
        eng::Director* d = eng::Director::getInstance();
        eng::Scene* scene = eng::Scene::create();
        scene->schedule([this](float) {
            // The equality makes the quit happen once, in the fifth update, even if more updates
            // follow. An empty function is skipped, which leaves the frame limit to end the run.
            if (++frames == 5 && quit) quit();
        }, "quit");
        d->runWithScene(scene);
        return true;
    }
    // Appends a letter instead of setting a flag, so a second background entry would show as "BB"
    // and a foreground entry as an "F". The scene's state is recorded here because it can't be
    // examined after the run.
    void onEnterBackground() override {
        hooks += "B";
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        sceneWasRunning = scene && scene->isRunning();
        eng::SettingsStore store(storePath);
        store.setIntegerForKey("frames", frames);
        // Flushed inside the hook, so the test can open the same path with a second store and see
        // what was saved before the loop ended.
        savedOk = store.flush();
        framesAtSave = frames;
    }
    void onEnterForeground() override { hooks += "F"; }

    std::function<void()> quit;
    std::string storePath;
    std::string hooks;
    int frames = 0;
    int framesAtSave = -1;
    bool sceneWasRunning = false;
    bool savedOk = false;
};

// SDL_PushEvent copies the event into the queue, so the local may go out of scope. The loop acts
// on it when it next handles events, not at the time of the push.
void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST(RunApplication, EveryQuitGoesToTheBackgroundOnceAndSavesBeforeTheLoopEnds) {
    struct Case {
        const char* name;
        std::function<void()> quit;
    } cases[] = {
        {"window closed", [] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"minimised, then closed", [] {
             // Both events are queued within one update, and either could lead to the background
             // hook; the expected "B" demands that together they call it once.
             pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
             pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
         }},
        {"SDL_QUIT (a signal)", [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         }},
        {"the application asks", [] { eng::Director::getInstance()->getSurface()->requestQuit(); }},
    };
    for (const Case& c : cases) {
        const std::string store = nbtest::scratchDir() + "/store.json";
        QuittingApp app(c.quit, store);
        // The frame limit only bounds a run whose quit went unnoticed.
        ASSERT_EQ(eng::runApplication(app, headless(200)), 0) << c.name;
        EXPECT_EQ(app.hooks, "B") << c.name;
        EXPECT_TRUE(app.sceneWasRunning) << c.name << ": the background hook runs before the scene is torn down";
        // The quit is asked for in update 5, so 6 leaves room for one more update before it is
        // noticed. A missed quit would run on to the limit of 200.
        EXPECT_LE(app.frames, 6) << c.name << ": the loop ends in the frame that saw the quit";
        EXPECT_TRUE(app.savedOk) << c.name;
        eng::SettingsStore reread(store);
        // The default of -1 can't equal a saved frame count, so a missing key fails the check.
        EXPECT_EQ(reread.getIntegerForKey("frames", -1), app.framesAtSave) << c.name;
        EXPECT_GE(app.framesAtSave, 5) << c.name;
    }
}

TEST(RunApplication, TheEndOfAFrameLimitIsNotABackgroundEntry) {
    QuittingApp app(nullptr, nbtest::scratchDir() + "/store.json");
    ASSERT_EQ(eng::runApplication(app, headless(8)), 0);
    EXPECT_EQ(app.hooks, "");
}

// Without --frames nothing else ends a headless run, so it keeps a window's pace (real
// time at the animation interval) instead of spinning a core; its clock still steps by
// exactly one interval per frame.
TEST(RunApplication, AHeadlessRunWithoutAFrameLimitKeepsTheAnimationPace) {
    QuittingApp app([] { eng::Director::getInstance()->getSurface()->requestQuit(); },
                    nbtest::scratchDir() + "/store.json");
    eng::RunOptions o = headless(0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(eng::runApplication(app, o), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(app.frames, 5);
    // A lower bound only: four frame intervals at least have passed before the fifth frame.
    EXPECT_GE(seconds, 4 / 60.0 - 0.005);
}

class ThrowingQuitApp : public eng::Application {
public:
    bool onLaunch() override {
        eng::Scene* scene = eng::Scene::create();
        scene->scheduleOnce([](float) { eng::Director::getInstance()->getSurface()->requestQuit(); }, 0, "quit");
        eng::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void onEnterBackground() override { throw std::runtime_error("disk full"); }
};

TEST(RunApplication, ABackgroundHookThatThrowsAtQuitIsLoggedAndTheRunStillEndsCleanly) {
    ThrowingQuitApp app;
    nbtest::LogCapture log;
    // An exit code of 0 means the exception didn't leave the run or turn the quit into a failure.
    EXPECT_EQ(eng::runApplication(app, headless(50)), 0);
    EXPECT_EQ(log.count("disk full"), 1u);
    EXPECT_EQ(eng::Director::getInstance()->getSurface(), nullptr) << "the run still shuts down";
}

} // namespace
