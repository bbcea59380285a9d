// The screens on the three phone shapes they are drawn for (windows of 320 x 480, 320 x 568
// and 360 x 640 points): every element inside the window and none on top of another, in
// each state of the game screen; and a screen that still works with a picture missing.
#include "tests/game/screens/ScreenFixture.h"

#include "tests/host/HostTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>
#include <functional>

namespace {

// A node with the name that failure messages give it. The pointer is borrowed, and may be null
// when the screen lacks the element; expectInsideAndApart reports that.
struct Element {
    std::string name;
    eng::Node* node;
};

class Layout : public screentest::ScreenTest, public ::testing::WithParamInterface<eng::Size> {
protected:
    // Hands the test parameter to the fixture as the window size, so the same test body runs once
    // per phone shape.
    eng::Size windowSize() const override { return GetParam(); }

    // Checks the elements against the window first, then against one another. The allowance of
    // 0.01 keeps float rounding at an edge from failing an element that sits exactly on it. A null
    // node ends this helper before the pair checks, but the calling test goes on.
    void expectInsideAndApart(const std::vector<Element>& elements, const std::string& state) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        for (const Element& e : elements) {
            ASSERT_NE(e.node, nullptr) << state << ": " << e.name;
            const eng::Rect b = worldBox(e.node);
            EXPECT_GE(b.getMinX(), -0.01f) << state << ": " << e.name;
            EXPECT_GE(b.getMinY(), -0.01f) << state << ": " << e.name;
            EXPECT_LE(b.getMaxX(), win.width + 0.01f) << state << ": " << e.name;
            EXPECT_LE(b.getMaxY(), win.height + 0.01f) << state << ": " << e.name;
        }
        // Starting j at i + 1 takes each pair once and keeps an element from being compared with
        // itself.
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const eng::Rect a = worldBox(elements[i].node), b = worldBox(elements[j].node);
                // The comparisons are strict, so boxes that merely touch count as apart: with a
                // from x 0 to 10 and b from 10 to 20, b's 10 < a's 10 is false and there is no
                // overlap.
                const bool overlap = a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() &&
                                     a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
                EXPECT_FALSE(overlap) << state << ": " << elements[i].name << " and " << elements[j].name;
            }
    }
    // The preview hangs from the top edge: its colour square on the screen, its frame beyond
    // the top and clear of the buttons and the board.
    void expectPreviewHangsFromTheTop(KoGameView* view) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const eng::Rect frame = worldBox(view->getNextBox());
        const eng::Rect square = worldBox(view->getNextColor());
        // World y grows upwards, so the top edge of the window is at win.height and a frame
        // reaching it or passing it has a larger maximum y.
        EXPECT_GE(frame.getMaxY(), win.height) << "the frame reaches over the top edge";
        EXPECT_LT(square.getMaxY(), win.height);
        EXPECT_GT(square.getMinY(), worldBox(view->getGrid()).getMaxY());
        // The frame must clear the buttons sideways, on either side, because it may share their
        // height. The cast gives both buttons one pointer type for the list.
        for (eng::Node* button : {static_cast<eng::Node*>(view->getHomeButton()),
                                  static_cast<eng::Node*>(view->getRestartButton())}) {
            const eng::Rect b = worldBox(button);
            EXPECT_TRUE(frame.getMaxX() <= b.getMinX() || b.getMaxX() <= frame.getMinX());
        }
    }
};

TEST_P(Layout, EveryElementIsInsideTheWindowAndApartFromTheOthers) {
    // Stored before the launch because the label takes its text when the home screen is built.
    // Five digits make the text long enough to test the fit in the box.
    eng::SettingsStore::getInstance()->setIntegerForKey("GameBestScore", 88888);
    launch();
    ASSERT_NE(home(), nullptr);
    KoHomeView* h = home();
    expectInsideAndApart({{"title", h->getTitle()},
                          {"best-score box", h->getBestScoreBox()},
                          {"play", h->getPlayButton()},
                          {"tutorial", h->getTutorialButton()},
                          {"music", h->getMusicSwitch()},
                          {"sound", h->getSoundSwitch()},
                          {"more", h->getMoreButton()}},
                         "home");
    // The label lies within its box, so it would fail the overlap check above; it is tested for
    // containment instead.
    const eng::Rect box = worldBox(h->getBestScoreBox());
    const eng::Rect score = worldBox(h->getBestScoreLabel());
    EXPECT_TRUE(box.getMinX() <= score.getMinX() && score.getMaxX() <= box.getMaxX() &&
                box.getMinY() <= score.getMinY() && score.getMaxY() <= box.getMaxY())
        << "a five-digit best score stays in its box";

    tapNode(h->getPlayButton());
    KoGameView* view = game();
    ASSERT_NE(view, nullptr);
    advance(0.6f);
    expectInsideAndApart({{"home", view->getHomeButton()},
                          {"restart", view->getRestartButton()},
                          {"board", view->getGrid()}},
                         "playing");
    expectPreviewHangsFromTheTop(view);

    // A full board one swipe from its end. Read in rows of four, the first row is 1,2,6,12:
    // swiping left adds 1 and 2 to 3 and leaves 3,6,12 and a free cell. The other rows, such as
    // 12,3,6,12, have nothing to add. After that shift no two neighbours among these tiles can be
    // added, along a row or down a column.
    storeGame("1,2,6,12,12,3,6,12,3,6,12,6,6,12,3,12", "1,2,3", 3);
    // Building the home screen with an unfinished game in the store leads straight to the game
    // screen. The view is fetched again because the earlier pointer belongs to the screen that was
    // replaced.
    LuScene::getInstance()->replaceView(KoHomeView::create());
    view = game();
    ASSERT_NE(view, nullptr);
    swipe(KoGrid::Left);
    advance(0.8f);
    expectInsideAndApart({{"out of moves", view->getOutOfMovesLabel()}, {"board", view->getGrid()}}, "out of moves");
    // The taps land near a corner of the window, away from any named button. With the three
    // seconds after them they take the screen from the out of moves label to the counted score.
    tap({10, 10});
    tap({10, 10});
    advance(3);
    expectInsideAndApart({{"score box", view->getScoreBox()},
                          {"replay", view->getReplayButton()},
                          {"rate", view->getRateButton()},
                          {"board", view->getGrid()}},
                         "counted");

    // A replay keeps the same game screen, so view stays in use here without being fetched again,
    // unlike after a change of screen.
    tapNode(view->getReplayButton());
    advance(0.6f);
    expectInsideAndApart({{"home", view->getHomeButton()},
                          {"restart", view->getRestartButton()},
                          {"board", view->getGrid()}},
                         "after a replay");
    expectPreviewHangsFromTheTop(view);

    tapNode(view->getHomeButton());
    ASSERT_NE(home(), nullptr);
    tapNode(home()->getTutorialButton());
    view = game();
    ASSERT_NE(view, nullptr);
    // Two rounds, with two swipes after each check to move the script on, so the texts are
    // measured at more than one tutorial step.
    for (int i = 0; i < 2; ++i) {
        std::vector<Element> texts{{"board", view->getGrid()}};
        for (eng::Node* t : view->getTutorialNode()->getChildren()) texts.push_back({"tutorial text", t});
        // The front entry is the board and the back entry is the text added last, so this compares
        // that text with the board and not the texts with one another. A step without texts would
        // fail, since both entries would then be the board.
        expectInsideAndApart({texts.front(), texts.back()}, "tutorial step " + std::to_string(view->getTutorialStep()));
        swipe(KoGrid::Up);
        swipe(KoGrid::Left);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneWindows, Layout,
                         ::testing::Values(eng::Size(320, 480), eng::Size(320, 568), eng::Size(360, 640)),
                         [](const ::testing::TestParamInfo<eng::Size>& info) {
                             // The cast drops the decimals, so a size of 320 by 480 gives the test
                             // name ending 320x480, which holds nothing but letters and digits as
                             // the test library requires.
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

// The built resources copied without one picture, as the only resource folder.
class MissingAsset : public screentest::ScreenTest {
protected:
    // Copies the resources afresh, so a picture removed by an earlier call is back, then deletes
    // the named one from the size folders and the root. Removing a file that a folder doesn't have
    // is no error. The current search paths are saved before they are replaced; they must be
    // restored before another call, or the copy's path would be saved as the original.
    void withoutPicture(const std::string& name) {
        const std::filesystem::path copy = std::filesystem::path(dir) / "assets";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(NB_BINARY_DIR "/assets", copy, std::filesystem::copy_options::recursive);
        for (const char* folder : {"images-small", "images-medium", "images-large", "."})
            std::filesystem::remove(copy / folder / name);
        savedPaths = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->setSearchPaths({copy.string() + "/"});
    }
    // Puts the paths back even when an assertion ended the test early, and does so before the
    // fixture's own teardown.
    void TearDown() override {
        if (!savedPaths.empty()) eng::FileUtils::getInstance()->setSearchPaths(savedPaths);
        ScreenTest::TearDown();
    }
    // The search paths in force before withoutPicture; empty means that there is nothing to
    // restore.
    std::vector<std::string> savedPaths;
};

TEST_F(MissingAsset, WithoutTheSplashPictureTheHomeScreenStillFollows) {
    withoutPicture("Default.png");
    // Both captures start before the launch, so lines written while the first screens load are
    // counted.
    nbtest::LogCapture engineLog;
    nbtest::HostLogCapture hostLog;
    launch();
    EXPECT_NE(home(), nullptr);
    // The counts of the two logs are added, so the single line may come from either one, but the
    // same picture must not be reported in both.
    size_t naming = hostLog.countContaining("Default.png");
    for (const std::string& line : engineLog.lines()) naming += line.find("Default.png") != std::string::npos;
    EXPECT_EQ(naming, 1u);
}

TEST_F(MissingAsset, AMissingPictureLeavesItsElementOutWithOneLineAndTheScreenWorks) {
    // Each picture and the element it makes, on the home screen or on the game screen.
    struct Case {
        const char* file;
        bool onHome;
        // A function and not a node, because the screen that owns the element doesn't exist until
        // the case is running.
        std::function<eng::Node*(ScreenTest*)> element;
    };
    auto homeOf = [](ScreenTest*) { return dynamic_cast<KoHomeView*>(LuScene::getInstance()->getTopView()); };
    auto gameOf = [](ScreenTest*) { return dynamic_cast<KoGameView*>(LuScene::getInstance()->getTopView()); };
    const Case cases[] = {
        {"btn-home-up.png", false, [&](ScreenTest* t) -> eng::Node* { return gameOf(t)->getHomeButton(); }},
        {"box_next1.png", false, [&](ScreenTest* t) { return gameOf(t)->getNextBox(); }},
        {"box_score.png", false, [&](ScreenTest* t) { return gameOf(t)->getScoreBox(); }},
        {"btn-tutorial-down.png", true, [&](ScreenTest* t) -> eng::Node* { return homeOf(t)->getTutorialButton(); }},
        {"name_numbrook.png", true, [&](ScreenTest* t) { return homeOf(t)->getTitle(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts over with a new surface, store and app, so no picture loaded for the
        // previous case can hide the missing one. The order matters: the store must be open before
        // the game is written, and the search paths must be changed before the app launches.
        closeSurface();
        eng::SettingsStore::getInstance()->open(dir + "/settings.json");
        // Replaces the game left by the previous case with an empty one, so the launch stops at
        // the home screen instead of resuming.
        storeGame("", "", 0, true);
        withoutPicture(c.file);
        openSurface();
        app = std::make_unique<KoAppDelegate>();
        nbtest::LogCapture engineLog;
        nbtest::HostLogCapture hostLog;
        auto naming = [&] {
            size_t n = 0;
            for (const std::string& line : engineLog.lines()) n += line.find(c.file) != std::string::npos;
            for (const std::string& line : hostLog.lines()) n += line.find(c.file) != std::string::npos;
            return n;
        };
        launch();
        ASSERT_NE(home(), nullptr);
        // Home pictures are checked before the play button is tapped, game pictures after it, when
        // the screen that uses them has been built.
        if (c.onHome) {
            EXPECT_EQ(naming(), 1u) << "one line names the file";
            EXPECT_EQ(c.element(this), nullptr);
        }

        tapNode(home()->getPlayButton());
        KoGameView* view = game();
        ASSERT_NE(view, nullptr);
        if (!c.onHome) {
            EXPECT_EQ(naming(), 1u) << "one line names the file";
            EXPECT_EQ(c.element(this), nullptr);
        }
        // The screen still plays, ends and counts.
        storeGame("1,2,6,12,12,3,6,12,3,6,12,6,6,12,3,12", "1,2,3", 3);
        LuScene::getInstance()->replaceView(KoHomeView::create());
        ASSERT_NE(game(), nullptr);
        swipe(KoGrid::Left);
        advance(0.6f);
        tap({10, 10});
        tap({10, 10});
        advance(3);
        EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("PlayTimesKey", 0), 1);
        // Back to 0, so the next case again expects exactly 1.
        eng::SettingsStore::getInstance()->setIntegerForKey("PlayTimesKey", 0);
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths);
        // Cleared so that TearDown doesn't restore a second time and the next case saves the
        // original paths anew.
        savedPaths.clear();
    }
}

} // namespace
