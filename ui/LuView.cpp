// LuView: touch and key listeners of a screen, and its forwarding to the scene.
// Depends on: LuScene, engine Director, EventDispatcher, listeners.
#include "ui/LuView.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "ui/LuCreate.h"
#include "ui/LuScene.h"

namespace {
// Gives a screen optional touch and key input and passes its sound, music and rating calls on to
// the LuScene instance. Listeners are made by setTouchEnabled and setKeyboardEnabled, registered
// for this node, and routed to virtual handlers that do nothing until a derived view overrides
// them. The view holds its own reference to each listener, taken in registerListener and given
// back in dropListener, so the two must stay paired. Changing the touch mode or swallowing while
// touches are on rebuilds the listener.
eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }

// The view keeps a reference of its own to each listener: the dispatcher may drop its
// reference behind the view's back (Director::reset, removal of a node's listeners).
template <class L> void dropListener(L*& listener) {
    // Null means nothing is held, which makes a repeated drop harmless.
    if (!listener) return;
    // The dispatcher may already have let go of the listener, and then only the view's own
    // reference is left to give back.
    if (listener->isRegistered()) dispatcher()->removeEventListener(listener);
    listener->release();
    // The parameter is a reference to the member pointer, so this clears the member itself.
    listener = nullptr;
}

void registerListener(eng::EventListener* listener, eng::Node* node) {
    // Pairs with the release in dropListener.
    listener->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}
} // namespace

LuView* LuView::create() {
    auto* view = new LuView();
    return luCreated(view, view->init());
}

LuView::~LuView() {
    // The callbacks capture this view by plain pointer, so the listeners must be unregistered
    // before it is gone.
    dropListener(_touchListener);
    dropListener(_keyboardListener);
}

bool LuView::init() {
    if (!LuEntity::init()) return false;
    // Touches start off, so a view that wants them calls setTouchEnabled(true); keys are switched
    // on below.
    _touchEnabled = false;
    _swallowsTouches = true;
    _touchMode = 1;
    _touchListener = nullptr;
    setKeyboardEnabled(true);
    return true;
}

// --- forwarding -------------------------------------------------------------------------

void LuView::playBackgroundMusic(const std::string& file, bool restart) {
    // The view keeps no sound or music state; the on and off queries below also ask the scene on
    // each call.
    LuScene::getInstance()->playBackgroundMusic(file, restart);
}

void LuView::playEffectSound(const std::string& file) { LuScene::getInstance()->playEffectSound(file); }

bool LuView::isMusicOn() { return LuScene::getInstance()->isMusicOn(); }

bool LuView::isSoundOn() { return LuScene::getInstance()->isSoundOn(); }

void LuView::turnOffMusic() { LuScene::getInstance()->turnOffMusic(); }

void LuView::turnOnMusic() { LuScene::getInstance()->turnOnMusic(); }

void LuView::turnOffSound() { LuScene::getInstance()->turnOffSound(); }

void LuView::turnOnSound() { LuScene::getInstance()->turnOnSound(); }
bool LuView::showRatingBox(std::string appName) { return LuScene::getInstance()->showRatingBox(std::move(appName)); }

// --- touches ----------------------------------------------------------------------------

void LuView::setTouchEnabled(bool enabled) {
    // Asking for the current state changes nothing, so repeated calls do not register a second
    // listener.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (!enabled) {
        dropListener(_touchListener);
        return;
    }
    if (_touchListener) return;
    // Mode 1 delivers touches singly through onTouchBegan and its companions; any other value
    // delivers them in groups through onTouchesBegan and its companions.
    if (_touchMode == 1) {
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // The flag is copied into the listener here, which is why setSwallowsTouches has to
        // rebuild it.
        listener->setSwallowTouches(_swallowsTouches);
        listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
        _touchListener = listener;
    } else {
        // The swallow flag is not used in this branch; it is kept for a later switch to mode 1.
        auto* listener = eng::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
            onTouchesCancelled(t, e);
        };
        _touchListener = listener;
    }
    registerListener(_touchListener, this);
}

void LuView::setTouchMode(int mode) {
    if (mode == _touchMode) return;
    _touchMode = mode;
    // The mode decides the listener's type, so a live one must be replaced: going from 1 to 0
    // drops the single-touch listener and registers a grouped one. With touches off, the stored
    // mode waits for the next setTouchEnabled(true).
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void LuView::setSwallowsTouches(bool swallows) {
    if (swallows == _swallowsTouches) return;
    _swallowsTouches = swallows;
    if (_touchEnabled) {
        // Switching off first is needed, since setTouchEnabled(true) alone would return early on
        // an unchanged state.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

// Claims nothing by default; a derived view must return true here to receive the rest of a touch
// in mode 1.
bool LuView::onTouchBegan(eng::Touch*, eng::Event*) { return false; }
void LuView::onTouchMoved(eng::Touch*, eng::Event*) {}
void LuView::onTouchEnded(eng::Touch*, eng::Event*) {}
void LuView::onTouchCancelled(eng::Touch*, eng::Event*) {}
void LuView::onTouchesBegan(const std::vector<eng::Touch*>&, eng::Event*) {}
void LuView::onTouchesMoved(const std::vector<eng::Touch*>&, eng::Event*) {}
void LuView::onTouchesEnded(const std::vector<eng::Touch*>&, eng::Event*) {}
void LuView::onTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) {}

// --- keys -------------------------------------------------------------------------------

void LuView::setKeyboardEnabled(bool enabled) {
    if (enabled == _keyboardEnabled) return;
    _keyboardEnabled = enabled;
    // Runs for both directions, so enabling starts with no old listener held.
    dropListener(_keyboardListener);
    if (!enabled) return;
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](eng::KeyCode code, eng::Event* e) { onKeyPressed(code, e); };
    listener->onKeyReleased = [this](eng::KeyCode code, eng::Event* e) { onKeyReleased(code, e); };
    registerListener(listener, this);
    _keyboardListener = listener;
}

// Empty defaults: keys are listened to from init on, but have no effect until a derived view
// overrides these.
void LuView::onKeyPressed(eng::KeyCode, eng::Event*) {}
void LuView::onKeyReleased(eng::KeyCode, eng::Event*) {}
