// Touch and key listener factories.
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"

namespace eng {

// Creates touches and the three kinds of listener on the heap and gives each a deferred release,
// so a caller that keeps one past that release must retain it.
Touch* Touch::create(int id, const Vec2& location) {
    Touch* t = new Touch();
    t->_id = id;
    // All three positions start equal, so a new touch shows no movement.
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
