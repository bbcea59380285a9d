// Registers a one-at-a-time touch listener for a node with scene-graph priority (the engine
// offers a touch first to the node drawn on top). The touch behaviours use it in place of a
// touch-enabled layer, which the engine does not have. Depends on: engine event listeners.
#pragma once

#include "engine/events/EventListenerTouchOneByOne.h"

#include <functional>

namespace eng {
class Node;
}

// Returns the listener, which the engine's dispatcher holds (and drops with the node).
eng::EventListenerTouchOneByOne* luListenToTouches(eng::Node* node, bool swallow,
                                                   std::function<bool(eng::Touch*, eng::Event*)> began,
                                                   std::function<void(eng::Touch*, eng::Event*)> moved,
                                                   std::function<void(eng::Touch*, eng::Event*)> ended,
                                                   std::function<void(eng::Touch*, eng::Event*)> cancelled);

// The same for a touch behaviour: binds the listener to its virtual onTouchBegan, onTouchMoved,
// onTouchEnded and onTouchCancelled, so a derived behaviour's overrides run.
template <class Behaviour>
eng::EventListenerTouchOneByOne* luListenToTouches(Behaviour* behaviour, bool swallow) {
    return luListenToTouches(
        behaviour, swallow,
        [behaviour](eng::Touch* t, eng::Event* e) { return behaviour->onTouchBegan(t, e); },
        [behaviour](eng::Touch* t, eng::Event* e) { behaviour->onTouchMoved(t, e); },
        [behaviour](eng::Touch* t, eng::Event* e) { behaviour->onTouchEnded(t, e); },
        [behaviour](eng::Touch* t, eng::Event* e) { behaviour->onTouchCancelled(t, e); });
}
