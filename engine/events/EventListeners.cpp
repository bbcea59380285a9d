// Touch and key listener factories.
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace eng {

// Creates touches and listeners as autoreleased objects, so a caller that keeps one must retain
// it, as EventDispatcher does with both.
Touch* Touch::create(int id, const Vec2& location) {
    Touch* t = new Touch();
    t->_id = id;
    // All three locations start equal, so getDelta() is zero until the first moveTo.
    t->_location = t->_previousLocation = t->_startLocation = location;
    t->autorelease();
    return t;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

} // namespace eng
