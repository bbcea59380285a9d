// The base of event listeners: enabled flag and the node (or fixed priority) it is
// registered with. Depends on: Ref.
#pragma once

#include "engine/core/Ref.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };

    Type getType() const { return _type; }
    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The node given at scene-graph registration; nullptr for fixed priority or when the
    // listener is not registered.
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _pending = false; // added during a dispatch; takes part from the next one
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long long _order = 0; // registration order, breaks ties
};

} // namespace eng
