// The game screen: build, gestures and keys, the end of the game and the count, buttons,
// stage hooks and the saved game. The tutorial script is in KoGameViewTutorial.cpp.
// Depends on: KoGameView.h, KoHomeView, KoScreenParts; KoGrid, KoTile, KoEffectSound; LuButton,
// LuLabel, LuHelper, LuScene; engine actions, LayerColor, LabelTTF, settings store; host ads.
#include "game/screens/KoGameView.h"

#include "game/screens/KoHomeView.h"
#include "game/screens/KoScreenParts.h"

#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoSavedGame.h"
#include "game/rules/KoTile.h"

#include "ui/LuButton.h"
#include "ui/LuCreate.h"
#include "ui/LuHelper.h"
#include "ui/LuLabel.h"
#include "ui/LuScene.h"

#include "platform/ZoOSInterface.h"

#include "engine/actions/MoveTo.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/events/Touch.h"

#include <cmath>
#include <cstdio>

namespace {

// Builds the game screen around a board and turns touches, arrow keys and buttons into calls on
// it. A move goes through beginSlide, moveSlide and commitSlide, whether made by finger or key,
// and the recorder wraps each step. The board reports back through its delegate methods, which
// update the panels and slide them in and out. Once the game is finished, taps start the count of
// the result and then hurry it. isTutorial, replay and keepsStoredGame decide how the game starts
// and whether it is recorded or saved.
constexpr const char* kTag = "KoGameView";
constexpr float kRecogniseDistance = 20;  // points of travel before a direction is fixed
constexpr float kCommitDistance = 12;     // points along the direction that commit a move
constexpr float kKeySwipeDistance = 80;   // an arrow key slides the tiles all the way
constexpr float kSlideSeconds = 0.5f;
const eng::Color4B kScoreColor(51, 204, 204, 255);
const eng::Color4B kGreyText(136, 136, 136, 255);

// The direction of an angle (degrees, 0 right, counter-clockwise), or -1 between sectors.
int directionOfAngle(float angle) {
    // Each direction has a 60 degree sector, with 30 degree gaps on the diagonals: 45 gives -1.
    // Right wraps around 0, hence the "or"; this expects angles from 0 to 360, as a negative one
    // would count as right.
    if (angle <= 30 || angle > 330) return KoGrid::Right;
    if (angle > 60 && angle <= 120) return KoGrid::Up;
    if (angle > 150 && angle <= 210) return KoGrid::Left;
    if (angle > 240 && angle <= 300) return KoGrid::Down;
    return -1;
}

void moveTo(eng::Node* node, const eng::Vec2& target, float seconds) {
    // Nodes whose picture or label could not be made are null, so callers can pass them without
    // checking.
    if (!node) return;
    node->runAction(eng::MoveTo::create(seconds, target));
}

} // namespace

// --- creation and build ---------------------------------------------------------------------

KoGameView* KoGameView::createWithIsTuTorial(bool isTutorial) {
    KoGameView* view = new KoGameView();
    return eng::finishCreate(view, view->initWithIsTuTorial(isTutorial));
}

KoGameView* KoGameView::createForReplay(const KoGameRecord& record) {
    KoGameView* view = new KoGameView();
    // Must be set before the init call, since viewInit looks at it to choose which game to start.
    view->replay = std::make_unique<KoGameReplay>(record);
    return eng::finishCreate(view, view->initWithIsTuTorial(false));
}

bool KoGameView::initWithIsTuTorial(bool tutorial) {
    // Set ahead of viewInit, which reads isTutorial and adds the first tutorial step.
    isTutorial = tutorial;
    tutorialStep = 0;
    if (!LuView::init()) return false;
    viewInit();
    // viewInit returns nothing; a null grid is how it reports that the board could not be made.
    if (!grid) return false;
    setTouchMode(1);
    setTouchEnabled(true);
    return true;
}

bool KoGameView::isWindow320x568() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The sizes are floats, so they are compared with a small tolerance instead of for equality.
    return std::fabs(win.width - 320) < 0.01f && std::fabs(win.height - 568) < 0.01f;
}

eng::Vec2 KoGameView::topAnchor() {
    // The 320x568 window, which also gets a second banner in onEnter, has its top row lower (0.82
    // instead of 0.88) and its bottom row higher (0.2 instead of 0.165).
    return LuHelper::getInstance()->getScreenCoordPosition(0.5f, isWindow320x568() ? 0.82f : 0.88f, 0, 0);
}

eng::Vec2 KoGameView::bottomAnchor() {
    return LuHelper::getInstance()->getScreenCoordPosition(0.5f, isWindow320x568() ? 0.2f : 0.165f, 0, 0);
}

void KoGameView::viewInit() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    LuHelper* helper = LuHelper::getInstance();
    const eng::Vec2 top = topAnchor();
    const eng::Vec2 bottom = bottomAnchor();

    addChild(eng::LayerColor::create(eng::Color4B(216, 226, 231, 255), win.width, win.height));

    homeButton = LuButton::createWithFileName("btn-home-up.png", "btn-home-down.png", this, &KoGameView::onHome);
    koAddAt(this, homeButton, top + eng::Vec2(-100, 0));
    restartButton =
        LuButton::createWithFileName("btn-retry-up.png", "btn-retry-down.png", this, &KoGameView::onRestart);
    koAddAt(this, restartButton, top + eng::Vec2(100, 0));

    nextBoxShownPosition = top + eng::Vec2(0, 55);
    // Half a window height above the anchor: outOfMove slides the box there and onReplay brings it
    // back.
    nextBoxHiddenPosition = top + eng::Vec2(0, win.height * 0.5f);
    nextBox = koAddAt(this, koCreatePicture("box_next1.png"), nextBoxShownPosition);
    if (nextBox) {
        // Measured in the box's own coordinates, because the colour patch and the plus sign are
        // children of the box. Both share this point, so the plus lies on the patch.
        const eng::Vec2 inBox(nextBox->getContentSize().width * 0.5f, 25);
        nextColor = koAddAt(nextBox, koCreatePicture("box_next2.png"), inBox);
        plusLabel = LuLabel::createWithTTF("+", kFontFile, 30);
        koAddAt(nextBox, plusLabel, inBox);
        if (plusLabel) plusLabel->setVisible(false);
    }

    // The negative height fraction parks the replay and rate buttons outside the window.
    // countFinish slides them to their shown positions, and onReplay sends them back.
    replayHiddenPosition = helper->getScreenCoordPosition(0.5f, -0.2f, -70, 0);
    replayShownPosition = bottom + eng::Vec2(-70, 0);
    rateHiddenPosition = helper->getScreenCoordPosition(0.5f, -0.2f, 70, 0);
    rateShownPosition = bottom + eng::Vec2(70, 0);
    replayButton =
        LuButton::createWithFileName("btn-replay-up.png", "btn-replay-down.png", this, &KoGameView::onReplay);
    koAddAt(this, replayButton, replayHiddenPosition);
    rateButton = LuButton::createWithFileName("btn-rate-up.png", "btn-rate-down.png", this, &KoGameView::onRate);
    koAddAt(this, rateButton, rateHiddenPosition);

    // The score box shares the top anchor with the "Out of moves!" label, so it stays hidden until
    // addScore shows it.
    scoreBox = koAddAt(this, koCreatePicture("box_score.png"), top);
    if (scoreBox) {
        scoreBox->setVisible(false);
        const eng::Size box = scoreBox->getContentSize();
        scoreLabel = LuLabel::createWithTTF("", kFontFile, 30);
        if (koAddAt(scoreBox, scoreLabel, eng::Vec2(box.width * 0.5f, box.height * 0.3f))) {
            scoreLabel->getRender()->setColor(eng::Color3B(kScoreColor.r, kScoreColor.g, kScoreColor.b));
            scoreLabel->setMaxWidth(box.width * 0.9f);
        }
    }

    tutorialNode = koAddAt(this, eng::Node::create(), top);

    outOfMovesLabel = LuLabel::createWithTTF("Out of moves!", kFontFile, 30);
    // Waits one window width to the right of its resting place, from where outOfMove slides it in.
    if (koAddAt(this, outOfMovesLabel, top + eng::Vec2(win.width, 0))) outOfMovesLabel->setColor(kGreyText);

    grid = KoGrid::createWithColumnAndRowNum(4, 4);
    if (!grid) {
        ENG_WARN(kTag, "the board could not be made; no game screen");
        return;
    }
    koAddAt(this, grid, helper->getScreenCoordPosition(0.5f, 0.5f, 0, 0));
    // Set before any game is started or loaded, so board events raised on the way reach this view,
    // whose panels are already built.
    grid->setDelegate(this);

    eng::SettingsStore* store = grid->getSettingsStore();
    // The default is true, so a store without a saved game counts as finished and a new game is
    // started instead of a load.
    const bool finished = store->getBoolForKey(KoSavedGame::kIsFinishedKey, true);
    const bool tutorialStored = store->getBoolForKey(KoSavedGame::kIsTutorialKey, false);
    const bool resumable = !finished && !tutorialStored;
    if (isTutorial) {
        // A tutorial always starts from an empty board, and leaves an unfinished normal game
        // in the store as it is.
        keepsStoredGame = resumable;
        grid->setIsAutoAddTile(false);
        addTutorialStep();
        grid->startGame();
        return;
    }
    if (replay) {
        // NOTE: a replay records nothing: its record may be the very file it shows.
        if (!replay->setUp(grid)) grid->startGame();
        // Lets update drive the replay with the time passed. If setUp failed, advance returns at
        // once and the newly started game is left to the player.
        scheduleUpdate();
        return;
    }
    if (resumable)
        grid->load();
    else
        grid->startGame();
    // Comes after the load or start, so the recorder is handed the board as the player first sees
    // it. Tutorials and replays have returned above and never get here.
    recorder.begin(*grid);
}

void KoGameView::update(float dt) {
    if (replay && grid) replay->advance(grid, dt);
}

// --- board events --------------------------------------------------------------------------

void KoGameView::nextTile(KoTile* tile) {
    if (!tile) return;
    if (nextColor) nextColor->setColor(tile->getColor());
    // The preview shows a colour and no number; the plus marks a next tile above 3, which only a
    // bonus entry of the deck gives.
    if (plusLabel) plusLabel->setVisible(tile->getValue() > 3);
}

void KoGameView::addScore() {
    // The box stays hidden until the first score arrives; the total is then read afresh from the
    // board on each call.
    if (scoreBox) scoreBox->setVisible(true);
    if (!scoreLabel || !grid) return;
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(grid->getTotalScore()));
    scoreLabel->setString(text);
}

void KoGameView::outOfMove() {
    recorder.end(*grid);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 top = topAnchor();
    playEffectSound("out-of-moves.mp3");
    // Half the window plus 110 points takes the buttons past the sides: 270 points from the centre
    // anchor in a window 320 wide. The label then takes the place at the top that they and the
    // next box leave.
    moveTo(homeButton, top + eng::Vec2(-(win.width * 0.5f + 110), 0), kSlideSeconds);
    moveTo(restartButton, top + eng::Vec2(win.width * 0.5f + 110, 0), kSlideSeconds);
    moveTo(nextBox, nextBoxHiddenPosition, kSlideSeconds);
    moveTo(outOfMovesLabel, top, kSlideSeconds);
}

void KoGameView::countResult() {
    // A tap can come while the label is still sliding in. It is put at its resting place first, so
    // it leaves from there.
    if (outOfMovesLabel) outOfMovesLabel->setPosition(topAnchor());
    sendOutOfMovesLabelAway();
    grid->countResult();
}

void KoGameView::rushResult() {
    // The label may still be on its way out from countResult; this starts a new half-second slide
    // from wherever it is now.
    sendOutOfMovesLabelAway();
    grid->rushResult();
}

void KoGameView::sendOutOfMovesLabelAway() {
    if (!outOfMovesLabel) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Without this, a slide still running would move the label at the same time as the new one.
    outOfMovesLabel->stopAllActions();
    moveTo(outOfMovesLabel, topAnchor() + eng::Vec2(win.width, 0), kSlideSeconds);
}

void KoGameView::countFinish() {
    playEffectSound("score-total-after-calculation.mp3");
    eng::SettingsStore* store = grid->getSettingsStore();
    const int n = store->getIntegerForKey(kPlayTimesKey, 0);
    store->setIntegerForKey(kPlayTimesKey, n + 1);
    // n is the number of games counted before this one. The test for six has to come first,
    // because n = 5 also meets n % 3 == 2. So n = 2 and n = 8 take the second branch, while n = 5
    // and n = 11 take the first.
    if (n % 6 == 5)
        zosShowAdsInterstitial(2, 0, false);
    else if (n % 3 == 2)
        zosShowAdsInterstitial(3, 0, false);
    // Stored without comparing it to the earlier value, so the key describes the game just
    // counted, not a best over all games.
    store->setIntegerForKey(kMaxTileKey, grid->getMaxValue());
    store->flush();
    moveTo(replayButton, replayShownPosition, kSlideSeconds);
    moveTo(rateButton, rateShownPosition, kSlideSeconds);
}

// --- stage, pause and sound ----------------------------------------------------------------

void KoGameView::onEnter() {
    LuView::onEnter();
    if (!isTutorial) {
        zosShowAdsBanner(0, 5);
        if (isWindow320x568()) zosShowAdsBanner(3, 2);
    }
    playBackgroundMusic(kMusicFile, false);
}

void KoGameView::onExit() {
    zosHideAdsBanner(0);
    // The same window test as in onEnter, so that the second banner shown there is hidden again.
    if (isWindow320x568()) zosHideAdsBanner(3);
    LuView::onExit();
}

void KoGameView::forcePause() {
    // A replay is not saved from here. A tutorial is saved unless it was opened over an unfinished
    // game, whose stored state the save would replace.
    if (grid && !replay) {
        if (keepsStoredGame)
            ENG_LOG(kTag, "tutorial board not saved: an unfinished game is kept in the store");
        else
            grid->save();
    }
    LuView::forcePause();
}

void KoGameView::playEffectSound(const std::string& file) {
    KoEffectSound::play(file);
}

// --- gestures ------------------------------------------------------------------------------

float KoGameView::distanceAlong(int direction) const {
    // The result is signed: positive along the direction, negative once the finger has gone back
    // past the start. From x = 100 to x = 70, Right gives -30 and Left gives 30.
    switch (direction) {
    case KoGrid::Right: return touchCurrent.x - touchStart.x;
    case KoGrid::Up: return touchCurrent.y - touchStart.y;
    case KoGrid::Left: return touchStart.x - touchCurrent.x;
    case KoGrid::Down: return touchStart.y - touchCurrent.y;
    default: return 0;
    }
}

bool KoGameView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchStart = convertTouchToNodeSpace(touch);
    touchCurrent = touchStart;
    isSliding = false;
    // Blocks the arrow keys until the touch ends or is cancelled, so two sources cannot slide the
    // board together.
    isTouching = true;
    return true;
}

void KoGameView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchCurrent = convertTouchToNodeSpace(touch);
    // The point is still tracked during a replay, but no slide begins, so the player cannot
    // disturb the recorded moves.
    if (isReplaying()) return;
    if (!isSliding && touchStart.distance(touchCurrent) > kRecogniseDistance) {
        const int direction =
            directionOfAngle(LuHelper::getInstance()->getAngleWithTarget(touchCurrent, touchStart));
        // A diagonal between sectors leaves the direction open, and the next movement tries again.
        // Once fixed, it holds for the rest of the slide.
        if (direction >= 0) {
            slideDirection = direction;
            isSliding = true;
            // Distances now count from here, so the tiles start at 0 instead of jumping by the
            // travel already made. A straight swipe recognised after 21 points therefore needs
            // more than 12 further points, over 33 in all, to commit.
            touchStart = touchCurrent;
            beginSlide(direction);
        }
    }
    if (isSliding) moveSlide(slideDirection, distanceAlong(slideDirection));
}

void KoGameView::onTouchEnded(eng::Touch*, eng::Event*) {
    isTouching = false;
    // On a finished board the end of a touch works as a tap: state 0 starts the count, state 1
    // hurries it, and other states ignore it.
    if (grid->isFinishGame()) {
        const int state = grid->getCountResultState();
        if (state == 0)
            countResult();
        else if (state == 1)
            rushResult();
        return;
    }
    if (!isSliding) return;
    // The slide ends with the finger that made it.
    isSliding = false;
    const auto direction = static_cast<KoGrid::EScreenSlideDirection>(slideDirection);
    // Exactly 12 points is not enough. Dragging back before lifting the finger abandons the move,
    // and the recorder then gets no beforeCommit or afterCommit for it.
    if (distanceAlong(slideDirection) > kCommitDistance)
        commitSlide(direction);
    else
        grid->slideScreenFail();
}

void KoGameView::onTouchCancelled(eng::Touch*, eng::Event*) { isTouching = false; }

// --- keys ----------------------------------------------------------------------------------

void KoGameView::onKeyPressed(eng::KeyCode code, eng::Event* event) {
    LuView::onKeyPressed(code, event);
    int direction = -1;
    switch (code) {
    case eng::KeyCode::Right: direction = KoGrid::Right; break;
    case eng::KeyCode::Up: direction = KoGrid::Up; break;
    case eng::KeyCode::Left: direction = KoGrid::Left; break;
    case eng::KeyCode::Down: direction = KoGrid::Down; break;
    default: return;
    }
    // A finger on the board owns the move; a finished game takes taps, not moves.
    if (isTouching || grid->isFinishGame() || isReplaying()) return;
    // A key press runs the whole move in one call. The commit distance is not tested here, so a
    // key press cannot be abandoned halfway.
    beginSlide(direction);
    moveSlide(direction, kKeySwipeDistance);
    commitSlide(direction);
}

void KoGameView::beginSlide(int direction) {
    // KoGameReplay plays begin, moving and complete under the numbers of a single move, so all
    // three board calls here go through the recorder, and a new gesture is opened before the
    // first.
    recorder.beginGesture();
    recorder.during([&] { grid->slideScreenBegin(static_cast<KoGrid::EScreenSlideDirection>(direction)); });
}

void KoGameView::moveSlide(int direction, float distance) {
    recorder.during(
        [&] { grid->slideScreenMoving(static_cast<KoGrid::EScreenSlideDirection>(direction), distance); });
}

void KoGameView::commitSlide(int direction) {
    // The order matters: the recorder is shown the board before the move is completed and again
    // afterwards, the second time with the direction.
    recorder.beforeCommit(*grid);
    recorder.during([&] { grid->slideScreenComplete(static_cast<KoGrid::EScreenSlideDirection>(direction)); });
    recorder.afterCommit(*grid, direction);
}

void KoGameView::onKeyReleased(eng::KeyCode code, eng::Event* event) {
    LuView::onKeyReleased(code, event);
    // Back leaves the screen on release, and a tutorial ignores it. Unlike onHome, this saves the
    // board instead of marking the game as finished.
    if (code != eng::KeyCode::Back || isTutorial) return;
    // NOTE: save before the home screen is built: it reads the stored flags, and with an
    // unfinished game it hands over to a game screen loaded from the store at once.
    if (grid && !keepsStoredGame) grid->save();
    LuScene::getInstance()->replaceView(KoHomeView::create());
}

// --- buttons -------------------------------------------------------------------------------

void KoGameView::onHome(eng::Ref*) {
    playEffectSound("button-all.mp3");
    grid->stopGame();
    // A tutorial built over an unfinished game leaves that game to be resumed.
    if (keepsStoredGame) {
        LuScene::getInstance()->replaceView(KoHomeView::create());
        return;
    }
    eng::SettingsStore* store = grid->getSettingsStore();
    // Going home by the button gives the game up: with the finished flag set, viewInit no longer
    // finds a game to resume. The flags must be written before the home screen is created, because
    // it reads them.
    store->setBoolForKey(KoSavedGame::kIsFinishedKey, true);
    store->setBoolForKey(KoSavedGame::kIsTutorialKey, false);
    store->flush();
    LuScene::getInstance()->replaceView(KoHomeView::create());
}

void KoGameView::onRestart(eng::Ref*) {
    playEffectSound("button-all.mp3");
    playEffectSound("button-start-tryagain-tutorial.mp3");
    grid->restartGame();
    // Begins a new record from the restarted board, so this has to follow restartGame.
    if (!isTutorial && !replay) recorder.begin(*grid);
}

void KoGameView::onReplay(eng::Ref*) {
    const eng::Vec2 top = topAnchor();
    playEffectSound("button-all.mp3");
    playEffectSound("button-start-tryagain-tutorial.mp3");
    // The tap can arrive while the slides from outOfMove or countFinish are still running; they
    // are stopped so that they do not pull against the moves below.
    for (eng::Node* node : {static_cast<eng::Node*>(homeButton), static_cast<eng::Node*>(restartButton), nextBox,
                            static_cast<eng::Node*>(replayButton), static_cast<eng::Node*>(rateButton)})
        if (node) node->stopAllActions();
    moveTo(homeButton, top + eng::Vec2(-110, 0), kSlideSeconds);
    moveTo(restartButton, top + eng::Vec2(110, 0), kSlideSeconds);
    moveTo(nextBox, nextBoxShownPosition, kSlideSeconds);
    moveTo(replayButton, replayHiddenPosition, kSlideSeconds);
    moveTo(rateButton, rateHiddenPosition, kSlideSeconds);
    // Cleared before the restart, so that nothing the board reports for the new game is wiped. The
    // box stays hidden until the next addScore.
    if (scoreLabel) scoreLabel->setString("");
    if (scoreBox) scoreBox->setVisible(false);
    grid->restartGame();
    if (!isTutorial && !replay) recorder.begin(*grid);
}

void KoGameView::onRate(eng::Ref*) {
    LuScene::getInstance()->rating();
}
