// UiDemoApplication: launch and lifecycle of the UI demo. Depends on: engine Director,
// Surface, FileUtils, Scene; LuScene; UiDemoView.
#include "demo/ui/UiDemoApplication.h"

#include "demo/ui/UiDemoView.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/sdl/Surface.h"
#include "ui/LuScene.h"

namespace nbdemo {

bool UiDemoApplication::onLaunch() {
    eng::Director* d = eng::Director::getInstance();
    if (!d->getSurface() && !eng::Surface::create("Numbrook UI demo")) return false;
    d->setDesignResolutionSize(360, 640, eng::ResolutionPolicy::NoBorder);
    d->setAnimationInterval(1.0 / 60);
    // The pictures of the size class nearest the screen's density.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (files->getResolutionDirectory().empty()) {
        const float scale = d->getContentScaleFactor();
        files->setResolutionDirectory(scale >= 3 ? "images-large" : scale >= 1.5f ? "images-medium" : "images-small");
    }
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return false;
    scene->addChild(LuScene::getInstance());
    d->runWithScene(scene);
    LuScene::getInstance()->pushView(UiDemoView::create());
    LuScene::getInstance()->playBackgroundMusic("bg_timeschange.mp3", false);
    return true;
}

void UiDemoApplication::onEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    LuScene::getInstance()->pause();
}

void UiDemoApplication::onEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    LuScene::getInstance()->resume();
}

} // namespace nbdemo
