// Layer: window-sized node positioned by its corner.
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"

namespace eng {

Layer* Layer::create() {
    Layer* layer = new Layer();
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    // With the anchor ignored for placement, the position names the (0,0) corner, while scale and
    // rotation still pivot on the centre chosen next.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() { setKeypadEnabled(false); }

void Layer::setKeypadEnabled(bool enabled) {
    // Makes repeated calls harmless: no second listener is registered, and the destructor can pass
    // false when none exists.
    if (enabled == isKeypadEnabled()) return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        // Unregister before releasing, since the release may destroy the listener that the
        // dispatcher is being asked to find.
        dispatcher->removeEventListener(_keypadListener);
        _keypadListener->release();
        _keypadListener = nullptr;
        return;
    }
    _keypadListener = EventListenerKeyboard::create();
    _keypadListener->retain();
    // Both lambdas hold a bare `this`, so the listener must be gone before the layer is; the
    // destructor sees to that.
    _keypadListener->onKeyPressed = [this](KeyCode code, Event* event) { onKeyPressed(code, event); };
    _keypadListener->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(_keypadListener, this);
}

void Layer::onKeyPressed(KeyCode, Event*) {}

void Layer::onKeyReleased(KeyCode, Event*) {}

} // namespace eng
