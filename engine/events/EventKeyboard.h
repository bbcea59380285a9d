// A key press or release. Depends on: Event, KeyCode.
#pragma once

#include "engine/events/Event.h"
#include "engine/events/KeyCode.h"

namespace eng {

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

} // namespace eng
