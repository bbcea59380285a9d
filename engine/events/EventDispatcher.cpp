// EventDispatcher: listener registry, scene-graph ordering, touch claiming and keys.
#include "engine/events/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <exception>

namespace eng {
namespace {
// Keeps the registered listeners and hands each touch or key to them in order: negative fixed
// priorities, then scene nodes from the topmost drawn down, then positive priorities. A touch goes
// first to the one-by-one listeners, which may claim it when it begins and so receive its later
// phases, and then, unless swallowed or stopped, to the all-at-once listeners. Handlers may add or
// remove listeners while being called: _dispatching counts the nested dispatches, and until the
// outermost one ends, additions wait in _toAdd and releases in _toRelease.
const char* kTag = "EventDispatcher";

// A listener's exception is logged and does not stop the dispatch.
template <class F> auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "listener threw: %s", e.what());
    } catch (...) {
        ENG_WARN(kTag, "listener threw");
    }
    // After a throw the caller gets a value-initialized result: false for onTouchBegan, so a
    // listener that threw claims nothing.
    return decltype(f())();
}

template <class T> bool eraseFirst(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}
} // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (Touch* t : _touches) t->release();
}

// Takes the registry's own reference, which detach or flushPending gives back. During a dispatch
// the listener waits in _toAdd, so _listeners does not change under a running loop, and _pending
// keeps it out of that dispatch.
void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    listener->_order = ++_nextOrder;
    listener->_pending = _dispatching > 0;
    if (listener->_pending)
        _toAdd.push_back(listener);
    else
        _listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        ENG_WARN(kTag, "scene-graph listener: null listener or node");
        return;
    }
    if (listener->_registered) {
        ENG_WARN(kTag, "listener is already registered");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    // The node index is updated at once, even during a dispatch; orderedListeners filters out the
    // pending ones.
    _byNode[node].push_back(listener);
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) {
        ENG_WARN(kTag, "fixed-priority listener: null listener");
        return;
    }
    // The sign places a listener before or after the scene-graph ones, which carry 0 themselves.
    if (priority == 0) {
        ENG_WARN(kTag, "fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (listener->_registered) {
        ENG_WARN(kTag, "listener is already registered");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    addListener(listener);
}

// Undoes a registration; a second call for the same listener does nothing, so callers may pass
// lists with repeats.
void EventDispatcher::detach(EventListener* listener) {
    if (!listener->_registered) return;
    listener->_registered = false;
    if (listener->_node) {
        auto it = _byNode.find(listener->_node);
        if (it != _byNode.end()) {
            eraseFirst(it->second, listener);
            if (it->second.empty()) _byNode.erase(it);
        }
        listener->_node = nullptr;
    }
    // Without its claims the listener gets no later phase of a touch it had taken, even if it is
    // registered again before the touch ends.
    if (listener->_type == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouchIds.clear();
    if (_dispatching > 0) {
        _toRelease.push_back(listener); // may be mid-call: released after the dispatch
        return;
    }
    if (!eraseFirst(_listeners, listener)) eraseFirst(_toAdd, listener);
    // This may destroy the listener, so nothing may use it afterwards.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) detach(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // Works on a copy, because detach edits this vector and erases the map entry along with
        // its last listener.
        std::vector<EventListener*> listeners = it->second;
        for (EventListener* l : listeners) detach(l);
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = _listeners;
    all.insert(all.end(), _toAdd.begin(), _toAdd.end());
    for (EventListener* l : all) detach(l);
}

std::size_t EventDispatcher::getListenerCount() const {
    std::size_t n = 0;
    // Listeners detached during a dispatch stay in the lists until flushPending, so the count goes
    // by _registered, not by list size.
    for (const EventListener* l : _listeners) n += l->_registered ? 1 : 0;
    for (const EventListener* l : _toAdd) n += l->_registered ? 1 : 0;
    return n;
}

// Applies the changes put off during a dispatch. Removals come before additions: a listener
// removed and added again by a handler sits in both lists, and erasing from _listeners first drops
// the old entry and keeps the new one.
void EventDispatcher::flushPending() {
    std::vector<EventListener*> dropped;
    dropped.swap(_toRelease);
    for (EventListener* l : dropped)
        if (!eraseFirst(_listeners, l)) eraseFirst(_toAdd, l);
    for (EventListener* l : _toAdd) l->_pending = false;
    _listeners.insert(_listeners.end(), _toAdd.begin(), _toAdd.end());
    _toAdd.clear();
    // Released last, when no list holds the pointers any more; a destructor run from here may call
    // back into the dispatcher.
    for (EventListener* l : dropped) l->release();
}

// Asked right before each call rather than when the order is built, since an earlier handler may
// have disabled a listener or paused its node. Fixed-priority listeners have no node to check.
bool EventDispatcher::isAvailable(const EventListener* listener) const {
    if (!listener->_registered || !listener->_enabled) return false;
    const Node* node = listener->_node;
    return !node || (node->_running && !node->_paused);
}

// Records the nodes that have listeners, in draw order. Children with local z -1, 0 and 2 give the
// -1 subtree, the node itself, then the 0 and 2 subtrees. The sort must come first, as the loop
// expects the negative children in front.
void EventDispatcher::collectSceneGraph(Node* node, std::vector<Node*>& order) const {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectSceneGraph(children[i], order);
    if (_byNode.count(node)) order.push_back(node);
    for (; i < children.size(); ++i) collectSceneGraph(children[i], order);
}

std::vector<Node*> EventDispatcher::sceneGraphOrder() const {
    std::vector<Node*> drawOrder;
    if (_byNode.empty()) return drawOrder;
    if (Scene* scene = Director::getInstance()->getRunningScene()) collectSceneGraph(scene, drawOrder);
    return drawOrder;
}

// Priorities 3, -1 and -5 give -5, -1, the scene-graph listeners, then 3; equal priorities keep
// registration order. The returned pointers stay valid through the dispatch because detach puts
// off the release until its end.
std::vector<EventListener*> EventDispatcher::orderedListeners(int type, const std::vector<Node*>& drawOrder) const {
    const auto wanted = [type](const EventListener* l) {
        return static_cast<int>(l->_type) == type && l->_registered && !l->_pending;
    };
    std::vector<EventListener*> out, after;
    for (EventListener* l : _listeners) {
        if (!wanted(l) || l->_node) continue;
        (l->_fixedPriority < 0 ? out : after).push_back(l);
    }
    const auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return a->_order < b->_order;
    };
    std::sort(out.begin(), out.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    // Topmost drawn first; a node's own listeners in registration order. Nodes that are not
    // in the running scene are not in drawOrder, so their listeners are left out.
    for (auto n = drawOrder.rbegin(); n != drawOrder.rend(); ++n) {
        auto it = _byNode.find(*n);
        if (it == _byNode.end()) continue; // removed by an earlier handler of this dispatch
        for (EventListener* l : it->second)
            if (wanted(l)) out.push_back(l);
    }
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    // Cancelled still passes while input is held, as setInputHeld relies on it to end the live
    // touches.
    if (_inputHeld && phase != TouchPhase::Cancelled) return;
    auto found = std::find_if(_touches.begin(), _touches.end(), [id](const Touch* t) { return t->getId() == id; });
    Touch* touch = found == _touches.end() ? nullptr : *found;
    if (phase == TouchPhase::Began) {
        // The id is still live, so its old touch is cancelled first; that call also drops it from
        // _touches, and the pointer is replaced just below.
        if (touch) dispatchTouch(TouchPhase::Cancelled, id, touch->getLocation());
        touch = Touch::create(id, location);
        touch->retain();
        _touches.push_back(touch);
    } else {
        // A finger still down after cancelAllTouches keeps sending moves; its id is no longer
        // known, so they end here.
        if (!touch) return;
        touch->moveTo(location);
    }
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    ++_dispatching;
    EventTouch event(phase);
    event.setTouches({touch});
    bool swallowed = false;
    const std::vector<Node*> drawOrder = sceneGraphOrder();
    for (EventListener* base : orderedListeners(static_cast<int>(EventListener::Type::TouchOneByOne), drawOrder)) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (phase == TouchPhase::Began) {
            if (!isAvailable(l) || !l->onTouchBegan) continue;
            event.setCurrentTarget(l->_node);
            const bool claimed = guarded([&] { return l->onTouchBegan(touch, &event); });
            // The handler may have removed its own listener; a claim added now would outlive the
            // clearing done by detach.
            if (claimed && l->_registered) {
                l->_claimedTouchIds.push_back(id);
                if (l->_swallowTouches) swallowed = true;
            }
        } else {
            auto claim = std::find(l->_claimedTouchIds.begin(), l->_claimedTouchIds.end(), id);
            if (claim == l->_claimedTouchIds.end()) continue;
            // Erased before the handler runs, since the handler may detach the listener, which
            // clears the list and invalidates claim.
            if (ending) l->_claimedTouchIds.erase(claim);
            // Set before the availability check, so a swallowing claimer on a paused node still
            // keeps the touch from the all-at-once listeners.
            if (l->_swallowTouches) swallowed = true;
            if (!isAvailable(l)) continue;
            event.setCurrentTarget(l->_node);
            const auto& handler = phase == TouchPhase::Moved   ? l->onTouchMoved
                                  : phase == TouchPhase::Ended ? l->onTouchEnded
                                                               : l->onTouchCancelled;
            if (handler) guarded([&] { handler(touch, &event); });
        }
        // Swallowing cuts the loop short only at Began. Several listeners may hold a claim, when
        // those asked earlier did not swallow, and each must still get the later phases.
        if (event.isStopped() || (phase == TouchPhase::Began && swallowed)) break;
    }
    if (!swallowed && !event.isStopped()) {
        const std::vector<Touch*> touches{touch};
        // Built only now, so listeners removed by the handlers above are left out.
        for (EventListener* base :
             orderedListeners(static_cast<int>(EventListener::Type::TouchAllAtOnce), drawOrder)) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (!isAvailable(l)) continue;
            event.setCurrentTarget(l->_node);
            const auto& handler = phase == TouchPhase::Began   ? l->onTouchesBegan
                                  : phase == TouchPhase::Moved ? l->onTouchesMoved
                                  : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                               : l->onTouchesCancelled;
            if (handler) guarded([&] { handler(touches, &event); });
            if (event.isStopped()) break;
        }
    }
    if (ending) {
        // Claimers that were skipped (stopped propagation, off the stage) forget it too.
        for (auto* list : {&_listeners, &_toAdd})
            for (EventListener* l : *list)
                if (l->_type == EventListener::Type::TouchOneByOne) {
                    // A claim left behind would send the next touch with the same id to a listener
                    // that never accepted it.
                    auto& ids = static_cast<EventListenerTouchOneByOne*>(l)->_claimedTouchIds;
                    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
                }
        eraseFirst(_touches, touch);
        touch->release();
    }
    if (--_dispatching == 0) flushPending();
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    // Presses and releases are both dropped while input is held; keys have no cancel phase as
    // touches do.
    if (_inputHeld) return;
    ++_dispatching;
    EventKeyboard event(code, pressed);
    for (EventListener* base : orderedListeners(static_cast<int>(EventListener::Type::Keyboard), sceneGraphOrder())) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!isAvailable(l)) continue;
        event.setCurrentTarget(l->_node);
        const auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) guarded([&] { handler(code, &event); });
        if (event.isStopped()) break;
    }
    if (--_dispatching == 0) flushPending();
}

void EventDispatcher::setInputHeld(bool held) {
    if (held == _inputHeld) return;
    // Set before cancelling, so a touch that a cancel handler tries to begin is refused.
    _inputHeld = held;
    if (held) cancelAllTouches();
}

void EventDispatcher::cancelAllTouches() {
    // Ids and places are copied because each cancel erases from _touches. A touch that a handler
    // has ended meanwhile is not found and is skipped.
    std::vector<std::pair<int, Vec2>> live;
    for (const Touch* t : _touches) live.emplace_back(t->getId(), t->getLocation());
    for (const auto& t : live) dispatchTouch(TouchPhase::Cancelled, t.first, t.second);
}

} // namespace eng
