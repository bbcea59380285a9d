// luListenToTouches: scene-graph touch listener for a touch behaviour. Depends on: engine
// Director, EventDispatcher.
#include "ui/LuTouchListener.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

// Builds a one-touch-at-a-time listener from four callbacks and ties it to the node's place in the
// scene graph. The template in the header calls this with lambdas that hold a plain pointer to the
// behaviour, so the listener must not outlive that node.
eng::EventListenerTouchOneByOne* luListenToTouches(eng::Node* node, bool swallow,
                                                   std::function<bool(eng::Touch*, eng::Event*)> began,
                                                   std::function<void(eng::Touch*, eng::Event*)> moved,
                                                   std::function<void(eng::Touch*, eng::Event*)> ended,
                                                   std::function<void(eng::Touch*, eng::Event*)> cancelled) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Swallowing applies to touches for which the began callback returns true.
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    listener->onTouchCancelled = std::move(cancelled);
    // Registered last, so the callbacks are in place before a touch can arrive.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}
