// The game as a player meets it, on the headless engine through the real touch dispatch:
// the launch and splash, a swipe, a stored board that ends in one move and its count, the
// interstitial schedule, the home button and the back key.
#include "tests/game/screens/ScreenFixture.h"

#include "game/screens/GFViewSplash.h"

#include "engine/core/Scene.h"
#include "messaging/ZoMessageDispatch.h"
#include "ui/LuHelper.h"

#include "tests/support/EngineFixture.h"

#include <cmath>
#include <ctime>

namespace {

using screentest::ScreenTest;

// One move left from the end: the 1 and the 2 of the bottom row combine, the tiles behind
// them close up, the next tile (3) enters at the right end, and nothing can move any more.
const char* kOneMoveLeft = "1,2,6,12, 12,3,6,12, 3,6,12,6, 6,12,3,12";
// Cells are listed row by row from the bottom, so cell (x, y) has index y * 4 + x. Only the first
// four entries differ from the board above: 1,2,6,12 becomes 3,6,12,3. It has no spaces because it
// is compared directly with the text of the board.
const char* kStuckAfterIt = "3,6,12,3,12,3,6,12,3,6,12,6,6,12,3,12";
// The finished board holds five 3s, five 6s and six 12s, worth 3, 9 and 27 each: 15 + 45 + 162 =
// 222. Change this together with the board above.
constexpr int kStuckScore = 5 * 3 + 5 * 9 + 6 * 27;

// Lets a board be written with a gap after each row and still be stored as plain comma-separated
// numbers. The string is taken by value, so the caller's constant stays as it is.
std::string squeezed(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Among the floats next to the point 25 points from `start` at `angle` degrees, the point
// whose angle as the view reads it is closest to `angle`: at or below it, or above it. The
// angle read is returned in `read`.
eng::Vec2 pointNearAngle(const eng::Node* view, const eng::Vec2& start, float angle, bool above, float& read) {
    // The trigonometry is done in double and rounded to float only when added to `start`. That
    // rounding can put the point on the wrong side of a boundary, which is why its neighbours are
    // searched afterwards.
    const double radians = angle * M_PI / 180;
    const eng::Vec2 base(start.x + float(25 * std::cos(radians)), start.y + float(25 * std::sin(radians)));
    // Both ends of the line are converted to the view's own space before the angle is taken, so
    // the rounding of that conversion is part of what the search measures.
    const eng::Vec2 from = view->convertToNodeSpace(start);
    // Steps back 40 representable floats. The loops then take 81 values on each axis, 40 on either
    // side of the computed one, so 6561 points are tried.
    auto back = [](float v) {
        for (int i = 0; i < 40; ++i) v = std::nextafter(v, -1e9f);
        return v;
    };
    eng::Vec2 best = base;
    // NaN stands for "nothing found yet". If no candidate lies on the wanted side it is still NaN
    // on return, and the caller's check on the distance to the angle fails.
    read = NAN;
    float x = back(base.x);
    for (int i = 0; i <= 80; ++i, x = std::nextafter(x, 1e9f)) {
        float y = back(base.y);
        for (int j = 0; j <= 80; ++j, y = std::nextafter(y, 1e9f)) {
            const float a = LuHelper::getInstance()->getAngleWithTarget(view->convertToNodeSpace({x, y}), from);
            // The distance test is written as a negated >= because a comparison with NaN is false:
            // the first point on the right side is therefore accepted. After that only a strictly
            // closer one replaces it, and ties keep the earlier point.
            if ((above ? a > angle : a <= angle) && !(std::fabs(a - angle) >= std::fabs(read - angle))) {
                best = eng::Vec2(x, y);
                read = a;
            }
        }
    }
    return best;
}

class GameFlow : public ScreenTest {
protected:
    void storeOneMoveFromTheEnd() { storeGame(squeezed(kOneMoveLeft), "1,2,3", 3); }

    // A new game screen resumed from a stored board, its next tile `next`.
    KoGameView* resume(const std::string& cells, const std::string& queue = "", int next = 3) {
        // The store is written before the home view is made, since the unfinished game found there
        // is what brings up the game screen during the step. The result is null if no game screen
        // came up, so callers check it.
        storeGame(cells, queue, next);
        LuScene::getInstance()->replaceView(KoHomeView::create());
        step();
        return game();
    }

    // Out of moves, counted with a tap and a hurrying tap; returns the host calls.
    std::vector<std::string> playCountedGame() {
        storeOneMoveFromTheEnd();
        LuScene::getInstance()->replaceView(KoHomeView::create());
        step();
        EXPECT_NE(game(), nullptr);
        // EXPECT_NE records a failure but carries on, and the ASSERT macros cannot be used in a
        // function that returns a value, so the null case needs its own way out.
        if (!game()) return {};
        // Reading the host calls also empties the list. Dropping those made while the screen was
        // set up leaves only the calls of this game in the result.
        hostCalls();
        swipe(KoGrid::Left);
        advance(0.3f);
        // The first tap starts the count and the second hurries it. The three seconds that follow
        // let it run to its end, where the game is added to the number played.
        tap({160, 100});
        tap({160, 100});
        advance(3);
        return hostCalls();
    }
};

TEST_F(GameFlow, FirstLaunchShowsTheSplashForHalfASecondThenTheHomeScreenWithBestScoreZero) {
    // Calls the application directly instead of using launch(), after which the other tests
    // already find the home or game screen. Here the splash itself has to be seen.
    ASSERT_TRUE(app->onLaunch());
    EXPECT_EQ(surface->getTitle(), "test") << "a launch with a surface makes no other";
    eng::Scene* splashScene = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(splashScene, nullptr);
    ASSERT_EQ(splashScene->getChildren().size(), 1u);
    auto* splash = dynamic_cast<GFViewSplash*>(splashScene->getChildren()[0]);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->getPicture(), nullptr) << "Default.png";
    // The picture fills the window exactly.
    const eng::Rect box = worldBox(splash->getPicture());
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_NEAR(box.size.width, win.width, 0.01);
    EXPECT_NEAR(box.size.height, win.height, 0.01);
    EXPECT_NEAR(box.getMinX(), 0, 0.01);
    EXPECT_NEAR(box.getMinY(), 0, 0.01);

    // The two advances put the change of screen between 0.45 s and 0.55 s, so the half second is
    // checked without depending on one exact frame.
    advance(0.45f);
    EXPECT_EQ(topView(), nullptr) << "still the splash at 0.45 s";
    advance(0.1f);
    ASSERT_NE(home(), nullptr) << "the home screen after 0.5 s";
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), splashScene);
    EXPECT_EQ(textOf(home()->getBestScoreLabel()), "0");
    const std::vector<std::string> calls = hostCalls();
    size_t interstitials = 0, banners = 0, news = 0;
    for (const std::string& c : calls) {
        // rfind with position 0 matches only at the start of the string, so this counts calls by
        // name whatever their arguments are. The news prompt is compared whole, including its
        // empty argument list.
        interstitials += c.rfind("AdManager.showInterstitial", 0) == 0;
        banners += c.rfind("AdManager.showBannerAd", 0) == 0;
        news += c == "PromotionManager.showNewsPrompt []";
    }
    EXPECT_EQ(interstitials, 1u);
    EXPECT_EQ(banners, 1u);
    EXPECT_EQ(news, 1u);
    EXPECT_TRUE(zosShouldDisplayNews());
    const std::vector<std::string> heard = takeSounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "home-screen.mp3"), 1);
}

TEST_F(GameFlow, ASwipeMovesTheTilesBringsInTheNextTileAndAsksForItsSounds) {
    storeGame("1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "1,1,3", 2);
    launch();
    ASSERT_NE(game(), nullptr) << "an unfinished game is resumed at once";
    KoGrid* grid = game()->getGrid();
    EXPECT_EQ(screentest::boardText(grid), "1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    ASSERT_NE(game()->getNextColor(), nullptr);
    EXPECT_TRUE(game()->getNextColor()->getColor() == KoTile::createWithValue(2)->getColor());
    // Empties the sounds of the launch, so that the checks below hear only what the gestures
    // cause.
    takeSounds();

    // 15 points of travel recognise nothing; the lift does nothing.
    const eng::Vec2 start(160, 250);
    down(start);
    move(start + eng::Vec2(-15, 0));
    up(start + eng::Vec2(-15, 0));
    advance(0.2f);
    EXPECT_EQ(screentest::boardText(grid), "1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_TRUE(takeSounds().empty());

    // Down moves nothing on the bottom row: refused with its sound, no tile comes in.
    swipe(KoGrid::Down);
    EXPECT_EQ(screentest::boardText(grid), "1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"swipe-invalid-move.mp3"});

    swipe(KoGrid::Left);
    const std::vector<int> cells = grid->getSimpleGrid();
    EXPECT_EQ(cells[0], 3) << "the 1 and the 2 combined at the wall";
    int entered = 0;
    // Adds up the right-hand column, cells 3, 7, 11 and 15, because the test does not fix the row
    // in which the new tile enters. No 2 can be left over from before: the only one has combined
    // into the 3.
    for (int y = 0; y < 4; ++y) entered += cells[size_t(y * 4 + 3)] == 2;
    EXPECT_EQ(entered, 1) << "the next tile (2) came in on the right edge: " << screentest::boardText(grid);
    // The combined 3 and the tile that entered: two tiles became one and one was added.
    EXPECT_EQ(grid->getTiles().size(), 2u);
    const std::vector<std::string> heard = takeSounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "swipe-all.mp3"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "pop-at-open-and-combine.mp3"), heard.end());
    // The preview shows the tile drawn after it.
    EXPECT_TRUE(game()->getNextColor()->getColor() == grid->getNextTile()->getColor());

}

TEST_F(GameFlow, TheGestureRulesDecideWhenAMoveIsRecognisedAndCommitted) {
    // Travel of 15 is too short to be recognised, and 45 degrees lies between the sectors however
    // far the finger goes. In the third case (45, 21) is at about 25 degrees, so right is
    // recognised there and the 25 further points commit it. Once a direction is recognised, what
    // counts is the distance along it from that point: 37 - 25 = 12 is not enough, 37.5 - 25 =
    // 12.5 is. In the last case 45 - 25 = 20 points along x commit a move to the right in spite of
    // the 60 points upwards.
    struct Case {
        const char* name;
        std::vector<eng::Vec2> path; // movements from the start
        bool moves;                  // the 1 slides from (0, 0) to the right
    } cases[] = {
        {"15 points", {{15, 0}}, false},
        {"45 degrees never turns", {{20, 20}, {30, 30}}, false},
        {"45 degrees, then right: recognised late", {{20, 20}, {45, 21}, {70, 21}}, true},
        {"recognised, then back to 12", {{25, 0}, {37, 0}}, false},
        {"recognised, then 12.5 along", {{25, 0}, {37.5f, 0}}, true},
        {"recognised right, later up: still right", {{25, 0}, {45, 60}}, true},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly resumed board, so a move made in one cannot change the
        // starting position of the next.
        ASSERT_NE(resume("1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"), nullptr);
        const eng::Vec2 start(100, 200);
        down(start);
        for (const eng::Vec2& p : c.path) move(start + p);
        // The extra 50 points make the check strict: if the lift were read, the fourth case would
        // end 62 points past its recognition and commit.
        up(start + c.path.back() + eng::Vec2(50, 0)); // where the finger lifts is not read
        advance(0.3f);
        const std::vector<int> cells = game()->getGrid()->getSimpleGrid();
        // Cell 3 is the right end of the bottom row. The tile that enters is a 3, so a 1 found
        // there can only be the one that slid across.
        EXPECT_EQ(cells[3] == 1, c.moves) << screentest::boardText(game()->getGrid());
        EXPECT_EQ(game()->getGrid()->getTiles().size(), c.moves ? 2u : 1u);
    }
}

TEST_F(GameFlow, AStoredBoardEndsInOneMoveIsCountedWithATapHurriedWithATapAndReplayed) {
    storeOneMoveFromTheEnd();
    launch();
    ASSERT_NE(game(), nullptr);
    KoGameView* view = game();
    KoGrid* grid = view->getGrid();
    // Kept now because the button slides away at the end of the game, and the later tap has to
    // land where it used to be.
    const eng::Vec2 homeAtStart = view->getHomeButton()->getPosition();
    takeSounds();

    swipe(KoGrid::Left);
    EXPECT_EQ(screentest::boardText(grid), kStuckAfterIt);
    EXPECT_TRUE(grid->isFinishGame());
    advance(0.6f);
    std::vector<std::string> heard = takeSounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "out-of-moves.mp3"), heard.end());
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    EXPECT_NEAR(view->getOutOfMovesLabel()->getPosition().x, win.width * 0.5f, 0.5f) << "\"Out of moves!\" slid in";
    EXPECT_EQ(textOf(view->getOutOfMovesLabel()), "Out of moves!");
    EXPECT_LT(view->getHomeButton()->getPosition().x, 0) << "the home button left the screen";
    EXPECT_GT(view->getRestartButton()->getPosition().x, win.width) << "the restart button left the screen";
    // The best score is already stored when the game ends, before any tap has started the count.
    EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("GameBestScore", 0), kStuckScore);

    // Where the home button stood, a tap now starts the count instead.
    tap(homeAtStart);
    // State 1 means the count is running and 2 that it has been hurried. The state stays at 2 on
    // further taps, so they neither restart nor repeat the count.
    EXPECT_EQ(grid->getCountResultState(), 1);
    ASSERT_NE(game(), nullptr) << "the tap did not reach a button that left the screen";
    // Long enough for the score box and a first figure to show. Only the presence of a figure is
    // checked, since its value depends on how far the count has come.
    advance(0.7f);
    EXPECT_TRUE(view->getScoreBox()->isVisible());
    const std::string partial = textOf(view->getScoreLabel());
    EXPECT_FALSE(partial.empty());
    tap({160, 120});
    EXPECT_EQ(grid->getCountResultState(), 2) << "the second tap hurries";
    tap({160, 120});
    EXPECT_EQ(grid->getCountResultState(), 2) << "further taps do nothing";
    advance(2);
    EXPECT_EQ(textOf(view->getScoreLabel()), std::to_string(kStuckScore));
    heard = takeSounds();
    // Exactly one closing sound shows that hurrying the count, and tapping once more, did not
    // finish it twice.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "score-total-after-calculation.mp3"), 1);
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    // The number of games played and the highest tile are checked after the count. The
    // interstitial schedule tested below runs on this same number.
    EXPECT_EQ(store->getIntegerForKey("PlayTimesKey", 0), 1);
    EXPECT_EQ(store->getIntegerForKey("maxTile", 0), 12);
    EXPECT_LT(worldBox(view->getReplayButton()).getMinY(), win.height);
    EXPECT_GT(worldBox(view->getReplayButton()).getMinY(), 0) << "the replay button came in from below";

    tapNode(view->getReplayButton());
    advance(0.6f);
    heard = takeSounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "button-start-tryagain-tutorial.mp3"), heard.end());
    EXPECT_FALSE(grid->isFinishGame());
    // The new board is drawn, so its size is checked as a range and not as an exact layout.
    EXPECT_GE(grid->getTiles().size(), 4u);
    EXPECT_LE(grid->getTiles().size(), 6u);
    EXPECT_FALSE(view->getScoreBox()->isVisible());
    EXPECT_EQ(textOf(view->getScoreLabel()), "");
    // Home and restart are back in their places, 110 points to either side of the centre, after
    // having slid off opposite edges.
    EXPECT_NEAR(view->getHomeButton()->getPosition().x, win.width * 0.5f - 110, 0.5f);
    EXPECT_NEAR(view->getRestartButton()->getPosition().x, win.width * 0.5f + 110, 0.5f);
    EXPECT_LT(view->getReplayButton()->getPosition().y, 0) << "below the screen again";
    swipe(KoGrid::Up);
    swipe(KoGrid::Right);
    EXPECT_FALSE(grid->isFinishGame());
}

TEST_F(GameFlow, AnInterstitialFollowsTheThirdAndSixthCountedGames) {
    launch();
    std::vector<std::string> perGame;
    for (int i = 1; i <= 6; ++i) {
        // Collects the interstitial calls of one game as text. The game is played once, before the
        // loop over its calls begins, and calls are kept only while the home screen is not
        // showing. Joining them makes a second interstitial in the same game fail the exact
        // comparisons below.
        std::string shown;
        for (const std::string& c : playCountedGame())
            if (c.rfind("AdManager.showInterstitial", 0) == 0 && home() == nullptr) shown += c;
        perGame.push_back(shown);
        // Ties each round to one counted game; if a count did not finish, the schedule would slip
        // and the later checks would mislead.
        EXPECT_EQ(eng::SettingsStore::getInstance()->getIntegerForKey("PlayTimesKey", 0), i);
    }
    // The indices start at 0, so these are games 1, 2, 4 and 5. Index 2 is the third game and
    // index 5 the sixth.
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(perGame[size_t(i)], "") << "game " << i + 1;
    EXPECT_FALSE(perGame[2].empty());
    EXPECT_FALSE(perGame[5].empty());
    EXPECT_NE(perGame[2], perGame[5]) << "the 3rd asks with 3, the 6th with 2";
    EXPECT_EQ(perGame[2], "AdManager.showInterstitial [Default, medium, false]");
    EXPECT_EQ(perGame[5], "AdManager.showInterstitial [Default, levelup, false]");
}

TEST_F(GameFlow, TheHomeButtonAbandonsTheGame) {
    storeGame("1,2,0,0,0,3,0,0,0,0,0,0,0,0,0,0", "1,2", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    tapNode(game()->getHomeButton());
    ASSERT_NE(home(), nullptr);
    eng::SettingsStore* store = eng::SettingsStore::getInstance();
    // Marked finished (the stopped board's own save on leaving marks it a tutorial board
    // too): it is never resumed.
    EXPECT_TRUE(store->getBoolForKey("GameIsFinished", false));
    // Play is pressed with the abandoned board still the last one stored, so the check that
    // follows tells a new game from a resumed one.
    tapNode(home()->getPlayButton());
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(screentest::boardText(game()->getGrid()), "1,2,0,0,0,3,0,0,0,0,0,0,0,0,0,0") << "a new game";
}

TEST_F(GameFlow, TheBackKeyKeepsEveryMove) {
    storeGame("1,2,0,0,0,3,0,0,0,0,0,0,0,0,0,0", "1,2", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    swipe(KoGrid::Left);
    swipe(KoGrid::Up);
    // The back key right after a move, before its merge pass.
    key(eng::KeyCode::Right);
    // Taken before the back key, while the view that played the moves is still there to be read.
    const std::string played = screentest::boardText(game()->getGrid());
    // Used only to compare addresses. The back key replaces this view, so the pointer must not be
    // followed afterwards.
    KoGameView* before = game();
    key(eng::KeyCode::Back);
    ASSERT_NE(game(), nullptr) << "an unfinished game comes straight back";
    EXPECT_NE(game(), before);
    advance(0.2f);
    EXPECT_EQ(screentest::boardText(game()->getGrid()), played);

    // And across a restart: nothing was lost.
    restart();
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(screentest::boardText(game()->getGrid()), played);
}

TEST_F(GameFlow, TheBackKeyOnAFinishedGameShowsTheHomeScreenAndThereAsksToExit) {
    storeOneMoveFromTheEnd();
    launch();
    swipe(KoGrid::Left);
    advance(0.6f);
    hostCalls();
    key(eng::KeyCode::Back);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(textOf(home()->getBestScoreLabel()), std::to_string(kStuckScore));
    // Empties the list again, so that the exit question counted below can only come from the
    // second press of the back key.
    hostCalls();
    key(eng::KeyCode::Back);
    EXPECT_EQ(countOf(hostCalls(), "System.showExitMessage []"), 1u);
    ASSERT_NE(home(), nullptr);
}

TEST_F(GameFlow, ArrowKeysPlayMovesAndTheScreenSavesWhenTheApplicationGoesToTheBackground) {
    storeGame("0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0", "2,2", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    takeSounds();
    key(eng::KeyCode::Left);
    advance(0.3f);
    // Index 4 is cell (0, 1): the 1 began at index 5, cell (1, 1), and slid left in its own row.
    EXPECT_EQ(game()->getGrid()->getSimpleGrid()[4], 1) << "the 1 went to the wall";
    const std::vector<std::string> heard = takeSounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "swipe-all.mp3"), heard.end());
    const std::string played = screentest::boardText(game()->getGrid());
    app->onEnterBackground();
    // The stored text equals the board on screen, so going to the background leaves the last move
    // in the save.
    EXPECT_EQ(eng::SettingsStore::getInstance()->getStringForKey("GameSimpleGrid"), played);
    EXPECT_FALSE(eng::Director::getInstance()->isAnimating());
    app->onEnterForeground();
    EXPECT_TRUE(eng::Director::getInstance()->isAnimating());
    // Down is a legal move here whatever else happened, because the 1 at (0, 1) has the empty cell
    // (0, 0) below it or a newly entered tile elsewhere to move.
    key(eng::KeyCode::Down);
    EXPECT_NE(screentest::boardText(game()->getGrid()), played) << "the screen works after coming back";
}

TEST_F(GameFlow, AnArrowKeyMovesTheTilesAfterAFingerHasSwipedAndLifted) {
    storeGame("0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0", "2,2", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    swipe(KoGrid::Up);
    advance(0.3f);
    // The swipe took the 1 up its column to (1, 3), where it still has a free cell on its left.
    // The arrow key therefore has a move to make, and an unchanged board would mean it was
    // ignored.
    const std::string swiped = screentest::boardText(game()->getGrid());
    key(eng::KeyCode::Left);
    advance(0.3f);
    EXPECT_NE(screentest::boardText(game()->getGrid()), swiped) << "the lifted finger no longer owns the move";
}

TEST_F(GameFlow, ArrowKeysStillMoveAfterASwipeButNotWhileAFingerIsOnTheBoard) {
    storeGame("0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0", "2,2,2,2", 3);
    launch();
    ASSERT_NE(game(), nullptr);
    swipe(KoGrid::Right);
    const std::string afterSwipe = screentest::boardText(game()->getGrid());
    // A precondition for the rest: had the swipe done nothing, the key press after it would not
    // show that a lifted finger gives up the board.
    ASSERT_NE(afterSwipe, "0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0") << "the swipe moved the board";
    key(eng::KeyCode::Left);
    advance(0.3f);
    const std::string afterKey = screentest::boardText(game()->getGrid());
    EXPECT_NE(afterKey, afterSwipe) << "the finger has lifted: the key plays a move";

    // A finger held on the board, its direction recognised: the key waits for it.
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 start(win.width * 0.5f, win.height * 0.45f);
    down(start);
    // Thirty points straight up is enough to recognise the direction. The finger lifts at the same
    // point, so it has gone no distance past the recognition and the drag commits nothing; any
    // change of the board would have to come from the key.
    move(start + eng::Vec2(0, 30));
    key(eng::KeyCode::Left);
    advance(0.3f);
    up(start + eng::Vec2(0, 30));
    advance(0.3f);
    EXPECT_EQ(screentest::boardText(game()->getGrid()), afterKey)
        << "the key was ignored and the held drag sprang back";
    key(eng::KeyCode::Right);
    advance(0.3f);
    EXPECT_NE(screentest::boardText(game()->getGrid()), afterKey) << "after the finger, keys work again";
}

TEST_F(GameFlow, TheDailyReminderIsScheduledInTheBackgroundAndCancelledOnReturn) {
    launch();
    hostCalls();
    ZoMessageDispatch* dispatch = ZoMessageDispatch::shareDispatch();
    // The clock is read before the messages and again after them. The scheduled time has to lie
    // between the two readings plus 86400 seconds, so a second that ticks over during the test
    // does no harm.
    const long before = static_cast<long>(time(nullptr));
    dispatch->sendMessage(19, nullptr, nullptr);
    dispatch->sendMessage(19, nullptr, nullptr);
    std::vector<std::string> calls = hostCalls();
    // Each message 19 makes two calls, a cancel and then a schedule. Sent twice, that gives four,
    // with the second pair at indices 2 and 3: a repeated entry replaces the earlier reminder.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].rfind("Interaction.cancelNotification", 0), 0u) << calls[2];
    const std::string scheduled = calls[3];
    EXPECT_NE(scheduled.find("Interaction.scheduleNotification"), std::string::npos) << scheduled;
    EXPECT_NE(scheduled.find("Come back and get a high score!"), std::string::npos) << scheduled;
    // The fire time is 24 h after the latest entry.
    std::vector<std::string> args;
    std::stringstream in(scheduled.substr(scheduled.find('[') + 1));
    // Splits the argument list at its commas, which works because the message text has none. The
    // closing bracket stays on the last piece; stoi stops at it, and stol skips the space before
    // the time.
    for (std::string a; std::getline(in, a, ',');) args.push_back(a);
    ASSERT_EQ(args.size(), 4u);
    const long fire = std::stol(args[2]);
    EXPECT_GE(fire, before + 86400);
    EXPECT_LE(fire, static_cast<long>(time(nullptr)) + 86400);
    EXPECT_EQ(std::stoi(args[3]), 3);
    // Message 18 is the return: it makes a single cancel call and schedules nothing.
    dispatch->sendMessage(18, nullptr, nullptr);
    calls = hostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("Interaction.cancelNotification", 0), 0u);
    dispatch->sendMessage(33, nullptr, nullptr);
    EXPECT_TRUE(hostCalls().empty()) << "other messages do nothing";
}

TEST_F(GameFlow, TheLaunchAsksForItsSurfaceAndFrameInterval) {
    const eng::SurfaceAttributes a = app->getSurfaceAttributes();
    EXPECT_EQ(std::vector<int>({a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
    // A deliberately different interval is set first, so finding 1/60 afterwards proves that the
    // launch set it and that it was not there already.
    eng::Director::getInstance()->setAnimationInterval(0.5);
    launch();
    EXPECT_DOUBLE_EQ(eng::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
}

TEST_F(GameFlow, WithoutASplashTheEmptySceneStillShowsTheHomeScreenAfterHalfASecond) {
    nbtest::LogCapture log;
    eng::Scene* scene = eng::Scene::create();
    // The null stands in the place of the splash. The scene then gets no child and one line is
    // logged, but the timer is still set and calls showHomeScreen, so the player is not left on an
    // empty scene.
    GFViewSplash::fillScene(scene, nullptr, &KoAppDelegate::showHomeScreen);
    eng::Director::getInstance()->runWithScene(scene);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("splash could not be made") != std::string::npos; }),
              1);
    advance(0.45f);
    EXPECT_EQ(topView(), nullptr) << "still the empty scene at 0.45 s";
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), scene);
    advance(0.1f);
    ASSERT_NE(home(), nullptr) << "the home screen after 0.5 s";
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(GameFlow, ThePreviewShowsTheNextTilesColourAndAPlusOnlyAboveThree) {
    launch();
    tapNode(home()->getPlayButton());
    KoGameView* view = game();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getPlusLabel(), nullptr);
    EXPECT_EQ(textOf(view->getPlusLabel()), "+");
    const struct {
        int value;
        bool plus;
    } cases[] = {{1, false}, {2, false}, {3, false}, {6, true}, {12, true}, {48, true}, {3, false}};
    for (const auto& c : cases) {
        KoTile* tile = KoTile::createWithValue(c.value);
        // The tile is handed to the view directly, so values such as 48 can be shown without
        // playing up to them. The closing 3 comes after tiles with a "+" and checks that the label
        // is hidden again.
        view->nextTile(tile);
        EXPECT_EQ(view->getPlusLabel()->isVisible(), c.plus) << c.value;
        EXPECT_TRUE(view->getNextColor()->getColor() == tile->getColor()) << c.value;
    }

    // A stored game whose next tile is a bonus tile shows the "+" when it is resumed.
    ASSERT_NE(resume("1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "1,1,3", 6), nullptr);
    EXPECT_TRUE(game()->getPlusLabel()->isVisible());
}

TEST_F(GameFlow, TheLabelsOfTheGameScreenHaveTheirFontSizeAndColour) {
    launch();
    tapNode(home()->getPlayButton());
    KoGameView* view = game();
    ASSERT_NE(view, nullptr);
    const eng::Color4B white(255, 255, 255, 255);
    expectLook(view->getPlusLabel(), "Comfortaa-Bold.ttf", 30, 0, white, "plus");
    expectLook(view->getOutOfMovesLabel(), "Comfortaa-Bold.ttf", 30, 0, eng::Color4B(136, 136, 136, 255),
               "out of moves");
    // The score label's expected look is worked out from the width of this box, so a missing box
    // has to stop the test before it is used.
    ASSERT_NE(view->getScoreBox(), nullptr);
    expectLook(view->getScoreLabel(), "Comfortaa-Bold.ttf", 30, view->getScoreBox()->getContentSize().width * 0.9f,
               eng::Color4B(51, 204, 204, 255), "score");
}

// The four sectors of the swipe directions, at and just past each boundary (as near as a
// point's angle can come: the float arithmetic meets most boundaries exactly, but not 30 or
// 60): one movement of 25 points, then the direction the board was told,
// read from where its only tile would go.
TEST_F(GameFlow, TheSwipeSectorsEndExactlyAtTheirBoundaries) {
    constexpr int kNone = -1;
    // kAt takes the nearest point whose angle is at or below the boundary, kPast the nearest one
    // above it.
    constexpr bool kAt = false, kPast = true;
    // Each direction covers 60 degrees, open at its lower end and closed at its upper end: right
    // is above 330 through 30, up above 60 through 120, left above 150 through 210, down above 240
    // through 300. The 30 degrees between neighbours give no direction, so 60 itself is nothing
    // and the next readable angle above it is up.
    const struct {
        float angle;
        bool past;
        int direction;
    } cases[] = {
        {0, kAt, KoGrid::Right},    {30, kAt, KoGrid::Right},  {30, kPast, kNone},        {60, kAt, kNone},
        {60, kPast, KoGrid::Up},    {90, kAt, KoGrid::Up},     {120, kAt, KoGrid::Up},    {120, kPast, kNone},
        {150, kAt, kNone},          {150, kPast, KoGrid::Left}, {180, kAt, KoGrid::Left}, {210, kAt, KoGrid::Left},
        {210, kPast, kNone},        {240, kAt, kNone},         {240, kPast, KoGrid::Down}, {270, kAt, KoGrid::Down},
        {300, kAt, KoGrid::Down},   {300, kPast, kNone},       {330, kAt, kNone},         {330, kPast, KoGrid::Right},
    };
    launch();
    const eng::Vec2 start(150, 250);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + (c.past ? " past" : " at"));
        KoGameView* view = resume("0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0"); // a 1 at (1, 1)
        ASSERT_NE(view, nullptr);
        float read = 0;
        const eng::Vec2 p = pointNearAngle(view, start, c.angle, c.past, read);
        // Makes sure the point really tests the boundary, within 0.0001 degrees. It also fails
        // when the search found no point, because NaN is not less than anything.
        ASSERT_LT(std::fabs(read - c.angle), 1e-4f) << read;
        down(start);
        move(p);
        const KoTile* tile = view->getGrid()->getTiles().at(0);
        // Read while the finger is still down: recognition already gives the tile the cell it
        // would slide to, before any move is committed.
        const KoTilePosition from = tile->getTilePosition(), to = tile->getNextTilePosition();
        int seen = kNone;
        // No target, or a target equal to the present cell, counts as no direction. Otherwise only
        // one coordinate can differ, since a tile slides along a row or a column, so the order of
        // the comparisons below does not matter.
        if (!to.isNone() && to != from)
            seen = to.x > from.x   ? KoGrid::Right
                   : to.x < from.x ? KoGrid::Left
                   : to.y > from.y ? KoGrid::Up
                                   : KoGrid::Down;
        EXPECT_EQ(seen, c.direction) << "read " << read;
        // Lifted at the very point of recognition, so no move is committed; the short wait lets
        // the tile settle before the next board is resumed.
        up(p);
        advance(0.2f);
    }
}

TEST_F(GameFlow, TwentyPointsOfTravelRecogniseNothingAndMoreDo) {
    launch();
    // Both lengths are exact as floats, so the limit is tested at 20 itself and half a point
    // beyond it.
    for (const float travel : {20.0f, 20.5f}) {
        SCOPED_TRACE(travel);
        ASSERT_NE(resume("0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0"), nullptr);
        const eng::Vec2 start(150, 250);
        down(start);
        move(start + eng::Vec2(0, travel));
        const KoTile* tile = game()->getGrid()->getTiles().at(0);
        // Upwards from (1, 1) the lone tile would slide to the top wall at (1, 3). The comparison
        // must be false at 20 points and true at 20.5.
        EXPECT_EQ(tile->getNextTilePosition() == KoTilePosition(1, 3), travel > 20);
        up(start + eng::Vec2(0, travel));
        advance(0.2f);
    }
}

} // namespace
