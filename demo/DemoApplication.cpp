// Engine demo scene and its application. Depends on the engine only.
#include "demo/DemoApplication.h"

#include "engine/actions/Actions.h"
#include "engine/sdl/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/FileUtils.h"
#include "engine/sdl/LabelBMFont.h"
#include "engine/sdl/LabelTTF.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdl/Sprite.h"
#include "engine/sdl/Surface.h"
#include "engine/sdl/Texture.h"
#include "engine/sdl/TextureCache.h"
#include "engine/events/Touch.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace nbdemo {
namespace {

using namespace eng;

// Builds a scene of moving tiles, pulsing discs, two labels and a draggable disc, then runs it
// with music. onLaunch needs a surface first and a design size second, because createScene lays
// things out by the window size it reads from the Director. Shapes come from makeShape, which
// keeps its textures in the shared cache for later scenes. Motion goes through animate, which does
// nothing in still mode. Parts whose texture or label cannot be created are left out, while a
// missing surface or scene fails the launch.
constexpr const char* kTag = "demo";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// A white disc or rounded square with soft edges, made in memory so the demo needs no files.
Texture* makeShape(const std::string& key, int size, bool disc) {
    // The key alone picks the cached texture: size and disc are not compared, so a different shape
    // needs a different key.
    if (Texture* cached = TextureCache::getInstance()->getTextureForKey(key)) return cached;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    // Both shapes end one pixel inside the bitmap, which leaves room for the soft edge. For size
    // 64, r is 32, the edge lies 31 from the centre and the corner radius is 12.8.
    const float r = size / 2.0f, corner = size * 0.2f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float fx = x + 0.5f - r, fy = y + 0.5f - r, d;
            if (disc) {
                d = std::sqrt(fx * fx + fy * fy) - (r - 1);
            } else {
                // Distance to a square shrunk by the corner radius, less that radius. Along a
                // straight side ox or oy is 0, so the edge stays flat; in a corner both count and
                // the edge becomes an arc.
                float qx = std::fabs(fx) - (r - 1 - corner), qy = std::fabs(fy) - (r - 1 - corner);
                float ox = qx > 0 ? qx : 0, oy = qy > 0 ? qy : 0;
                d = std::sqrt(ox * ox + oy * oy) - corner;
            }
            // d is negative inside, and coverage falls from 1 to 0 over the one pixel around the
            // edge: d = 0.25 gives 0.25, so alpha 63.
            float cover = d < -0.5f ? 1.0f : d > 0.5f ? 0.0f : 0.5f - d;
            uint8_t a = uint8_t(cover * 255);
            // pitch is in bytes and may include row padding, so the row step is pitch / 4 pixels
            // and not size.
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, a);
        }
    }
    Texture* t = Texture::createWithSurface(s);
    if (t) TextureCache::getInstance()->addTexture(t, key);
    return t;
}

// NB_DEMO_STILL=1 builds the same scene without motion or music: the idle-CPU
// measurement (bench/idle_cpu.sh) needs frames in which nothing changes.
bool stillMode() {
    const char* v = std::getenv("NB_DEMO_STILL");
    return v && v[0] == '1';
}

void animate(Node* node, Action* action) {
    if (!stillMode()) node->runAction(action);
}

// The font found through FileUtils wins; an empty path means it was not found, and the fixed
// system path is used instead.
std::string fontPath() {
    std::string bundled = FileUtils::getInstance()->fullPathForFilename("Comfortaa-Bold.ttf");
    return bundled.empty() ? kSystemFont : bundled;
}

} // namespace

Scene* DemoApplication::createScene() {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    const Size win = d->getWinSize();
    const Vec2 origin = d->getVisibleOrigin();
    const Size visible = d->getVisibleSize();

    scene->addChild(LayerColor::create(Color4B(24, 32, 48, 255)), -10);
    if (LayerColor* band = LayerColor::create(Color4B(250, 190, 80, 90), visible.width, 120)) {
        band->setPosition(origin.x, win.height * 0.5f - 60);
        scene->addChild(band, -5);
    }

    Texture* square = makeShape("demo:square", 64, false);
    Texture* disc = makeShape("demo:disc", 64, true);

    // Eased movers: a row of tiles sliding, turning and pulsing.
    const Color3B tints[] = {{240, 110, 90}, {90, 170, 240}, {250, 210, 80}, {120, 210, 140}};
    for (int i = 0; i < 4 && square; ++i) {
        Sprite* s = Sprite::createWithTexture(square);
        s->setColor(tints[i]);
        s->setPosition(win.width * 0.2f, win.height * (0.78f - 0.09f * i));
        s->setScale(0.8f);
        float dx = win.width * 0.6f;
        auto* there = EaseInOut::create(MoveBy::create(1.2f + 0.2f * i, Vec2(dx, 0)), 2.0f);
        auto* back = EaseInOut::create(MoveBy::create(1.2f + 0.2f * i, Vec2(-dx, 0)), 2.0f);
        // The two moves cancel out, so a run ends where it began and repeating does not walk the
        // tile off the screen. The turn is a separate action and runs alongside with its own
        // period of 3 seconds.
        animate(s, RepeatForever::create(Sequence::create({there, back})));
        animate(s, RepeatForever::create(RotateBy::create(3.0f, 360)));
        scene->addChild(s);
    }
    for (int i = 0; i < 3 && disc; ++i) {
        Sprite* s = Sprite::createWithTexture(disc);
        s->setColor(Color3B(255, 255, 255));
        s->setPosition(win.width * (0.25f + 0.25f * i), win.height * 0.22f);
        s->setScale(0.5f);
        auto* grow = EaseBackOut::create(ScaleTo::create(0.6f, 0.9f));
        auto* shrink = EaseIn::create(ScaleTo::create(0.6f, 0.5f), 2.0f);
        auto* fade = Sequence::create({FadeTo::create(0.6f, 120), FadeTo::create(0.6f, 255)});
        // The delay is inside the repeated sequence, so it lengthens every cycle: the third disc
        // pulses every 1.6 seconds while its fade repeats every 1.2.
        animate(s, RepeatForever::create(Sequence::create({DelayTime::create(0.2f * i), grow, shrink})));
        animate(s, RepeatForever::create(fade));
        scene->addChild(s);
    }

    if (LabelTTF* title = LabelTTF::create("Numbrook\nengine demo", fontPath(), 30, Size(),
                                           TextHAlignment::Center)) {
        title->setPosition(win.width / 2, win.height * 0.5f);
        title->setTextColor(Color4B(255, 255, 255, 255));
        scene->addChild(title, 5);
    }
    if (LabelBMFont* digits = LabelBMFont::create("0123456789", "demo_font.fnt", 0, TextHAlignment::Center)) {
        digits->setPosition(win.width / 2, win.height * 0.36f);
        digits->setColor(Color3B(255, 230, 160));
        scene->addChild(digits, 5);
    }

    // Drag me: follows the finger (the mouse) from wherever it goes down.
    if (Sprite* follower = disc ? Sprite::createWithTexture(disc) : nullptr) {
        follower->setColor(Color3B(255, 120, 200));
        follower->setPosition(win.width / 2, win.height * 0.1f);
        follower->setName("follower");
        scene->addChild(follower, 10);
        auto* drag = EventListenerTouchOneByOne::create();
        drag->setSwallowTouches(true);
        drag->onTouchBegan = [follower](Touch* t, Event*) {
            // A node's position is in its parent's space, so the touch is converted through the
            // parent, which exists since the follower was added above. No bounds test is made, so
            // a press away from the disc makes it jump there.
            follower->setPosition(follower->getParent()->convertToNodeSpace(t->getLocation()));
            return true;
        };
        drag->onTouchMoved = [follower](Touch* t, Event*) {
            follower->setPosition(follower->getParent()->convertToNodeSpace(t->getLocation()));
        };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, follower);
    }

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode code, Event*) {
        if (code != KeyCode::Back) return;
        // The surface is looked up when the key is released and may be null, as createScene can
        // run without a launch.
        if (Surface* surface = Director::getInstance()->getSurface()) surface->requestQuit();
    };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

bool DemoApplication::onLaunch() {
    Director* d = Director::getInstance();
    if (!d->getSurface() && !Surface::create("Numbrook engine demo")) return false;
    d->setDesignResolutionSize(360, 640, ResolutionPolicy::NoBorder);
    d->setAnimationInterval(1.0 / 60);
    Scene* scene = createScene();
    if (!scene) return false;
    d->runWithScene(scene);
    if (!stillMode()) AudioEngine::getInstance()->playBackgroundMusic("bg_timeschange.mp3");
    return true;
}

// Frames and audio stop together; onEnterForeground undoes both.
void DemoApplication::onEnterBackground() {
    ENG_LOG(kTag, "background");
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseAll();
}

void DemoApplication::onEnterForeground() {
    ENG_LOG(kTag, "foreground");
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance()->resumeAll();
}

} // namespace nbdemo
