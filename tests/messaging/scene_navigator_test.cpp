// The scene navigator: the first switch as the framework's start, replace, push and overlay
// with their transitions, going back by the type rules, phased loading behind a loading
// scene (with an asynchronous step), and the button codes of the default processing.
// NOTE: the history is process-wide and the first switch happens once, so every test needs
// a process of its own (ctest runs each test alone).
#include "core/ZoGameSettingT.h"
#include "core/ZoGlobalFun.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "messaging/ZoPhaseLoad.h"
#include "messaging/ZoSceneNavigator.h"
#include "tests/engine/TestFiles.h"
#include "tests/messaging/service_test_support.h"
#include "tests/support/EngineFixture.h"
#include "widgets/ZwTrackLayer.h"

#include <cstdint>
#include <map>
#include <memory>

namespace {

using svctest::Calls;

// Steps of a screen's loader; `holdAsync` makes the second one asynchronous.
class LoadSteps : public eng::Ref {
public:
    int sync(ZoPhaseLoad*) {
        ++ran;
        return 0;
    }
    // Counts as run when it starts, not when its work ends. The loader is remembered without a
    // reference, so the test may use it only while the load is still held.
    int async(ZoPhaseLoad* loader) {
        ++ran;
        waiting = loader;
        return 1;
    }
    int ran = 0;
    ZoPhaseLoad* waiting = nullptr;
};

// The tests fill this by position: {true, false, true} means phases, both of them synchronous,
// behind a loading scene.
struct ScreenOptions {
    bool phases = false;
    bool asyncPhase = false;
    bool loadingScene = false;
};

class SceneNavigator : public svctest::ServiceTest {
protected:
    void SetUp() override {
        // Skips before steps is set. Google Test calls TearDown after a skipped SetUp as well,
        // which is why TearDown returns early when steps is null.
        if (ZoSceneNavigator::getHistory()) GTEST_SKIP() << "needs a fresh process (run through ctest)";
        ServiceTest::SetUp();
        // Set before any switch, because the first one loads the game settings and files should
        // stay in the scratch directory.
        eng::FileUtils::getInstance()->setWritablePath(nbtest::scratchDir());
        steps = new LoadSteps();
        listen(&seen, 100);
    }
    void TearDown() override {
        if (!steps) return;
        ServiceTest::TearDown();
        steps->release();
        eng::FileUtils::getInstance()->setWritablePath("");
    }

    // Notes which ids arrive, and whether they came during a switchScene call.
    struct Seen : ZoMessageDispatchListener {
        int onZoMessageProcess(SZoMessageInfo& info) override {
            if (info.messageId == 17) ids.push_back(17);
            return 0;
        }
        std::vector<int> ids;
    } seen;

    // A request whose scene is named "<name>#<n>" (n counts the scenes made for that name)
    // and holds a track layer named `name`.
    SZoSwitchSceneInfo screen(int type, const std::string& name, ScreenOptions options = {}) {
        SZoSwitchSceneInfo request;
        request.type = type;
        // Name and options are captured by value because the navigator may call this long after
        // the request was built: when the phases are done, or when going back has to make a
        // replaced scene again.
        request.createScene = [this, name, options](std::pair<eng::Scene*, ZwTrackLayerInterface*>& out) {
            eng::Scene* scene = eng::Scene::create();
            // The number tells a kept scene from a remade one: "home#1" after going back means the
            // old scene was uncovered, "home#2" that the creator ran a second time.
            scene->setName(name + "#" + std::to_string(++made[name]));
            ZwTrackLayer* layer = makeLayer(name, options);
            scene->addChild(layer);
            out = {scene, layer};
        };
        // Used for overlays, which get a layer but no scene of their own.
        request.createLayer = [this, name, options]() -> ZwTrackLayerInterface* { return makeLayer(name, options); };
        return request;
    }
    ZwTrackLayer* makeLayer(const std::string& name, const ScreenOptions& options) {
        ZwTrackLayer* layer = ZwTrackLayer::create();
        layer->setName(name);
        // Overwrites the entry when a screen is made again, so layer("home") then means the new
        // layer. The map holds no reference; a test that looks at a layer after it may have been
        // released has to retain it first.
        layers[name] = layer;
        if (options.phases) {
            // The first step is synchronous in either case, so with an asynchronous second one the
            // loader is held on its last phase.
            std::vector<SZoPhaseLoadInfo> phases{{steps, &LoadSteps::sync, 0.5f}};
            phases.emplace_back(steps, options.asyncPhase ? &LoadSteps::async : &LoadSteps::sync, 1.0f);
            ZoPhaseLoad* loader = ZoPhaseLoad::create();
            loader->setLoadInfo(phases, 0);
            layer->setPhaseLoad(loader);
        }
        if (options.loadingScene) {
            eng::Scene* loading = eng::Scene::create();
            loading->setName("loading " + name);
            layer->setLoadingScene(loading);
        }
        return layer;
    }
    // Stands in for a transition by putting the scene into a wrapper whose name shows both, such
    // as "in game#1". The durations vector is written at call time, which for transitionBack is
    // during back(), so it must live until then.
    static SZoSwitchSceneInfo::Transition wrapping(const std::string& tag, std::vector<float>* durations) {
        return [tag, durations](float duration, eng::Scene* scene) {
            durations->push_back(duration);
            eng::Scene* wrapper = eng::Scene::create();
            wrapper->setName(tag + " " + scene->getName());
            wrapper->addChild(scene);
            return wrapper;
        };
    }
    static std::string running() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        return s ? s->getName() : "none";
    }
    static size_t sceneCount() { return eng::Director::getInstance()->getSceneCount(); }
    static size_t history() { return ZoSceneNavigator::getHistorySize(); }
    // Newest entry first: an overlay opened over a replaced scene reads {2, 0}. The types are 0
    // for replace, 1 for push and 2 for overlay.
    static std::vector<int> historyTypes() {
        std::vector<int> out;
        for (const auto& e : *ZoSceneNavigator::getHistory()) out.push_back(e.type);
        return out;
    }
    // The address passed is that of a parameter that ends with this call. A request held back by a
    // running load therefore has to live on in what switchScene took from it during the call.
    void go(SZoSwitchSceneInfo request) { ZoSceneNavigator::switchScene(&request); }
    // Runs frames until the loaders are done (or a step waits).
    static void settle() { frame(30); }
    // The current track layer, as the navigator and the framework see it.
    ZwTrackLayerInterface* current() {
        // Each look at the current layer also checks that the navigator and the framework agree on
        // it.
        EXPECT_EQ(ZoSceneNavigator::getCurrentScene(), ZoGlobalFun::getCurrentTrackLayer());
        return ZoSceneNavigator::getCurrentScene();
    }
    ZwTrackLayerInterface* layer(const std::string& name) { return layers.at(name); }
    // On screen is the scene of the newest entry that has one, with one engine scene per
    // pushed entry beneath it; the history's overlays are shown, and the current layer is
    // the newest entry's.
    void expectScreenOfTheHistory() {
        const auto& entries = *ZoSceneNavigator::getHistory();
        eng::Scene* named = nullptr;
        size_t pushed = 0;
        for (const auto& e : entries) {
            // The walk runs from newest to oldest, so the first scene found is the one that should
            // be on screen; overlay entries have none and are passed over. For the types {1, 2, 0}
            // that is the pushed scene, and one push makes two engine scenes.
            if (!named) named = e.scene;
            pushed += e.type == SZoSwitchSceneInfo::kPush;
            if (e.type == SZoSwitchSceneInfo::kOverlay) {
                EXPECT_NE(node(e.currentTrackLayer)->getParent(), nullptr) << "an overlay of the history is shown";
            }
        }
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(running(), named->getName());
        EXPECT_EQ(sceneCount(), 1 + pushed);
        EXPECT_EQ(current(), entries.front().currentTrackLayer);
    }
    // Casts across from the layer interface to the node base of the same object; the result is
    // null if the layer is not a node.
    static eng::Node* node(ZwTrackLayerInterface* l) { return dynamic_cast<eng::Node*>(l); }

    LoadSteps* steps = nullptr;
    std::map<std::string, int> made;
    std::map<std::string, ZwTrackLayer*> layers; // the latest layer made for each name
};

TEST_F(SceneNavigator, FirstSwitchStartsTheFramework) {
    EXPECT_EQ(ZoSceneNavigator::getCurrentScene(), nullptr);
    EXPECT_FALSE(ZoGameSetting::shareSetting()->isLoaded());
    go(screen(SZoSwitchSceneInfo::kPush, "home")); // the first switch is a start whatever its type
    EXPECT_EQ(seen.ids, std::vector<int>{17}) << "sent during the call";
    EXPECT_TRUE(ZoGameSetting::shareSetting()->isLoaded());
    EXPECT_EQ(running(), "home#1");
    EXPECT_EQ(sceneCount(), 1u);
    // Asked for as a push but recorded as type 0, since there is no scene beneath it to pop back
    // to.
    EXPECT_EQ(historyTypes(), std::vector<int>{0});
    EXPECT_EQ(current(), layer("home"));

    go(screen(SZoSwitchSceneInfo::kReplace, "game"));
    EXPECT_EQ(seen.ids, std::vector<int>{17}) << "only the first switch starts the framework";
}

TEST_F(SceneNavigator, BackIgnoresCountsTheHistoryCannotSatisfy) {
    go(screen(0, "home"));
    // The base entry always has to stay, so a count must be at least 1 and smaller than the
    // history size. With one entry even back(1) is refused.
    for (int count : {1, 0, -1})
        ZoSceneNavigator::back(count);
    EXPECT_EQ(history(), 1u);
    EXPECT_EQ(running(), "home#1");
    go(screen(1, "game"));
    // Two entries allow only back(1). A count that is too large is refused as a whole and not cut
    // down to what is possible.
    ZoSceneNavigator::back(2);
    EXPECT_EQ(history(), 2u);
    EXPECT_EQ(running(), "game#1");
}

TEST_F(SceneNavigator, PushWithTransitionAndBackPops) {
    std::vector<float> durations;
    go(screen(0, "home"));
    SZoSwitchSceneInfo push = screen(1, "game");
    push.transitionIn = wrapping("in", &durations);
    go(push);
    EXPECT_EQ(running(), "in game#1") << "the transition-wrapped scene is pushed";
    EXPECT_EQ(sceneCount(), 2u);
    EXPECT_EQ(durations, std::vector<float>{0.3f});
    EXPECT_EQ(current(), layer("game"));

    ZoSceneNavigator::back(1);
    EXPECT_EQ(running(), "home#1");
    EXPECT_EQ(sceneCount(), 1u);
    EXPECT_EQ(current(), layer("home"));
}

TEST_F(SceneNavigator, BackFromAReplacedSceneMakesThePreviousOneAgain) {
    std::vector<float> durations;
    go(screen(0, "home"));
    // Kept only to compare addresses later: the home screen that comes back must have a new layer.
    ZwTrackLayerInterface* firstHome = layer("home");
    SZoSwitchSceneInfo replace = screen(0, "game");
    replace.transitionBack = wrapping("back", &durations);
    go(replace);
    EXPECT_EQ(running(), "game#1");
    EXPECT_EQ(sceneCount(), 1u);

    ZoSceneNavigator::back(1);
    EXPECT_EQ(running(), "back home#2") << "made again, wrapped in the removed request's transitionBack";
    EXPECT_EQ(durations, std::vector<float>{0.3f});
    EXPECT_EQ(sceneCount(), 1u);
    EXPECT_NE(current(), firstHome);
    EXPECT_EQ(current(), layer("home"));
    // The entry itself must be updated to the remade layer, or later steps back would work on the
    // old one.
    EXPECT_EQ(ZoSceneNavigator::getHistory()->front().trackLayer, layer("home"));
}

TEST_F(SceneNavigator, OverlayOpensOverTheCurrentLayerAndClosesOnBack) {
    go(screen(0, "home"));
    go(screen(2, "menu"));
    eng::Node* menu = node(layer("menu"));
    EXPECT_EQ(menu->getParent(), node(layer("home")));
    EXPECT_EQ(current(), layer("menu"));
    go(screen(2, "confirm"));
    EXPECT_EQ(node(layer("confirm"))->getParent(), menu) << "an overlay over an overlay";
    EXPECT_EQ(historyTypes(), (std::vector<int>{2, 2, 0}));

    // Closes only the newest overlay: confirm leaves menu, which stays open over the same home#1.
    ZoSceneNavigator::back(1);
    EXPECT_EQ(current(), layer("menu"));
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    EXPECT_EQ(running(), "home#1");
    EXPECT_EQ(sceneCount(), 1u);
}

TEST_F(SceneNavigator, BackTwoOverAPushAndAnOverlayLeavesNoPushedSceneBehind) {
    // A pushed scene over an overlay over a replaced scene.
    go(screen(0, "home"));
    go(screen(2, "menu"));
    go(screen(1, "game"));
    eng::Node* menu = node(layer("menu"));
    // Keeps the node alive after the overlay closes, so that its parent can still be read.
    menu->retain();
    ASSERT_EQ(historyTypes(), (std::vector<int>{1, 2, 0}));

    // The two removed entries need different work: the push has to be popped from the engine's
    // scenes, and the overlay has to be taken off the home layer.
    ZoSceneNavigator::back(2);
    EXPECT_EQ(history(), 1u);
    EXPECT_EQ(menu->getParent(), nullptr) << "the overlay closed";
    EXPECT_EQ(current(), layer("home"));
    EXPECT_EQ(running(), "home#1") << "the pushed scene went too: the screen is the one the history names";
    EXPECT_EQ(sceneCount(), 1u);
    menu->release();
}

TEST_F(SceneNavigator, AfterAnyBackTheScreenIsTheOneTheHistoryNamesAndEveryScreenCanBeLeft) {
    struct Case {
        std::vector<int> types; // requests made over the base screen, oldest first
        int count;
    };
    // For {{1, 0, 2}, 2} the history over the base reads overlay, replace, push from the newest.
    // Going back two removes the overlay and the replacing scene, so the pushed screen that was
    // replaced has to be made again, still above the base.
    const Case cases[] = {
        {{2, 1}, 2},    {{2, 0}, 2},    {{1, 2, 1}, 3}, {{1, 0, 2}, 2}, {{1, 0, 2}, 3}, {{2, 1, 2}, 3},
        {{1, 1}, 2},    {{0, 1, 2}, 3}, {{1, 2, 0}, 2}, {{1, 2, 0}, 3}, {{2, 2, 1}, 2}, {{1, 0, 1, 0}, 3},
    };
    go(screen(0, "base"));
    // Hides the fixture's map of the same name in this test; screen() still counts in the map. It
    // gives each screen its own name, so all of them carry "#1" until going back makes one again.
    int made = 0;
    for (const Case& c : cases) {
        std::string trace;
        for (int type : c.types) {
            go(screen(type, "s" + std::to_string(++made)));
            trace += std::to_string(type);
        }
        SCOPED_TRACE("requests " + trace + ", back(" + std::to_string(c.count) + ")");
        // The overlays that go back removes must close.
        std::vector<eng::Node*> closing;
        // The first count entries are the ones back will remove, so their overlays are collected
        // before the call. Each case has a count no larger than its number of requests, which
        // keeps the iterator inside the history.
        auto it = ZoSceneNavigator::getHistory()->begin();
        for (int i = 0; i < c.count; ++i, ++it)
            if (it->type == SZoSwitchSceneInfo::kOverlay) {
                closing.push_back(node(it->currentTrackLayer));
                // Held so that the parent can be checked after the entry has let go of the layer;
                // released in the loop below.
                closing.back()->retain();
            }
        ZoSceneNavigator::back(c.count);
        // The requests plus the base entry, less the count: {1, 2, 1} with back(3) leaves 3 + 1 -
        // 3 = 1.
        ASSERT_EQ(history(), c.types.size() + 1 - static_cast<size_t>(c.count));
        for (eng::Node* overlay : closing) {
            EXPECT_EQ(overlay->getParent(), nullptr);
            overlay->release();
        }
        expectScreenOfTheHistory();
        // Leaves the remaining screens one by one and so brings the history back to the base entry
        // from which the next case starts. The assertion inside ends the test when a step back is
        // refused; otherwise this loop would never finish.
        while (history() > 1) {
            const size_t before = history();
            ZoSceneNavigator::back(1);
            ASSERT_EQ(history(), before - 1) << "the screen could not be left";
            expectScreenOfTheHistory();
        }
        frame(2);
    }
}

TEST_F(SceneNavigator, BackOverAReplaceDropsTheOverlaysItCovered) {
    go(screen(0, "home"));
    go(screen(2, "menu"));
    go(screen(0, "game"));
    // Removes two entries with a count of 1: game itself, and menu, whose parent belonged to the
    // replaced home#1. The remade home has no menu to show.
    ZoSceneNavigator::back(1);
    EXPECT_EQ(history(), 1u) << "the overlay went with the scene it was on";
    EXPECT_EQ(running(), "home#2");
    EXPECT_EQ(current(), layer("home"));
    ZoSceneNavigator::back(1);
    EXPECT_EQ(running(), "home#2");
}

TEST_F(SceneNavigator, BackTwoOverAReplacedSceneClosesAnOverlayThatIsGone) {
    // The overlay's scene was replaced; its entry still holds the layer, so closing it is safe.
    go(screen(0, "home"));
    go(screen(2, "menu"));
    go(screen(0, "game"));
    frame(2); // the replaced scene and its layers are released
    // Here the overlay is one of the entries counted, although the scene it was on has already
    // been replaced. Closing it must do no harm, and home still has to be made again.
    ZoSceneNavigator::back(2);
    EXPECT_EQ(history(), 1u);
    EXPECT_EQ(running(), "home#2") << "the replaced screen the history names is made again";
    EXPECT_EQ(current(), layer("home"));
}

TEST_F(SceneNavigator, PhasedLoadingWithAnAsynchronousStepBehindTheLoadingScene) {
    go(screen(0, "home"));
    // The options turn on phases, an asynchronous second step and a loading scene.
    go(screen(0, "game", {true, true, true}));
    EXPECT_EQ(running(), "loading game");
    EXPECT_EQ(history(), 1u) << "the entry waits for the phases";
    settle();
    // Both steps have started; the second has not finished and holds the loader.
    EXPECT_EQ(steps->ran, 2);
    ASSERT_NE(steps->waiting, nullptr);
    EXPECT_EQ(running(), "loading game") << "the asynchronous step holds the switch";
    EXPECT_EQ(current(), layer("home"));

    steps->waiting->setAsyncDone();
    settle();
    EXPECT_EQ(running(), "game#1");
    EXPECT_EQ(sceneCount(), 1u);
    EXPECT_EQ(history(), 2u);
    EXPECT_EQ(current(), layer("game"));
}

TEST_F(SceneNavigator, FirstSwitchWithPhasesRunsTheLoadingSceneFirst) {
    go(screen(0, "home", {true, false, true}));
    EXPECT_EQ(running(), "loading home");
    // No entry exists until the phases are done, so there is no current layer although a scene is
    // already running.
    EXPECT_EQ(ZoSceneNavigator::getCurrentScene(), nullptr);
    settle();
    EXPECT_EQ(steps->ran, 2);
    EXPECT_EQ(running(), "home#1");
    EXPECT_EQ(sceneCount(), 1u);
    EXPECT_EQ(current(), layer("home"));
}

TEST_F(SceneNavigator, PushedScreensLoadingSceneIsNotLeftBehind) {
    go(screen(0, "home"));
    go(screen(1, "game", {true, false, true}));
    EXPECT_EQ(running(), "loading game");
    EXPECT_EQ(sceneCount(), 2u) << "pushed over the covered scene";
    settle();
    EXPECT_EQ(running(), "game#1");
    // Still two: the game takes the place of its loading scene instead of being pushed on top of
    // it. With three, going back would uncover the loading scene.
    EXPECT_EQ(sceneCount(), 2u);
    ZoSceneNavigator::back(1);
    EXPECT_EQ(running(), "home#1") << "going back finds the covered scene";
    EXPECT_EQ(sceneCount(), 1u);
}

TEST_F(SceneNavigator, OverlayWithPhasesKeepsTheLayerItOpensOver) {
    go(screen(0, "home"));
    go(screen(2, "shop", {true, false, true}));
    EXPECT_EQ(running(), "loading shop");
    settle();
    // The number 1 shows that home was only covered while the shop loaded and was not made again.
    EXPECT_EQ(running(), "home#1");
    EXPECT_EQ(node(layer("shop"))->getParent(), node(layer("home")));
    EXPECT_EQ(current(), layer("shop"));
}

TEST_F(SceneNavigator, APushDuringAnOverlaysLoadingWaitsForIt) {
    go(screen(0, "home"));
    go(screen(2, "shop", {true, false, true}));
    EXPECT_EQ(running(), "loading shop");
    go(screen(1, "game")); // asked while the shop loads
    ZoSceneNavigator::back(1); // and a back, after it
    go(screen(1, "game"));
    EXPECT_EQ(running(), "loading shop") << "held until the loading ends";
    // The held requests then run in the order they were asked: the push makes game#1, the back
    // removes it and the second push makes game#2. That is why game#2 is expected on screen with a
    // single push in the history.
    settle();
    EXPECT_EQ(running(), "game#2");
    EXPECT_EQ(sceneCount(), 2u) << "no loading scene left beneath";
    EXPECT_EQ(historyTypes(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(node(layer("shop"))->getParent(), node(layer("home"))) << "the overlay opened where it was asked";
    EXPECT_EQ(current(), layer("game"));
    ZoSceneNavigator::back(1);
    frame(2); // the popped scene is released
    // Popping the game uncovers home with the shop still open on it, so the current layer is the
    // shop and one more step back is needed to close it.
    EXPECT_EQ(running(), "home#1");
    EXPECT_EQ(current(), layer("shop"));
    ZoSceneNavigator::back(1);
    EXPECT_EQ(current(), layer("home"));
    EXPECT_EQ(sceneCount(), 1u);
}

TEST_F(SceneNavigator, ResetStackKeepsOnlyTheNewestEntry) {
    go(screen(0, "home"));
    go(screen(2, "menu"));
    go(screen(1, "game"));
    // Drops the entries of home and menu. With one entry left, the back(1) below is refused like
    // any count the history cannot satisfy.
    ZoSceneNavigator::resetStack();
    EXPECT_EQ(history(), 1u);
    EXPECT_EQ(current(), layer("game"));
    ZoSceneNavigator::back(1);
    EXPECT_EQ(running(), "game#1") << "no history to go back to";
}

TEST_F(SceneNavigator, RequestsWithoutTheirCreatorAreRefused) {
    nbtest::LogCapture log;
    ZoSceneNavigator::switchScene(nullptr);
    // Has no creators at all. Since it would be the first switch, its refusal must come before the
    // framework start, so message 17 is not sent and no history is created.
    SZoSwitchSceneInfo none;
    go(none);
    EXPECT_EQ(ZoSceneNavigator::getHistory(), nullptr) << "a refused first request starts nothing";
    EXPECT_TRUE(seen.ids.empty());

    go(screen(0, "home"));
    SZoSwitchSceneInfo overlay = screen(2, "menu");
    // createScene is still set, but it does not stand in for the missing layer creator of an
    // overlay.
    overlay.createLayer = nullptr;
    go(overlay);
    SZoSwitchSceneInfo empty = screen(0, "game");
    // This creator exists and is called, so the refusal can come only after looking at what it
    // made; the history must not have changed by then.
    empty.createScene = [](std::pair<eng::Scene*, ZwTrackLayerInterface*>& out) { out = {nullptr, nullptr}; };
    go(empty);
    EXPECT_EQ(history(), 1u);
    EXPECT_EQ(running(), "home#1");
    EXPECT_TRUE(log.contains("createLayer"));
    EXPECT_TRUE(log.contains("createScene made no scene"));
}

TEST_F(SceneNavigator, ButtonCodesOfTheDefaultProcessingSwitchAndGoBack) {
    go(screen(0, "home"));
    SZoSwitchSceneInfo push = screen(1, "game");
    // The second number is the code: 5 switches to the request passed along, and 21, set further
    // down, goes back one screen. The message is delivered only in frame(), so the array and the
    // request must stay alive and unchanged until then.
    int32_t button[2] = {0, 5};
    post(11, button, &push);
    frame();
    EXPECT_EQ(running(), "game#1");
    EXPECT_EQ(history(), 2u);
    button[1] = 21;
    post(11, button);
    frame();
    EXPECT_EQ(running(), "home#1");
    EXPECT_EQ(history(), 1u);
}

} // namespace
