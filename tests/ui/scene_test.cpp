// LuScene and LuView: the view stack, the fade cover, the singleton's reference counting,
// and the views' touch and key listeners, on the headless engine.
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/LayerColor.h"
#include "tests/ui/UiFixture.h"
#include "ui/LuMusicControl.h"
#include "ui/LuScene.h"
#include "ui/LuSoundControl.h"
#include "ui/LuView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A view that records its forced pauses, keys and touches, and tells when it is destroyed.
class ProbeView : public LuView {
public:
    // Stores the flag's address before init, so the destructor can report from then on. The caller
    // owns the bool and must keep it alive as long as the view. The result is autoreleased: its
    // creation reference goes at the end of a frame, which the reference tests count on.
    static ProbeView* create(bool* destroyed = nullptr) {
        auto* view = new ProbeView();
        view->_destroyed = destroyed;
        if (!view->init()) return nullptr;
        view->autorelease();
        return view;
    }
    // Counts first, then runs the real pause, so tests can check both the number of calls and the
    // paused state.
    void forcePause() override {
        ++forcedPauses;
        LuView::forcePause();
    }
    // Records releases and not presses, so a full press and release of one key adds a single
    // entry.
    void onKeyReleased(eng::KeyCode code, eng::Event*) override { keys.push_back(code); }
    // Accepts every touch, so what a view below receives depends on the swallow setting and not on
    // a refusal here.
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++oneByOne;
        return true;
    }
    // Adds the number of touches in the batch, not the number of calls.
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) override {
        allAtOnce += int(touches.size());
    }
    int forcedPauses = 0;
    int oneByOne = 0;
    int allAtOnce = 0;
    std::vector<eng::KeyCode> keys;

protected:
    // Protected, so a test cannot delete a view directly and has to let the reference count end
    // its life.
    ~ProbeView() override {
        if (_destroyed) *_destroyed = true;
    }

private:
    bool* _destroyed = nullptr;
};

// Puts the one shared LuScene on the fixture's stage. That object outlives a test, so whatever a
// test changes on it, such as views, pauses or switches, has to be undone before the next one.
class SceneTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        lu = LuScene::getInstance();
        scene->addChild(lu);
    }
    // Empties the view stack while the stage still stands; views left behind would stay in the
    // shared scene. The loop ends because each popView takes one view off.
    void TearDown() override {
        while (!lu->getViewStack().empty()) lu->popView();
        UiFixture::TearDown();
    }
    // Compares addresses and does not look inside the node, so it can also be asked about a view
    // that has just been popped.
    bool isChild(eng::Node* node) const {
        const auto& c = lu->getChildren();
        return std::find(c.begin(), c.end(), node) != c.end();
    }
    // Tells one entry from two, which isChild cannot do.
    std::size_t count(eng::Node* node) const {
        const auto& c = lu->getChildren();
        return std::size_t(std::count(c.begin(), c.end(), node));
    }
    LuScene* lu = nullptr;
};

TEST_F(SceneTest, SingletonIgnoresReferenceCounting) {
    EXPECT_EQ(LuScene::getInstance(), lu);
    EXPECT_EQ(lu->retainCount(), 2147483647u);
    // retainCount answers with a fixed number, so the real count is read through
    // getReferenceCount. Without the override, the two releases below would lower it by two.
    const unsigned before = lu->getReferenceCount();
    lu->release();
    lu->release();
    EXPECT_EQ(lu->getReferenceCount(), before);
    EXPECT_EQ(lu->retainCount(), 2147483647u);
    EXPECT_EQ(LuScene::getInstance(), lu);
}

TEST_F(SceneTest, OwnsTheSoundAndMusicControlsAsChildUnits) {
    ASSERT_NE(lu->getSoundControl(), nullptr);
    ASSERT_NE(lu->getMusicControl(), nullptr);
    // Checked before indexing. The order matters as well: sound is the first unit and music the
    // second.
    ASSERT_GE(lu->getUnits().size(), 2u);
    EXPECT_EQ(lu->getUnits()[0], static_cast<LuInterfaceUnit*>(lu->getSoundControl()));
    EXPECT_EQ(lu->getUnits()[1], static_cast<LuInterfaceUnit*>(lu->getMusicControl()));
}

TEST_F(SceneTest, PushPopKeepsTheTopViewDrawnAbove) {
    ProbeView* a = ProbeView::create();
    ProbeView* b = ProbeView::create();
    lu->pushView(a);
    lu->pushView(b);
    ASSERT_EQ(lu->getViewStack(), (std::vector<LuView*>{a, b}));
    EXPECT_EQ(lu->getTopView(), b);
    EXPECT_TRUE(a->isRunning() && b->isRunning());
    // Brings the child list into drawing order. Later entries are drawn over earlier ones, so
    // comparing positions shows which view is on top.
    lu->sortAllChildren();
    const auto& c = lu->getChildren();
    EXPECT_LT(std::find(c.begin(), c.end(), a), std::find(c.begin(), c.end(), b)) << "b is drawn above a";

    lu->popView();
    EXPECT_EQ(lu->getViewStack(), (std::vector<LuView*>{a}));
    EXPECT_FALSE(isChild(b));
    lu->popView();
    EXPECT_TRUE(lu->getViewStack().empty());
    EXPECT_FALSE(isChild(a));
    lu->popView(); // empty: nothing
    EXPECT_TRUE(lu->getViewStack().empty());
}

TEST_F(SceneTest, PushingTwiceOrNullChangesNothing) {
    ProbeView* a = ProbeView::create();
    lu->pushView(a);
    // Taken after the first push, so any extra reference from the repeated or the null push would
    // show against it.
    const unsigned refs = a->getReferenceCount();
    lu->pushView(a);
    lu->pushView(nullptr);
    EXPECT_EQ(lu->getViewStack().size(), 1u);
    EXPECT_EQ(count(a), 1u);
    EXPECT_EQ(a->getReferenceCount(), refs);
}

TEST_F(SceneTest, PushTakesTwoReferencesAndPopDropsBothAndThePoppedViewPausesOnce) {
    bool destroyed = false;
    ProbeView* v = ProbeView::create(&destroyed);
    const unsigned created = v->getReferenceCount();
    lu->pushView(v);
    // One reference is for the stack and one for the node tree. The count goes from 1 at creation
    // to 3 here, to 2 after the step below, and to 0 in popView.
    EXPECT_EQ(v->getReferenceCount(), created + 2);
    step(); // the creation reference goes at the end of the frame
    EXPECT_FALSE(destroyed);
    lu->popView();
    EXPECT_TRUE(destroyed) << "the stack and the tree held the only references";
}

TEST_F(SceneTest, PoppedViewRunsItsForcedPauseOnLeaving) {
    ProbeView* v = ProbeView::create();
    // The test's own reference keeps the view readable after popView has dropped the scene's two.
    // The release at the end balances it.
    v->retain();
    lu->pushView(v);
    // Entering the stage must not force a pause; the single one has to come from leaving it.
    EXPECT_EQ(v->forcedPauses, 0);
    lu->popView();
    EXPECT_EQ(v->forcedPauses, 1);
    EXPECT_TRUE(v->isPaused());
    v->release();
}

TEST_F(SceneTest, ReplaceSwapsOnlyTheTopView) {
    ProbeView* a = ProbeView::create();
    ProbeView* b = ProbeView::create();
    ProbeView* c = ProbeView::create();
    lu->replaceView(a); // on an empty stack: just a push
    EXPECT_EQ(lu->getViewStack(), (std::vector<LuView*>{a}));
    lu->pushView(b);
    // Takes b's place at the top and leaves a below it untouched.
    lu->replaceView(c);
    EXPECT_EQ(lu->getViewStack(), (std::vector<LuView*>{a, c}));
    lu->replaceView(nullptr); // keeps the current view
    EXPECT_EQ(lu->getViewStack(), (std::vector<LuView*>{a, c}));
}

TEST_F(SceneTest, FadeReplaceCoversInBlackAndTheCoverLeavesAfterHalfASecond) {
    ProbeView* a = ProbeView::create();
    ProbeView* b = ProbeView::create();
    lu->pushView(a);
    // A copy, not a reference, because the live list changes during the replacement.
    const std::vector<eng::Node*> before = lu->getChildren();
    lu->replaceViewWithFadeInOut(b);
    // Builds the list wanted right after the call: the old children without a, then b at the end.
    // The swap is therefore immediate, and the fade merely hides it.
    std::vector<eng::Node*> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), a));
    expected.push_back(b);
    // The one extra child is the cover. Fatal, because the comparison below walks expected.size()
    // entries of the real list and then takes its last one.
    ASSERT_EQ(lu->getChildren().size(), expected.size() + 1);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lu->getChildren().begin()));
    auto* cover = dynamic_cast<eng::LayerColor*>(lu->getChildren().back());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(cover->getOpacity(), 255);
    EXPECT_EQ(cover->getContentSize(), eng::Director::getInstance()->getWinSize());

    // Well inside the fade, so the opacity must lie strictly between its start and its end.
    for (int i = 0; i < 15; ++i) step(0.02f); // 0.3 s
    EXPECT_TRUE(isChild(cover));
    EXPECT_LT(cover->getOpacity(), 255);
    EXPECT_GT(cover->getOpacity(), 0);
    // Together 26 steps of 0.02 s, just past the half second. The cover may be gone by now, so the
    // check counts children and does not use the pointer.
    for (int i = 0; i < 11; ++i) step(0.02f); // 0.52 s
    EXPECT_EQ(lu->getChildren().size(), expected.size());
    EXPECT_EQ(lu->getTopView(), b);
}

TEST_F(SceneTest, FadeReplaceWithNullKeepsTheViewAndStillFades) {
    ProbeView* a = ProbeView::create();
    lu->pushView(a);
    const std::size_t children = lu->getChildrenCount();
    lu->replaceViewWithFadeInOut(nullptr);
    EXPECT_EQ(lu->getTopView(), a);
    ASSERT_EQ(lu->getChildrenCount(), children + 1);
    EXPECT_NE(dynamic_cast<eng::LayerColor*>(lu->getChildren().back()), nullptr);
    // The default step length comes from the fixture; 31 of them have to carry the clock beyond
    // the fade's half second. A shorter default would need more steps here.
    for (int i = 0; i < 31; ++i) step();
    EXPECT_EQ(lu->getChildrenCount(), children);
}

TEST_F(SceneTest, BackgroundPauseReachesControlsAndViewsOnceAndResumeUndoesIt) {
    ProbeView* v = ProbeView::create();
    lu->pushView(v);
    // One call on the scene must reach the view and both controls. A count of 1 shows that the
    // view is not paused again by a second route.
    lu->pause();
    EXPECT_EQ(v->forcedPauses, 1);
    EXPECT_FALSE(lu->isSoundOn());
    EXPECT_FALSE(lu->isMusicOn());
    // Besides being under test, this undoes the pause on the shared scene, which later tests use
    // too.
    lu->resume();
    EXPECT_FALSE(v->isPaused());
    EXPECT_TRUE(lu->isSoundOn());
    EXPECT_TRUE(lu->isMusicOn());
}

TEST_F(SceneTest, ViewForwardsToTheScene) {
    ProbeView* v = ProbeView::create();
    lu->pushView(v);
    // Compared with the scene's answer and not with a fixed value, since the view should hold no
    // switch of its own.
    EXPECT_EQ(v->isMusicOn(), lu->isMusicOn());
    v->turnOffMusic();
    EXPECT_FALSE(lu->isMusicOn());
    EXPECT_FALSE(v->isMusicOn());
    v->turnOffSound();
    EXPECT_FALSE(lu->isSoundOn());
    // Turns both switches on through the view, which also leaves the shared scene as it was found.
    v->turnOnMusic();
    v->turnOnSound();
    EXPECT_TRUE(v->isMusicOn());
    EXPECT_TRUE(v->isSoundOn());
}

using ViewTest = SceneTest;

TEST_F(ViewTest, FreshViewHasKeysButNoTouches) {
    ProbeView* v = ProbeView::create();
    lu->pushView(v);
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_TRUE(v->isKeyboardEnabled());
    EXPECT_TRUE(v->isSwallowsTouches());
    EXPECT_EQ(v->getTouchMode(), 1);
    EXPECT_EQ(v->getTouchListener(), nullptr);
    // Touches are off, so the tap must reach neither the single-touch nor the batch handler.
    tap({10, 10});
    EXPECT_EQ(v->oneByOne + v->allAtOnce, 0);
    // The flag is true for a press and false for a release. The view stores releases, so the pair
    // leaves one Back.
    dispatcher()->dispatchKey(eng::KeyCode::Back, true);
    dispatcher()->dispatchKey(eng::KeyCode::Back, false);
    EXPECT_EQ(v->keys, (std::vector<eng::KeyCode>{eng::KeyCode::Back}));
}

TEST_F(ViewTest, KeysStopWhenDisabledAndComeBackWithANewListener) {
    ProbeView* v = ProbeView::create();
    lu->pushView(v);
    // Disabling drops the listener altogether, so a pointer obtained earlier must not be used
    // again.
    v->setKeyboardEnabled(false);
    EXPECT_EQ(v->getKeyboardListener(), nullptr);
    dispatcher()->dispatchKey(eng::KeyCode::Back, false);
    EXPECT_TRUE(v->keys.empty());
    v->setKeyboardEnabled(true);
    ASSERT_NE(v->getKeyboardListener(), nullptr);
    // The view is already on stage, so the new listener must be active at once, without the view
    // entering again.
    EXPECT_TRUE(v->getKeyboardListener()->isRegistered());
    dispatcher()->dispatchKey(eng::KeyCode::Back, false);
    EXPECT_EQ(v->keys.size(), 1u);
}

TEST_F(ViewTest, TouchListenerIsRegisteredOnceAndRebuiltForANewSetting) {
    ProbeView* v = ProbeView::create();
    lu->pushView(v);
    // Other listeners exist already, the view's own keyboard one among them, so counts are taken
    // relative to this base.
    const std::size_t base = dispatcher()->getListenerCount();
    v->setTouchEnabled(true);
    // The repeated call must not add a second listener, or one tap would be counted twice.
    v->setTouchEnabled(true);
    EXPECT_EQ(dispatcher()->getListenerCount(), base + 1);
    auto* oneByOne = dynamic_cast<eng::EventListenerTouchOneByOne*>(v->getTouchListener());
    ASSERT_NE(oneByOne, nullptr);
    EXPECT_TRUE(oneByOne->isSwallowTouches());
    tap({10, 10});
    EXPECT_EQ(v->oneByOne, 1);

    // Swaps the kind of listener while touches stay enabled. The total stays at base + 1, so the
    // old one has to be removed as the new one is added.
    v->setTouchMode(0);
    EXPECT_EQ(dispatcher()->getListenerCount(), base + 1);
    ASSERT_NE(dynamic_cast<eng::EventListenerTouchAllAtOnce*>(v->getTouchListener()), nullptr);
    // This tap goes to the batch handler alone: oneByOne stays at 1 and allAtOnce rises to 1.
    tap({10, 10});
    EXPECT_EQ(v->oneByOne, 1);
    EXPECT_EQ(v->allAtOnce, 1);

    v->setTouchMode(1);
    v->setSwallowsTouches(false);
    // Fetched again because the changed settings rebuild the listener; the pointer from before is
    // stale.
    oneByOne = dynamic_cast<eng::EventListenerTouchOneByOne*>(v->getTouchListener());
    ASSERT_NE(oneByOne, nullptr);
    EXPECT_FALSE(oneByOne->isSwallowTouches());

    v->setTouchEnabled(false);
    EXPECT_EQ(v->getTouchListener(), nullptr);
    EXPECT_EQ(dispatcher()->getListenerCount(), base);
    v->setSwallowsTouches(true); // disabled: only stored
    EXPECT_EQ(dispatcher()->getListenerCount(), base);
    EXPECT_TRUE(v->isSwallowsTouches());
}

TEST_F(ViewTest, SwallowingTopViewHidesTouchesFromTheViewBelow) {
    ProbeView* below = ProbeView::create();
    ProbeView* top = ProbeView::create();
    lu->pushView(below);
    lu->pushView(top);
    below->setTouchEnabled(true);
    top->setTouchEnabled(true);
    // While top swallows, the counts are 1 and 0. Once it stops, the same tap reaches both views
    // and gives 2 and 1.
    tap({10, 10});
    EXPECT_EQ(top->oneByOne, 1);
    EXPECT_EQ(below->oneByOne, 0);
    top->setSwallowsTouches(false);
    tap({10, 10});
    EXPECT_EQ(top->oneByOne, 2);
    EXPECT_EQ(below->oneByOne, 1);
}

TEST_F(ViewTest, PausedViewGetsNoTouchesOrKeys) {
    ProbeView* v = ProbeView::create();
    lu->pushView(v);
    v->setTouchEnabled(true);
    // Touches remain enabled here, so the silence comes from the pause alone. After resume the
    // view answers again without being set up anew.
    v->pause();
    tap({10, 10});
    dispatcher()->dispatchKey(eng::KeyCode::Back, false);
    EXPECT_EQ(v->oneByOne, 0);
    EXPECT_TRUE(v->keys.empty());
    v->resume();
    tap({10, 10});
    EXPECT_EQ(v->oneByOne, 1);
}

// Every phase reaches the handler of its own name, one touch at a time or all at once.
class PhaseView : public LuView {
public:
    static PhaseView* create() {
        auto* view = new PhaseView();
        view->init();
        view->autorelease();
        return view;
    }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        log += "b";
        return true;
    }
    void onTouchMoved(eng::Touch*, eng::Event*) override { log += "m"; }
    void onTouchEnded(eng::Touch*, eng::Event*) override { log += "e"; }
    void onTouchCancelled(eng::Touch*, eng::Event*) override { log += "c"; }
    void onTouchesBegan(const std::vector<eng::Touch*>&, eng::Event*) override { log += "B"; }
    void onTouchesMoved(const std::vector<eng::Touch*>&, eng::Event*) override { log += "M"; }
    void onTouchesEnded(const std::vector<eng::Touch*>&, eng::Event*) override { log += "E"; }
    void onTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) override { log += "C"; }
    void onKeyPressed(eng::KeyCode, eng::Event*) override { log += "p"; }
    void onKeyReleased(eng::KeyCode, eng::Event*) override { log += "r"; }
    // One letter for each call, in order: small for the single-touch handlers, capital for the
    // batch ones, p and r for keys.
    std::string log;
};

TEST_F(ViewTest, EachPhaseReachesItsOwnHandlerInBothModes) {
    struct Case {
        int mode;
        const char* expected; // down, move, up, then down, cancel; then a key pressed and released
    };
    // Read "bmebcpr" as b, m, e for the first touch, b, c for the cancelled one, then p, r for the
    // key. Mode 0 must give the same sequence through the batch handlers.
    const Case cases[] = {{1, "bmebcpr"}, {0, "BMEBCpr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PhaseView* v = PhaseView::create();
        lu->pushView(v);
        // Set before touches are enabled, so the listener is built in the wanted mode from the
        // start.
        v->setTouchMode(c.mode);
        v->setTouchEnabled(true);
        down({10, 10});
        move({20, 10});
        up({20, 10});
        down({10, 10});
        cancel({10, 10});
        dispatcher()->dispatchKey(eng::KeyCode::Back, true);
        dispatcher()->dispatchKey(eng::KeyCode::Back, false);
        EXPECT_EQ(v->log, c.expected);
        // Takes the view off before the next case, so that it does not listen beside the new one.
        lu->popView();
    }
}

} // namespace
