// Receives touches one at a time. onTouchBegan returning true claims the touch: its moves,
// end or cancel then come to this listener. A swallowing listener withholds a claimed touch
// from the listeners after it. Depends on: EventListener, Touch, Event.
#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <vector>

namespace eng {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

private:
    friend class EventDispatcher;
    bool _swallowTouches = false;
    std::vector<int> _claimedTouchIds;
};

} // namespace eng
