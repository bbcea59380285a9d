// A touch event: its phase and the touches it concerns. Depends on: Event, Touch.
#pragma once

#include "engine/events/Event.h"

#include <vector>

namespace eng {

class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventTouch : public Event {
public:
    explicit EventTouch(TouchPhase phase) : Event(Type::Touch), _phase(phase) {}
    TouchPhase getPhase() const { return _phase; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    TouchPhase _phase;
    std::vector<Touch*> _touches;
};

} // namespace eng
