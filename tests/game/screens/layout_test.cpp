// The screens on the three phone shapes they are drawn for (windows of 320 x 480, 320 x 568
// and 360 x 640 points): every element inside the window and none on top of another, in
// each state of the game screen; and a screen that still works with a picture missing.
#include "tests/game/screens/ScreenFixture.h"

#include "tests/host/HostTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <array>
#include <filesystem>
#include <functional>

namespace {

// The name serves the failure messages. The node may be null, for instance when its picture did
// not load, and expectInsideAndApart reports that.
struct Element {
    std::string name;
    eng::Node* node;
};

class Layout : public screentest::ScreenTest, public ::testing::WithParamInterface<eng::Size> {
protected:
    // The suite's parameter is the window, so the same test body runs once on each listed shape.
    eng::Size windowSize() const override { return GetParam(); }

    // Checks each element against the window first, then the elements against one another. A null
    // node ends this helper at once, before the pair loop could use it, but the calling test
    // carries on.
    void expectInsideAndApart(const std::vector<Element>& elements, const std::string& state) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        for (const Element& e : elements) {
            ASSERT_NE(e.node, nullptr) << state << ": " << e.name;
            const eng::Rect b = worldBox(e.node);
            // The 0.01 of slack on each edge absorbs float rounding for elements that stand
            // exactly at the border.
            EXPECT_GE(b.getMinX(), -0.01f) << state << ": " << e.name;
            EXPECT_GE(b.getMinY(), -0.01f) << state << ": " << e.name;
            EXPECT_LE(b.getMaxX(), win.width + 0.01f) << state << ": " << e.name;
            EXPECT_LE(b.getMaxY(), win.height + 0.01f) << state << ": " << e.name;
        }
        // Starting j after i visits each pair once and never compares an element with itself: the
        // seven home elements make 21 pairs.
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const eng::Rect a = worldBox(elements[i].node), b = worldBox(elements[j].node);
                // Boxes overlap when they do so on both axes. The comparisons are strict, so boxes
                // that merely touch pass: 0 to 10 beside 10 to 20 fails at 10 < 10.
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
        EXPECT_GE(frame.getMaxY(), win.height) << "the frame reaches over the top edge";
        EXPECT_LT(square.getMaxY(), win.height);
        EXPECT_GT(square.getMinY(), worldBox(view->getGrid()).getMaxY());
        for (eng::Node* button : {static_cast<eng::Node*>(view->getHomeButton()),
                                  static_cast<eng::Node*>(view->getRestartButton())}) {
            const eng::Rect b = worldBox(button);
            // The frame has to lie wholly to the left or wholly to the right of the button. Height
            // plays no part, and a shared edge is allowed.
            EXPECT_TRUE(frame.getMaxX() <= b.getMinX() || b.getMaxX() <= frame.getMinX());
        }
    }
};

TEST_P(Layout, EveryElementIsInsideTheWindowAndApartFromTheOthers) {
    // Stored before the launch because the label takes the score when the home screen is built;
    // set later, it would not be shown.
    eng::SettingsStore::getInstance()->setIntegerForKey("GameBestScore", 88888);
    launch();
    ASSERT_NE(home(), nullptr);
    KoHomeView* h = home();
    // The best-score label is left out of this list because it lies inside its box and would count
    // as an overlap. It gets a containment check of its own below.
    expectInsideAndApart({{"title", h->getTitle()},
                          {"best-score box", h->getBestScoreBox()},
                          {"play", h->getPlayButton()},
                          {"tutorial", h->getTutorialButton()},
                          {"music", h->getMusicSwitch()},
                          {"sound", h->getSoundSwitch()},
                          {"more", h->getMoreButton()}},
                         "home");
    const eng::Rect box = worldBox(h->getBestScoreBox());
    const eng::Rect score = worldBox(h->getBestScoreLabel());
    EXPECT_TRUE(box.getMinX() <= score.getMinX() && score.getMaxX() <= box.getMaxX() &&
                box.getMinY() <= score.getMinY() && score.getMaxY() <= box.getMaxY())
        << "a five-digit best score stays in its box";

    tapNode(h->getPlayButton());
    KoGameView* view = game();
    ASSERT_NE(view, nullptr);
    // Lets the entry movement finish, so that the boxes are measured at rest.
    advance(0.6f);
    expectInsideAndApart({{"home", view->getHomeButton()},
                          {"restart", view->getRestartButton()},
                          {"board", view->getGrid()}},
                         "playing");
    expectPreviewHangsFromTheTop(view);

    // A full board one move from its end. Read as rows of four, a left swipe finds a pair only in
    // the first row, where 1 and 2 make 3: 1,2,6,12 becomes 3,6,12 and a new tile. That tile has a
    // 12 beside it and a 12 below it, and no other neighbours match, so with a 1, 2 or 3 entering
    // nothing can move any more.
    storeGame("1,2,6,12,12,3,6,12,3,6,12,6,6,12,3,12", "1,2,3", 3);
    // With an unfinished game in the store, building the home screen leads straight on to the game
    // screen. The view must therefore be fetched again; the earlier pointer belongs to the
    // replaced screen.
    LuScene::getInstance()->replaceView(KoHomeView::create());
    view = game();
    ASSERT_NE(view, nullptr);
    swipe(KoGrid::Left);
    advance(0.8f);
    expectInsideAndApart({{"out of moves", view->getOutOfMovesLabel()}, {"board", view->getGrid()}}, "out of moves");
    // Two taps and the time that follows lead from the out-of-moves text to the counted score with
    // its replay and rate buttons.
    tap({10, 10});
    tap({10, 10});
    advance(3);
    expectInsideAndApart({{"score box", view->getScoreBox()},
                          {"replay", view->getReplayButton()},
                          {"rate", view->getRateButton()},
                          {"board", view->getGrid()}},
                         "counted");

    // Replay starts over on the same screen object, so the view pointer stays in use here, unlike
    // after replaceView.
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
    // Two rounds, with an upward and a left swipe after each check, so that the second round sees
    // a later step of the script.
    for (int i = 0; i < 2; ++i) {
        std::vector<Element> texts{{"board", view->getGrid()}};
        for (eng::Node* t : view->getTutorialNode()->getChildren()) texts.push_back({"tutorial text", t});
        // Only the last text is held against the board, as the texts of one step are laid over
        // each other: a sentence with gaps and the coloured numbers that fill them. With no text
        // at all, back() would be the board itself and the overlap check would fail.
        expectInsideAndApart({texts.front(), texts.back()}, "tutorial step " + std::to_string(view->getTutorialStep()));
        swipe(KoGrid::Up);
        swipe(KoGrid::Left);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneWindows, Layout,
                         ::testing::Values(eng::Size(320, 480), eng::Size(320, 568), eng::Size(360, 640)),
                         [](const ::testing::TestParamInfo<eng::Size>& info) {
                             // Gives names such as 320x480. The cast to int keeps the decimal
                             // point out, which a test name may not contain.
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

// Positions on the windows of the suite below, in the order of kPlacedWindows. The windows
// are given in pixels; their screens measure, in points, 320 x 480, 320 x 568 (the shape with
// anchors of its own), 360 x 480, and 320 x 568.89 (near that shape, but not it).
const std::vector<eng::Size> kPlacedWindows = {{320, 480}, {320, 568}, {768, 1024}, {360, 640}};
using Where = std::array<eng::Vec2, 4>;
namespace at {
// Home screen.
const Where title{{{160, 408}, {160, 482.8f}, {180, 408}, {160, 483.556f}}};
// Six tenths of the height, on the middle line: 480 * 0.6 = 288 and 568 * 0.6 = 340.8. The best
// score below stands 25 points under this, at 263 and 315.8.
const Where bestScoreBox{{{160, 288}, {160, 340.8f}, {180, 288}, {160, 341.333f}}};
const Where play{{{160, 105.6f}, {160, 124.96f}, {180, 105.6f}, {160, 125.156f}}};
// This and the two switches share one height, 0.38 of the screen (480 * 0.38 = 182.4), and keep
// fixed distances from the middle: 60 to the left here, then 50 and 100 to the right.
const Where tutorial{{{100, 182.4f}, {100, 215.84f}, {120, 182.4f}, {100, 216.178f}}};
const Where music{{{210, 182.4f}, {210, 215.84f}, {230, 182.4f}, {210, 216.178f}}};
const Where sound{{{260, 182.4f}, {260, 215.84f}, {280, 182.4f}, {260, 216.178f}}};
const Where bestScore{{{160, 263}, {160, 315.8f}, {180, 263}, {160, 316.333f}}};
// Measured from the top right corner, 50 points in on both axes: 360 - 50 = 310 and 480 - 50 =
// 430.
const Where more{{{270, 430}, {270, 518}, {310, 430}, {270, 518.889f}}};
// Game screen: the top anchor and what stands along it.
const Where top{{{160, 422.4f}, {160, 465.76f}, {180, 422.4f}, {160, 500.622f}}};
// The top anchor is 0.88 of the height, except on the 320 x 568 screen, where it is 0.82: 568 *
// 0.82 = 465.76, against 568.889 * 0.88 = 500.622 on the nearly equal last window. The buttons
// stand 100 points to either side of the middle.
const Where home100{{{60, 422.4f}, {60, 465.76f}, {80, 422.4f}, {60, 500.622f}}};
const Where restart100{{{260, 422.4f}, {260, 465.76f}, {280, 422.4f}, {260, 500.622f}}};
// The wider places, 110 points from the middle, which the buttons take after a replay and at the
// end of the tutorial.
const Where home110{{{50, 422.4f}, {50, 465.76f}, {70, 422.4f}, {50, 500.622f}}};
const Where restart110{{{270, 422.4f}, {270, 465.76f}, {290, 422.4f}, {270, 500.622f}}};
// Off the left edge by the same 110 points whatever the width; the restart button mirrors it at
// the width plus 110, so 430 or 470.
const Where homeOut{{{-110, 422.4f}, {-110, 465.76f}, {-110, 422.4f}, {-110, 500.622f}}};
const Where restartOut{{{430, 422.4f}, {430, 465.76f}, {470, 422.4f}, {430, 500.622f}}};
// 55 points above the top anchor: 422.4 + 55 = 477.4.
const Where nextBoxShown{{{160, 477.4f}, {160, 520.76f}, {180, 477.4f}, {160, 555.622f}}};
// Half a screen height above the top anchor: 422.4 + 240 = 662.4, which is beyond the top edge of
// 480.
const Where nextBoxHidden{{{160, 662.4f}, {160, 749.76f}, {180, 662.4f}, {160, 785.067f}}};
// One and a half widths across, so a full width to the right of its shown place: 320 * 1.5 = 480.
const Where outOfMovesAway{{{480, 422.4f}, {480, 465.76f}, {540, 422.4f}, {480, 500.622f}}};
// The bottom anchor, below the screen, the board and under the board.
const Where replayShown{{{90, 79.2f}, {90, 113.6f}, {110, 79.2f}, {90, 93.867f}}};
// Replay and rate stand 70 points to either side of the middle. Their height is 0.165 of the
// screen (79.2 of 480), but 0.2 on the 320 x 568 one (113.6).
const Where rateShown{{{230, 79.2f}, {230, 113.6f}, {250, 79.2f}, {230, 93.867f}}};
// A fifth of the height below the bottom edge: 480 * -0.2 = -96.
const Where replayHidden{{{90, -96}, {90, -113.6f}, {110, -96}, {90, -113.778f}}};
const Where rateHidden{{{230, -96}, {230, -113.6f}, {250, -96}, {230, -113.778f}}};
const Where board{{{160, 240}, {160, 284}, {180, 240}, {160, 284.444f}}};
// 0.12 of the height, where the tutorial texts go once the preview takes the top: 480 * 0.12 =
// 57.6.
const Where underTheBoard{{{160, 57.6f}, {160, 68.16f}, {180, 57.6f}, {160, 68.267f}}};
} // namespace at

class Placement : public screentest::ScreenTest, public ::testing::WithParamInterface<eng::Size> {
protected:
    eng::Size windowSize() const override { return GetParam(); }
    // Finds which entry of the position tables belongs to this window. Comparing floats exactly
    // works because the parameter comes from kPlacedWindows itself. The order of that list and of
    // the tables must therefore stay the same.
    size_t column() const {
        for (size_t i = 0; i < kPlacedWindows.size(); ++i)
            if (kPlacedWindows[i].width == GetParam().width && kPlacedWindows[i].height == GetParam().height) return i;
        ADD_FAILURE() << "no column for this window";
        // An index that is still valid, so that the lookup stays within the four entries after the
        // failure is reported.
        return 0;
    }
    struct Placed {
        const char* name;
        const eng::Node* node;
        Where where;
    };
    void expectAt(const std::vector<Placed>& elements, const std::string& state) {
        for (const Placed& e : elements) {
            ASSERT_NE(e.node, nullptr) << state << ": " << e.name;
            // getPosition() is compared, not the drawn box, so a changed picture size does not
            // disturb these checks but a moved anchor does.
            const eng::Vec2 want = e.where[column()], p = e.node->getPosition();
            EXPECT_NEAR(p.x, want.x, 0.01) << state << ": " << e.name;
            EXPECT_NEAR(p.y, want.y, 0.01) << state << ": " << e.name;
        }
    }
    // A child's position inside its parent, as fractions of the parent's size plus points.
    static void expectInParent(const eng::Node* child, float fx, float dx, float fy, float dy, const std::string& what) {
        ASSERT_NE(child, nullptr) << what;
        // The offsets refer to the parent's own content size, so the expectation holds for each
        // window without a table.
        const eng::Size parent = child->getParent()->getContentSize();
        EXPECT_NEAR(child->getPosition().x, parent.width * fx + dx, 0.01) << what;
        EXPECT_NEAR(child->getPosition().y, parent.height * fy + dy, 0.01) << what;
    }
};

TEST_P(Placement, EveryElementStandsWhereItsAnchorPutsItInEachState) {
    launch();
    KoHomeView* h = home();
    ASSERT_NE(h, nullptr);
    expectAt({{"title", h->getTitle(), at::title},
              {"best-score box", h->getBestScoreBox(), at::bestScoreBox},
              {"play", h->getPlayButton(), at::play},
              {"tutorial", h->getTutorialButton(), at::tutorial},
              {"music", h->getMusicSwitch(), at::music},
              {"sound", h->getSoundSwitch(), at::sound},
              {"best score", h->getBestScoreLabel(), at::bestScore},
              {"more", h->getMoreButton(), at::more}},
             "home");

    tapNode(h->getPlayButton());
    KoGameView* view = game();
    ASSERT_NE(view, nullptr);
    advance(0.6f);
    // The score box has the same position here as after the count, so this check says where it
    // stands, not whether it is visible.
    expectAt({{"home", view->getHomeButton(), at::home100},
              {"restart", view->getRestartButton(), at::restart100},
              {"next box", view->getNextBox(), at::nextBoxShown},
              {"replay", view->getReplayButton(), at::replayHidden},
              {"rate", view->getRateButton(), at::rateHidden},
              {"score box", view->getScoreBox(), at::top},
              {"tutorial texts", view->getTutorialNode(), at::top},
              {"out of moves", view->getOutOfMovesLabel(), at::outOfMovesAway},
              {"board", view->getGrid(), at::board}},
             "playing");
    // Centred across the box and 25 points above its bottom edge, the end that hangs into the
    // screen.
    expectInParent(view->getNextColor(), 0.5f, 0, 0, 25, "next colour");
    expectInParent(view->getPlusLabel(), 0.5f, 0, 0, 25, "plus");
    expectInParent(view->getScoreLabel(), 0.5f, 0, 0.3f, 0, "score");

    storeGame("1,2,6,12,12,3,6,12,3,6,12,6,6,12,3,12", "1,2,3", 3);
    LuScene::getInstance()->replaceView(KoHomeView::create());
    view = game();
    ASSERT_NE(view, nullptr);
    swipe(KoGrid::Left);
    advance(0.8f);
    // Once no move is left, the buttons and the preview have gone to their places off the screen
    // and the text has come in to the top anchor.
    expectAt({{"home", view->getHomeButton(), at::homeOut},
              {"restart", view->getRestartButton(), at::restartOut},
              {"next box", view->getNextBox(), at::nextBoxHidden},
              {"out of moves", view->getOutOfMovesLabel(), at::top}},
             "out of moves");
    tap({10, 10});
    tap({10, 10});
    advance(3);
    expectAt({{"out of moves", view->getOutOfMovesLabel(), at::outOfMovesAway},
              {"replay", view->getReplayButton(), at::replayShown},
              {"rate", view->getRateButton(), at::rateShown},
              {"score box", view->getScoreBox(), at::top}},
             "counted");
    tapNode(view->getReplayButton());
    advance(0.6f);
    // The buttons return 110 points from the middle, not the 100 of a game started from the home
    // screen, so the two tables cannot be merged.
    expectAt({{"home", view->getHomeButton(), at::home110},
              {"restart", view->getRestartButton(), at::restart110},
              {"next box", view->getNextBox(), at::nextBoxShown},
              {"replay", view->getReplayButton(), at::replayHidden},
              {"rate", view->getRateButton(), at::rateHidden}},
             "after a replay");

    tapNode(view->getHomeButton());
    ASSERT_NE(home(), nullptr);
    tapNode(home()->getTutorialButton());
    view = game();
    ASSERT_NE(view, nullptr);
    expectAt({{"home", view->getHomeButton(), at::homeOut},
              {"restart", view->getRestartButton(), at::restartOut},
              {"next box", view->getNextBox(), at::nextBoxHidden},
              {"tutorial texts", view->getTutorialNode(), at::top}},
             "tutorial step 1");
    while (view->getTutorialStep() < 25) view->addTutorialStep();
    // Time for the preview to come down and the texts to settle under the board; the buttons stay
    // out until step 27.
    advance(0.3f);
    expectAt({{"next box", view->getNextBox(), at::nextBoxShown},
              {"tutorial texts", view->getTutorialNode(), at::underTheBoard},
              {"home", view->getHomeButton(), at::homeOut}},
             "tutorial step 25");
    view->addTutorialStep();
    view->addTutorialStep();
    advance(0.3f);
    expectAt({{"home", view->getHomeButton(), at::home110}, {"restart", view->getRestartButton(), at::restart110}},
             "tutorial step 27");
}

// The banners each screen asks for and hides, with their arguments: a second banner at the
// top only on a window of exactly 320 x 568 points.
TEST_P(Placement, TheBannersFollowTheScreenAndTheWindow) {
    // Column 1 is the 320 x 568 window. The 360 x 640 one measures 568.89 points in height and so
    // gets the single banner.
    const bool twoBanners = column() == 1;
    using Calls = std::vector<std::string>;
    const Calls homeEnters = {"AdManager.showInterstitial [Default, Default, false]", "AdManager.showBannerAd [, bottom]",
                              "PromotionManager.showNewsPrompt []"};
    const std::string homeLeaves = "AdManager.hideBannerAd [Default]";
    Calls gameShows = {"AdManager.showBannerAd [, bottom]"};
    Calls gameHides = {"AdManager.hideBannerAd [Default]"};
    if (twoBanners) {
        gameShows.push_back("AdManager.showBannerAd [admob, top]");
        gameHides.push_back("AdManager.hideBannerAd [admob]");
    }
    // Takes its first list by value and appends to that copy, so the expected lists can be used
    // again in later steps.
    auto join = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    launch();
    EXPECT_EQ(serviceCalls(), homeEnters) << "the home screen";
    tapNode(home()->getPlayButton());
    // Each reading covers the calls since the last one, so none of these steps can be dropped
    // without its calls turning up in the next comparison.
    EXPECT_EQ(serviceCalls(), join({homeLeaves}, gameShows)) << "home to a game";
    tapNode(game()->getHomeButton());
    EXPECT_EQ(serviceCalls(), join(gameHides, homeEnters)) << "the game to home";
    tapNode(home()->getTutorialButton());
    EXPECT_EQ(serviceCalls(), Calls{homeLeaves}) << "no banner during the tutorial";
    KoGameView* view = game();
    ASSERT_NE(view, nullptr);
    while (view->getTutorialStep() < 26) view->addTutorialStep();
    EXPECT_EQ(serviceCalls(), Calls{}) << "up to step 26";
    view->addTutorialStep();
    EXPECT_EQ(serviceCalls(), gameShows) << "step 27";
    // The move after step 27 ends the tutorial. It has to come before the back key, which does
    // nothing while the tutorial runs.
    key(eng::KeyCode::Left);
    EXPECT_FALSE(view->getIsTutorial());
    key(eng::KeyCode::Back);
    const Calls calls = serviceCalls();
    // Compares just the first calls, as the home screen's own entry calls follow them. The min
    // keeps the range inside the list when fewer calls were made.
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + std::min(calls.size(), gameHides.size())), gameHides)
        << "leaving the finished tutorial";
}

INSTANTIATE_TEST_SUITE_P(Windows, Placement, ::testing::ValuesIn(kPlacedWindows),
                         [](const ::testing::TestParamInfo<eng::Size>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

// The built resources copied without one picture, as the only resource folder.
class MissingAsset : public screentest::ScreenTest {
protected:
    // Must run before the launch, so that the screens load from the reduced copy. Calling it again
    // before the old search paths are restored would save the copy's path in place of the real
    // ones.
    void withoutPicture(const std::string& name) {
        const std::filesystem::path copy = std::filesystem::path(dir) / "assets";
        // Clears the copy of an earlier case: copying onto existing files without an overwrite
        // option is an error, and the picture removed last time has to be back.
        std::filesystem::remove_all(copy);
        std::filesystem::copy(NB_BINARY_DIR "/assets", copy, std::filesystem::copy_options::recursive);
        // The picture may be present in any of the size folders or at the top. Removing a file
        // that is not there does no harm.
        for (const char* folder : {"images-small", "images-medium", "images-large", "."})
            std::filesystem::remove(copy / folder / name);
        savedPaths = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->setSearchPaths({copy.string() + "/"});
    }
    // The search paths live in a shared object that outlasts the test, so they are put back for
    // later tests. An empty list means there is nothing to restore.
    void TearDown() override {
        if (!savedPaths.empty()) eng::FileUtils::getInstance()->setSearchPaths(savedPaths);
        ScreenTest::TearDown();
    }
    std::vector<std::string> savedPaths;
};

TEST_F(MissingAsset, WithoutTheSplashPictureTheHomeScreenStillFollows) {
    withoutPicture("Default.png");
    nbtest::LogCapture engineLog;
    nbtest::HostLogCapture hostLog;
    launch();
    EXPECT_NE(home(), nullptr);
    // The line may come from the engine's log or the host's, so both are counted together and the
    // sum must be one.
    size_t naming = hostLog.countContaining("Default.png");
    for (const std::string& line : engineLog.lines()) naming += line.find("Default.png") != std::string::npos;
    EXPECT_EQ(naming, 1u);
}

TEST_F(MissingAsset, AMissingPictureLeavesItsElementOutWithOneLineAndTheScreenWorks) {
    // Each picture and the element it makes, on the home screen or on the game screen.
    struct Case {
        const char* file;
        bool onHome;
        // Call it only while the matching screen is on top: on the other one the cast gives null,
        // and the lambdas use its result without a check.
        std::function<eng::Node*(ScreenTest*)> element;
    };
    // Looks the screen up at each call, since the cases are built before any of their screens
    // exist.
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
        // Each case starts from a closed surface, a reopened store, a new resource copy and a new
        // app object, so that nothing loaded for one picture serves the next.
        closeSurface();
        eng::SettingsStore::getInstance()->open(dir + "/settings.json");
        // Stores an empty, finished game, so that the launch stops at the home screen instead of
        // resuming a board.
        storeGame("", "", 0, true);
        withoutPicture(c.file);
        openSurface();
        app = std::make_unique<KoAppDelegate>();
        nbtest::LogCapture engineLog;
        nbtest::HostLogCapture hostLog;
        // Captures by reference, so each call counts the lines logged up to that moment in this
        // case's two logs.
        auto naming = [&] {
            size_t n = 0;
            for (const std::string& line : engineLog.lines()) n += line.find(c.file) != std::string::npos;
            for (const std::string& line : hostLog.lines()) n += line.find(c.file) != std::string::npos;
            return n;
        };
        launch();
        ASSERT_NE(home(), nullptr);
        // A home picture is missed during the launch, a game picture only after the tap on play,
        // so the count is taken at a different point for each kind.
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
        // The game that just ended was counted exactly once. The key is then set back to 0, or the
        // next case would find 2.
        EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("PlayTimesKey", 0), 1);
        eng::SettingsStore::getInstance()->setIntegerForKey("PlayTimesKey", 0);
        // Restored and cleared here so that the next case saves the real paths again and TearDown
        // finds nothing left to do.
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths);
        savedPaths.clear();
    }
}

} // namespace
