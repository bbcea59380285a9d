// The splash screen. Depends on: GFViewSplash.h, KoScreenParts; core ZwObjectFactory,
// ZoSystem; engine Director, Scene, Log.
#include "game/screens/GFViewSplash.h"

#include "game/screens/KoScreenParts.h"

#include "core/ZoSystem.h"
#include "core/ZwObjectFactory.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

// Puts a stretched picture on a scene and arranges for `done` to run kSeconds later. createScene
// takes scene and splash from the factory and passes the splash to fillScene, or null if it could
// not be made or initialised. The timer is set once either way: by init when it succeeds,
// otherwise by fillScene.
bool GFViewSplash::init(const std::function<void()>& done) {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* picture = koCreatePicture(kPictureFile);
    if (picture) {
        const eng::Size size = picture->getContentSize();
        picture->setPosition(eng::Vec2(win.width * 0.5f, win.height * 0.5f));
        // Avoids dividing by zero. The axes scale apart, so the proportions may change: 640x960 in
        // a 320x568 window gives 0.5 and about 0.59.
        if (size.width > 0 && size.height > 0) {
            picture->setScaleX(win.width / size.width);
            picture->setScaleY(win.height / size.height);
        }
        addChild(picture);
        _picture = picture;
    }
    // The lambda runs after init has returned, so it holds its own copy instead of the caller's
    // reference.
    const std::function<void()> call = done;
    ZoSystem::delayExecute(kSeconds, [call] {
        if (call) call();
    });
    return true;
}

eng::Scene* GFViewSplash::createScene(const std::function<void()>& done) {
    ZwObjectFactory* factory = ZwObjectFactory::shareFactory();
    eng::Scene* scene = factory->createObject<eng::Scene>();
    if (!scene || !scene->init()) {
        ENG_WARN("GFViewSplash", "no memory for the splash scene");
        return nullptr;
    }
    GFViewSplash* splash = factory->createObject<GFViewSplash>();
    // init returns false only before it sets its timer, so passing null here cannot make `done`
    // run twice.
    fillScene(scene, splash && splash->init(done) ? splash : nullptr, done);
    return scene;
}

void GFViewSplash::fillScene(eng::Scene* scene, GFViewSplash* splash, const std::function<void()>& done) {
    if (splash) {
        scene->addChild(splash);
        return;
    }
    // The game must still start: the empty scene hands over just as the splash would.
    ENG_WARN("GFViewSplash", "the splash could not be made; the scene stays empty");
    ZoSystem::delayExecute(kSeconds, done);
}
