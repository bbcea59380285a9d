// Test fixture for the game's screens: the real application delegate launched on a headless
// surface (software renderer, virtual clock) with the built resources, a scratch writable
// folder and settings store, a seeded random source, the sounds asked for, the host's
// recording test double on a real JVM, and touches and keys through the engine's dispatch.
#pragma once

#include "game/screens/KoAppDelegate.h"
#include "game/screens/KoGameView.h"
#include "game/screens/KoHomeView.h"

#include "game/rules/KoEffectSound.h"
#include "game/rules/KoGrid.h"
#include "game/rules/KoSeededRandomSource.h"
#include "game/rules/KoTile.h"

#include "ui/LuButton.h"
#include "ui/LuButtonToggle.h"
#include "ui/LuLabel.h"
#include "ui/LuScene.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RunOptions.h"
#include "engine/core/SettingsStore.h"
#include "engine/events/EventDispatcher.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/LabelTTF.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SpriteFrameCache.h"
#include "engine/sdl/Surface.h"
#include "engine/sdl/TextureCache.h"

#include "platform/ZoOSInterface.h"

#include "tests/engine/HeadlessFixture.h"
#include "tests/engine/TestFiles.h"
#include "tests/host/JvmFixture.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace screentest {

// The board as a text, bottom row first: "1,2,0,0,...".
inline std::string boardText(const KoGrid* grid) {
    std::string out;
    for (int v : grid->getSimpleGrid()) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

class ScreenTest : public nbtest::JvmTest {
protected:
    // The window of the test in points (one pixel per point).
    virtual eng::Size windowSize() const { return {360, 640}; }

    void SetUp() override {
        JvmTest::SetUp();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        dir = nbtest::scratchDir();
        eng::Director::getInstance()->reset();
        eng::FileUtils::getInstance()->setWritablePath(dir);
        eng::SettingsStore::getInstance()->open(dir + "/settings.json");
        zosInitialize(nullptr, jvm().vm());
        previousRandom = KoRandomSource::setCurrent(&random);
        KoEffectSound::setListener([this](const std::string& file) { sounds.push_back(file); });
        openSurface();
    }

    void TearDown() override {
        KoEffectSound::setListener(nullptr);
        KoRandomSource::setCurrent(previousRandom);
        closeSurface();
        eng::Surface::setRunOptions(eng::RunOptions());
        JvmTest::TearDown();
    }

    void openSurface() {
        eng::RunOptions o;
        o.headless = true;
        o.width = static_cast<int>(windowSize().width);
        o.height = static_cast<int>(windowSize().height);
        eng::Surface::setRunOptions(o);
        surface = eng::Surface::create("test");
        ASSERT_NE(surface, nullptr);
    }

    // What ends a process: every view popped, the scene graph dropped, caches emptied.
    void closeSurface() {
        LuScene* root = LuScene::getInstance();
        while (!root->getViewStack().empty()) root->popView();
        if (root->getParent()) root->removeFromParentAndCleanup(false);
        nbtest::releaseEngine(surface);
    }

    // A restart of the application: the scene graph goes, the settings are read from the file
    // again, and the delegate launches anew.
    void restart() {
        closeSurface();
        eng::SettingsStore::getInstance()->open(dir + "/settings.json");
        openSurface();
        app = std::make_unique<KoAppDelegate>();
        launch();
    }

    // The launch and the splash's half second.
    void launch() {
        ASSERT_TRUE(app->onLaunch());
        advance(0.5f);
        step();
    }

    void step(float dt = 1.0f / 60) { eng::Director::getInstance()->stepFrame(dt); }
    void advance(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) step();
    }

    eng::EventDispatcher* dispatcher() const { return eng::Director::getInstance()->getEventDispatcher(); }
    void down(eng::Vec2 p) { dispatcher()->dispatchTouch(eng::TouchPhase::Began, 0, p); }
    void move(eng::Vec2 p) { dispatcher()->dispatchTouch(eng::TouchPhase::Moved, 0, p); }
    void up(eng::Vec2 p) { dispatcher()->dispatchTouch(eng::TouchPhase::Ended, 0, p); }
    void tap(eng::Vec2 p) {
        down(p);
        up(p);
        step();
    }
    // Taps the centre of a node, in world points.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    void key(eng::KeyCode code) {
        dispatcher()->dispatchKey(code, true);
        dispatcher()->dispatchKey(code, false);
        step();
    }
    // A finger drawn from the centre of the window by `dx, dy` in four movements, then lifted;
    // then the moves and the merge pass run.
    void swipe(float dx, float dy) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const eng::Vec2 start(win.width * 0.5f, win.height * 0.45f);
        down(start);
        for (int i = 1; i <= 4; ++i) move(start + eng::Vec2(dx * float(i) / 4, dy * float(i) / 4));
        up(start + eng::Vec2(dx, dy));
        advance(0.25f);
    }
    void swipe(KoGrid::EScreenSlideDirection d) {
        const float n = 60;
        swipe(d == KoGrid::Right ? n : d == KoGrid::Left ? -n : 0, d == KoGrid::Up ? n : d == KoGrid::Down ? -n : 0);
    }

    LuView* topView() const { return LuScene::getInstance()->getTopView(); }
    KoHomeView* home() const { return dynamic_cast<KoHomeView*>(topView()); }
    KoGameView* game() const { return dynamic_cast<KoGameView*>(topView()); }

    // Stores a game as the board saves one: cells bottom row first.
    void storeGame(const std::string& cells, const std::string& queue, int next, bool finished = false,
                   bool tutorial = false) {
        eng::SettingsStore* s = eng::SettingsStore::getInstance();
        s->setStringForKey("GameSimpleGrid", cells);
        s->setStringForKey("GameTileQueue", queue);
        s->setIntegerForKey("GameNextTile", next);
        s->setBoolForKey("GameIsFinished", finished);
        s->setBoolForKey("GameIsTutorial", tutorial);
        s->flush();
    }

    // The host calls since the last take as "Class.method [args]", the class without its package.
    std::vector<std::string> hostCalls() {
        std::vector<std::string> out;
        for (const nbtest::HostCall& c : jvm().takeCalls()) {
            if (c.method == "getInstance") continue;
            std::string cls = c.cls.substr(c.cls.rfind('/') + 1);
            std::string line = cls + "." + c.method + " [";
            for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + c.args[i];
            out.push_back(line + "]");
        }
        return out;
    }
    // The calls to the host's services (ads, promotion, notifications, dialogs) since the
    // last take, without the store-type questions that naming an ad provider asks.
    std::vector<std::string> serviceCalls() {
        std::vector<std::string> out = hostCalls();
        out.erase(std::remove(out.begin(), out.end(), "System.getStoreType []"), out.end());
        return out;
    }
    static size_t countOf(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    std::vector<std::string> takeSounds() {
        std::vector<std::string> out;
        out.swap(sounds);
        return out;
    }

    // The text of a label, "" for null.
    static std::string textOf(const LuLabel* label) {
        if (!label) return "";
        auto* ttf = dynamic_cast<eng::LabelTTF*>(label->getRender());
        return ttf ? ttf->getString() : "";
    }

    // How a label is drawn: its font, size and maximum width, and the colour it shows (the
    // glyph colour times the colour and opacity of the engine label). Font "" for null.
    struct LabelLook {
        std::string font;
        float size = 0;
        float maxWidth = 0;
        eng::Color4B colour;
    };
    static LabelLook lookOf(const LuLabel* label) {
        LabelLook look;
        auto* ttf = label ? dynamic_cast<const eng::LabelTTF*>(label->getRender()) : nullptr;
        if (!ttf) return look;
        const eng::Color4B text = ttf->getTextColor();
        const eng::Color3B tint = ttf->getColor();
        auto times = [](int a, int b) { return static_cast<uint8_t>((a * b + 127) / 255); };
        look.font = ttf->getFontName();
        look.size = ttf->getFontSize();
        look.maxWidth = label->getMaxWidth();
        look.colour = eng::Color4B(times(text.r, tint.r), times(text.g, tint.g), times(text.b, tint.b),
                                   times(text.a, ttf->getOpacity()));
        return look;
    }
    static void expectLook(const LuLabel* label, const std::string& font, float size, float maxWidth,
                           const eng::Color4B& colour, const std::string& what) {
        const LabelLook look = lookOf(label);
        EXPECT_EQ(look.font, font) << what;
        EXPECT_EQ(look.size, size) << what;
        EXPECT_NEAR(look.maxWidth, maxWidth, 0.01) << what;
        EXPECT_EQ(std::vector<int>({look.colour.r, look.colour.g, look.colour.b, look.colour.a}),
                  std::vector<int>({colour.r, colour.g, colour.b, colour.a}))
            << what;
    }

    // A node's box in world points (an entity's box is centred on its position).
    static eng::Rect worldBox(const eng::Node* node) {
        const eng::Rect local = node->getBoundingBox();
        // A label's box is in its own space, every other box in its parent's.
        const eng::Node* parent = dynamic_cast<const LuLabel*>(node) ? node : node->getParent();
        const eng::Vec2 a = parent ? parent->convertToWorldSpace(local.origin) : local.origin;
        const eng::Vec2 b = parent ? parent->convertToWorldSpace(local.origin + eng::Vec2(local.size.width,
                                                                                          local.size.height))
                                   : a + eng::Vec2(local.size.width, local.size.height);
        return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }

    // One drawn frame, read back: the pixel at world point (x, y).
    void drawFrame() {
        eng::Node::markSceneDirty();
        step();
        ASSERT_TRUE(surface->getSdlRenderer()->readPixels(pixels, pixelWidth, pixelHeight));
    }
    nbtest::Rgba pixelAtWorld(float x, float y) const {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        const int px = std::clamp(static_cast<int>(x / win.width * float(pixelWidth)), 0, pixelWidth - 1);
        const int py = std::clamp(static_cast<int>((1 - y / win.height) * float(pixelHeight)), 0, pixelHeight - 1);
        const size_t i = (size_t(py) * size_t(pixelWidth) + size_t(px)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    std::string dir;
    KoSeededRandomSource random{7};
    KoRandomSource* previousRandom = nullptr;
    std::vector<std::string> sounds;
    eng::Surface* surface = nullptr;
    std::unique_ptr<KoAppDelegate> app = std::make_unique<KoAppDelegate>();
    std::vector<uint8_t> pixels;
    int pixelWidth = 0, pixelHeight = 0;
};

} // namespace screentest
