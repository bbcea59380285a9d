// Delivers touches and keys to listeners. Depends on: EventListener*, Touch, Node, Director
// (for the running scene).
//
// Order: fixed priorities < 0 (lowest first), then scene-graph listeners in reverse
// drawing order of the running scene (topmost drawn first; invisible nodes are ordered as
// if drawn; several listeners of one node in registration order), then fixed priorities
// > 0. Equal priorities keep registration order. The order is computed from the tree at
// each dispatch.
// Delivery: a listener receives nothing while disabled, and a scene-graph listener nothing
// while its node is paused or not in the running scene. At touch began each one-at-a-time
// listener is offered the touch in order; true claims it, and a swallowing claimer ends the
// offer. Moves, ends and cancels go only to the claimers, in the same order. All-at-once
// listeners then get the touches that no swallowing listener claimed.
// Re-entrancy: listeners added during a dispatch take part from the next dispatch; a
// listener removed during a dispatch receives nothing more, and is released afterwards.
// NOTE: engine thread only.
#pragma once

#include "engine/events/EventTouch.h"
#include "engine/events/KeyCode.h"
#include "engine/core/Types.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class EventListener;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener. A listener registers once; registering a
    // registered listener again, or a null one, is refused with a log line.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority 0 is reserved for scene-graph listeners and refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Called by Node's destructor too, so no listener outlives its node.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::size_t getListenerCount() const;

    // Synthetic input; the backend's input translation uses the same calls.
    // `location` is in world points. Moves/ends of an unknown id are ignored; a began with
    // a live id cancels the old touch first.
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void dispatchKey(KeyCode code, bool pressed);
    // Cancels every touch in progress (e.g. when the app goes to the background).
    void cancelAllTouches();
    std::size_t getActiveTouchCount() const { return _touches.size(); }
    // While held, touches and keys are dropped (a window covered by a modal dialog); holding
    // cancels the touches in progress.
    void setInputHeld(bool held);
    bool isInputHeld() const { return _inputHeld; }

private:
    void addListener(EventListener* listener);
    void detach(EventListener* listener);
    bool isAvailable(const EventListener* listener) const;
    // Listeners of one type in delivery order; `drawOrder` is the running scene's nodes with
    // listeners in drawing order, computed once per dispatch.
    std::vector<EventListener*> orderedListeners(int type, const std::vector<Node*>& drawOrder) const;
    std::vector<Node*> sceneGraphOrder() const;
    void collectSceneGraph(Node* node, std::vector<Node*>& order) const;
    void flushPending();

    std::vector<EventListener*> _listeners;                      // registered, retained
    std::unordered_map<Node*, std::vector<EventListener*>> _byNode;
    std::vector<EventListener*> _toAdd;                          // added during dispatch
    std::vector<EventListener*> _toRelease;                      // removed during dispatch
    std::vector<Touch*> _touches;                                // live touches, retained
    int _dispatching = 0;
    unsigned long long _nextOrder = 0;
    bool _inputHeld = false;
};

} // namespace eng
