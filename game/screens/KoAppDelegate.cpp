// The application delegate. Depends on: KoAppDelegate.h, GFViewSplash, KoHomeView; LuHelper,
// LuScene; ZoMessageDispatch, EZoMessageId; engine Director, Scene, Surface; host
// notifications.
#include "game/screens/KoAppDelegate.h"

#include "game/screens/GFViewSplash.h"
#include "game/screens/KoGameReplay.h"
#include "game/screens/KoGameView.h"
#include "game/screens/KoHomeView.h"

#include "ui/LuHelper.h"
#include "ui/LuScene.h"

#include "messaging/EZoMessageId.h"
#include "messaging/ZoMessageDispatch.h"

#include "platform/ZoOSInterface.h"

#include "core/ZoString.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdl/Surface.h"

#include <ctime>

// Starts the game and follows its life cycle. The launch needs a surface before it adapts the
// resolution and runs the splash, whose callback, the static showHomeScreen, then swaps in the
// scene with the home view. Going to the background and back is handled on two paths: the engine
// hooks stop and restart the animation and the LuScene, while dispatched messages set and cancel
// the reminder.
bool KoAppDelegate::onLaunch() {
    eng::Director* director = eng::Director::getInstance();
    // A surface that already exists is kept; the launch fails only if there is none and none can
    // be created.
    if (!director->getSurface() && !eng::Surface::create(kWindowTitle)) return false;
    LuHelper::getInstance()->adapterScreenResolution();
    // The engine draws no frame statistics; the interval is the one setting here.
    director->setAnimationInterval(1.0 / 60);
    eng::Scene* splash = GFViewSplash::createScene(&KoAppDelegate::showHomeScreen);
    if (!splash) return false;
    director->runWithScene(splash);
    // The flag keeps a repeated launch from registering this listener twice.
    if (!_listening) {
        ZoMessageDispatch::shareDispatch()->addListener(this, 0);
        _listening = true;
    }
    return true;
}

void KoAppDelegate::showHomeScreen() {
    eng::Scene* scene = eng::Scene::create();
    LuScene* root = LuScene::getInstance();
    // NOTE: the LuScene lives as long as the process; a second start-up moves it over.
    if (root->getParent()) root->removeFromParentAndCleanup(false);
    scene->addChild(root);
    // A replay asked for on the command line comes first; the home screen follows it.
    LuView* first = nullptr;
    if (std::shared_ptr<const KoGameRecord> record = KoGameReplay::takePending())
        first = KoGameView::createForReplay(*record);
    root->pushView(first ? first : KoHomeView::create());
    eng::Director* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void KoAppDelegate::onEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    LuScene::getInstance()->pause();
}

void KoAppDelegate::onEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    LuScene::getInstance()->resume();
}

eng::SurfaceAttributes KoAppDelegate::getSurfaceAttributes() const {
    eng::SurfaceAttributes attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    return attributes;
}

int KoAppDelegate::onZoMessageProcess(SZoMessageInfo& info) {
    if (info.messageId == kZoMsgEnterForeground) {
        zosCancelLocalNotification(kReminderKey);
    } else if (info.messageId == kZoMsgEnterBackground) {
        // The earlier reminder under this key is cancelled before a new one is set, so the 86400
        // seconds count from the latest move to the background.
        zosCancelLocalNotification(kReminderKey);
        const ZoString text(kReminderText);
        zosScheduleLocalNotification(static_cast<int>(time(nullptr)) + kReminderDelaySeconds, kReminderKey,
                                     static_cast<const char*>(text), kReminderRepeat);
    }
    return 0;
}
