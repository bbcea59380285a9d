// SDL events pushed into the queue reach engine listeners as touches and keys at design
// points, and window changes reach the application's lifecycle hooks once each.
#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/SdlEvents.h"

#include "engine/core/Application.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/Scene.h"
#include "engine/events/Touch.h"

#include <string>
#include <vector>

namespace {

// Checks the path from SDL's event queue to the engine's listeners and the application's lifecycle
// hooks. Helpers push raw mouse, key and window events, and frame() steps the director once to
// have the queued ones handled. Listeners attached to the scene append what they receive to seen
// and keys, so a test can compare order as well as content. A test therefore pushes first, steps,
// and then checks.
struct Seen {
    std::string what;
    eng::Vec2 at;
};

class InputTest : public nbtest::HeadlessFixture {
protected:
    void SetUp() override {
        // 360 x 640 pixels on a 180 x 320 design: 2 pixels per point, nothing cut.
        openSurface(360, 640);
        eng::Director* d = eng::Director::getInstance();
        d->setDesignResolutionSize(180, 320, eng::ResolutionPolicy::NoBorder);
        scene = eng::Scene::create();
        d->runWithScene(scene);
        auto* touch = eng::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            seen.push_back({"began " + std::to_string(t->getId()), t->getLocation()});
            return true;
        };
        touch->onTouchMoved = [this](eng::Touch* t, eng::Event*) { seen.push_back({"moved", t->getLocation()}); };
        touch->onTouchEnded = [this](eng::Touch* t, eng::Event*) { seen.push_back({"ended", t->getLocation()}); };
        touch->onTouchCancelled = [this](eng::Touch* t, eng::Event*) {
            seen.push_back({"cancelled", t->getLocation()});
        };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, scene);
        auto* keys = eng::EventListenerKeyboard::create();
        // The local listener hides the member of the same name, hence this->keys for the recorded
        // pairs.
        keys->onKeyPressed = [this](eng::KeyCode k, eng::Event*) { this->keys.push_back({int(k), true}); };
        keys->onKeyReleased = [this](eng::KeyCode k, eng::Event*) { this->keys.push_back({int(k), false}); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        // Opening the window can leave events of its own in the queue; without the flush a test
        // could see them mixed with those it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        ASSERT_TRUE(nbtest::pushMouse(type, x, y, button));
    }
    static void key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void frame() { eng::Director::getInstance()->stepFrame(1.0f / 60); }

    eng::Scene* scene = nullptr;
    std::vector<Seen> seen;
    std::vector<std::pair<int, bool>> keys;
};

// Pixels are halved and y is turned upwards, so (120, 240) becomes (60, 320 - 120 = 200). All six
// events are handled in one frame, yet both moves are reported, in order and not merged.
TEST_F(InputTest, LeftButtonDragBecomesOneTouchAtDesignPoints) {
    mouse(SDL_MOUSEMOTION, 10, 10);            // button up: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);      // -> (50, 320 - 100)
    mouse(SDL_MOUSEMOTION, 120, 240);          // -> (60, 200)
    mouse(SDL_MOUSEMOTION, 140, 260);          // -> (70, 190)
    mouse(SDL_MOUSEBUTTONUP, 160, 300);        // -> (80, 170)
    mouse(SDL_MOUSEMOTION, 200, 200);          // button up again: nothing
    frame();
    struct Want {
        const char* what;
        float x, y;
    } want[] = {{"began 0", 50, 220}, {"moved", 60, 200}, {"moved", 70, 190}, {"ended", 80, 170}};
    ASSERT_EQ(seen.size(), std::size(want));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].what, want[i].what) << i;
        EXPECT_NEAR(seen[i].at.x, want[i].x, 1e-3) << i;
        EXPECT_NEAR(seen[i].at.y, want[i].y, 1e-3) << i;
    }
}

TEST_F(InputTest, OtherButtonsAreNotTouches) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT);
    // Sent while the right button is held, so it would show up if a move counted with just any
    // button down.
    mouse(SDL_MOUSEMOTION, 120, 240);
    mouse(SDL_MOUSEBUTTONUP, 100, 200, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_MIDDLE);
    frame();
    EXPECT_TRUE(seen.empty());
}

TEST_F(InputTest, EscapeIsBackAndKeysMapWithoutRepeats) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, 1); // auto-repeat
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_a);
    // A release with no press before it is still reported: keys are passed on as they come, not as
    // matched pairs.
    key(SDL_KEYUP, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_7);
    key(SDL_KEYDOWN, SDLK_LEFT);
    key(SDL_KEYDOWN, SDLK_CAPSLOCK); // not mapped
    frame();
    std::vector<std::pair<int, bool>> want = {{int(eng::KeyCode::Back), true},  {int(eng::KeyCode::Back), false},
                                              {int(eng::KeyCode::A), true},     {int(eng::KeyCode::Enter), false},
                                              {int(eng::KeyCode::Digit7), true}, {int(eng::KeyCode::Left), true}};
    EXPECT_EQ(keys, want);
}

// Records the hooks as letters, so a string such as BF shows their order and number. The tests
// construct it and pass it nowhere; that is enough for the hooks to reach it.
class CountingApp : public eng::Application {
public:
    bool onLaunch() override { return true; }
    void onEnterBackground() override { log += "B"; }
    void onEnterForeground() override { log += "F"; }
    std::string log;
};

TEST_F(InputTest, WindowChangesReachTheLifecycleHooksOnceEach) {
    CountingApp app;
    struct Case {
        std::vector<Uint8> events;
        const char* hooks;
    } cases[] = {
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED}, "BF"},
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED}, "BF"},
        {{SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, ""}, // already in front
        {{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, ""},          // X11 maps windows this way
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         "BFBF"},
    };
    // A whole case runs in one frame, so each change must be acted on as it comes, not by the
    // final state: in the last case the second minimise adds nothing and the rest give BFBF. The
    // app and surface are shared, so a case has to end in the foreground.
    for (const Case& c : cases) {
        app.log.clear();
        for (Uint8 e : c.events) window(e);
        frame();
        EXPECT_EQ(app.log, c.hooks);
        EXPECT_FALSE(surface->isInBackground());
    }
}

TEST_F(InputTest, CloseGoesToTheBackgroundThenQuits) {
    CountingApp app;
    window(SDL_WINDOWEVENT_CLOSE);
    frame();
    EXPECT_EQ(app.log, "B");
    EXPECT_TRUE(surface->isQuitRequested());
    // SDL follows the closing of the last window with SDL_QUIT. The app is already in the
    // background by then, so the hook must not run again.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frame();
    EXPECT_EQ(app.log, "B") << "no second background";
}

TEST_F(InputTest, MinimisingMidDragCancelsTheTouch) {
    CountingApp app;
    mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    window(SDL_WINDOWEVENT_MINIMIZED);
    mouse(SDL_MOUSEMOTION, 120, 240); // the button state was lost with the focus
    mouse(SDL_MOUSEBUTTONUP, 120, 240);
    frame();
    // The drag ends once, as cancelled; the later move and button release find no touch and add
    // nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, "began 0");
    EXPECT_EQ(seen[1].what, "cancelled");
    EXPECT_EQ(app.log, "B");
}

TEST_F(InputTest, FingersGetTheirOwnTouchIds) {
    // SDL gives finger positions as fractions of the window: 0.5 of 360 is 180 px and 0.25 of 640
    // is 160 px, which makes (90, 320 - 80). The id 77 is SDL's; the listener sees 1, apart from
    // the mouse's 0.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f); // (180, 160) px -> (90, 240)
    finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "began 1");
    EXPECT_NEAR(seen[0].at.x, 90, 1e-3);
    EXPECT_NEAR(seen[0].at.y, 240, 1e-3);
    EXPECT_EQ(seen[1].what, "moved");
    EXPECT_NEAR(seen[1].at.y, 160, 1e-3);
    EXPECT_EQ(seen[2].what, "ended");
}

} // namespace
