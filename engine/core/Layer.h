// A window-sized node that places its (0,0) corner at its position whatever its anchor.
// Depends on: Node, Director; EventListenerKeyboard for its key events.
#pragma once

#include "engine/core/Node.h"
#include "engine/events/KeyCode.h"

namespace eng {

class Event;
class EventListenerKeyboard;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    // Key events: on registers a key listener for this layer (scene-graph priority) that
    // calls onKeyPressed and onKeyReleased; off removes it. Off at creation.
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return _keypadListener != nullptr; }
    virtual void onKeyPressed(KeyCode code, Event* event);
    virtual void onKeyReleased(KeyCode code, Event* event);

protected:
    Layer() = default;
    ~Layer() override;

private:
    EventListenerKeyboard* _keypadListener = nullptr; // one reference of our own
};

} // namespace eng
