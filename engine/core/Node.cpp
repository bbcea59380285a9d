// Scene-graph node: children, transform, stage events, timers and actions.
#include "engine/core/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/events/Touch.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Shared by all nodes: a change to the tree or to a node's look raises it, even for a node that is
// not on stage.
bool Node::sSceneDirty = true;
// One rising counter for every parent. Only the order of the numbers among siblings matters, so
// gaps are harmless.
unsigned long long Node::sNextArrival = 0;

namespace {
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;
const char* kTag = "Node";
} // namespace

Node::Node() = default;

Node* Node::create() {
    Node* node = new Node();
    return finishCreate(node, node->init());
}

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : _children) {
        // A child that someone else still holds outlives this node, so its back pointer is cleared
        // before our reference goes.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    Director* director = Director::getInstance();
    // These three managers know the node by its address, so its entries must go before the memory
    // can be reused.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    sSceneDirty = true;
}

// --- children ---------------------------------------------------------------------------

// NOTE: the three forms do not call each other virtually, so a subclass that overrides all
// three (the UI's entity) runs its own bookkeeping once per add.
void Node::addChild(Node* child) {
    if (child) addChildInternal(child, child->_localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChildInternal(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) { addChildInternal(child, localZOrder, tag); }

void Node::addChildInternal(Node* child, int localZOrder, int tag) {
    if (!child) {
        ENG_WARN(kTag, "addChild: null child");
        return;
    }
    // A child is never moved silently from one parent to another: the caller has to remove it
    // first.
    if (child == this || child->_parent) {
        ENG_WARN(kTag, "addChild: the child already has a parent");
        return;
    }
    // This is the parent's own reference, given back by detachChild or by the destructor.
    child->retain();
    child->_tag = tag;
    insertChild(child, localZOrder);
    child->_parent = this;
    child->markTransformDirty();
    // Entering comes last, so the child's onEnter already sees its parent, tag and place. Under a
    // parent that is not running, the child enters later, with the parent's onEnter.
    if (_running) child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_orderOfArrival = ++sNextArrival;
    // The newcomer has the highest arrival number, so appending keeps the list sorted unless the
    // last child has a higher z. After a last z of 5, adding 5 keeps the order and adding 3 marks
    // it dirty. Once dirty, the last child proves nothing and the check is skipped.
    if (!_children.empty() && !_childrenOrderDirty) {
        const Node* last = _children.back();
        if (last->_localZOrder > z) _childrenOrderDirty = true;
    }
    _children.push_back(child);
    sSceneDirty = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    // A node that is not a child here is ignored, so removing twice does no harm.
    if (it == _children.end()) return;
    detachChild(static_cast<std::size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = _children[index];
    // NOTE: the child leaves the stage while still attached, so its onExit can see its
    // parent; it is detached only afterwards. Its exit code may remove it (or siblings)
    // itself, so hold it and look it up again.
    child->retain();
    if (child->_running) child->onExit();
    // Without cleanup, the timers and actions are only paused by onExit, so a node that is added
    // again can carry on with them.
    if (cleanup) child->cleanup();
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        _children.erase(it);
        child->_parent = nullptr;
        sSceneDirty = true;
        // Gives back the reference taken when the child was added. The release after this block
        // ends the temporary hold and may destroy the child.
        child->release();
    }
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may drop the last reference, so nothing may touch this node after the call.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Removed through the virtual removeChild, so derived bookkeeping stays in step.
    while (!_children.empty()) {
        Node* child = _children.back();
        std::size_t before = _children.size();
        removeChild(child, cleanup);
        // An unchanged size means the child is still last, so it is detached directly; otherwise
        // the loop would never end.
        if (_children.size() == before) detachChild(before - 1, cleanup); // override refused
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Only the first match in the current child order goes; other children with the same tag stay.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A fresh arrival number puts the child after siblings of equal z, even when its own z has not
    // changed.
    child->_orderOfArrival = ++sNextArrival;
    // The sort waits for sortAllChildren, so several reorders before a visit cost one sort.
    _childrenOrderDirty = true;
    sSceneDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        // Without a parent the value is only remembered; addChild(child) uses it later.
        _localZOrder = z;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::sortAllChildren() {
    if (!_childrenOrderDirty) return;
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        // Arrival numbers do not repeat, so ties are fully decided and the unstable std::sort
        // gives one result. Pairs of (z, arrival) (0,4), (0,2), (-1,7) become (-1,7), (0,2),
        // (0,4).
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenOrderDirty = false;
}

// --- transform --------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and comes from this node's content size alone; children
    // reaching outside do not widen it.
    return rectApplyTransform(Rect(0, 0, _contentSize.width, _contentSize.height), getNodeToParentTransform());
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    // Cancels the shift by the anchor below. With an anchor at (50,25) points and position
    // (10,20), the origin is (60,45), so an unscaled, unrotated node has its corner at (10,20).
    if (_ignoreAnchorPointForPosition) origin += anchor;

    // parent <- translate(origin) * rotate(clockwise) * skew * scale * translate(-anchor)
    AffineTransform m;
    m.a = _scaleX;
    m.d = _scaleY;
    if (_skewX != 0 || _skewY != 0) {
        AffineTransform skew;
        skew.c = std::tan(_skewX * kRadiansPerDegree);
        skew.b = std::tan(_skewY * kRadiansPerDegree);
        m = skew * m;
    }
    if (_rotation != 0) {
        const float r = -_rotation * kRadiansPerDegree; // clockwise on a y-up screen
        AffineTransform rot;
        rot.a = std::cos(r);
        rot.b = std::sin(r);
        // A rotation of 90 degrees gives b = -1 and c = 1, which turns the point (1,0) into
        // (0,-1).
        rot.c = -rot.b;
        rot.d = rot.a;
        m = rot * m;
    }
    AffineTransform unanchor;
    unanchor.tx = -anchor.x;
    unanchor.ty = -anchor.y;
    m = m * unanchor;
    // The origin is the outermost step, so it is added straight to the translation and is neither
    // scaled nor rotated.
    m.tx += origin.x;
    m.ty += origin.y;
    // Even this const call writes the cache. The returned reference points into it, so its
    // contents change at the next recomputation; copy it to keep a value.
    _transform = m;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives a default Vec2, which the caller cannot tell from a real touch at that
    // point.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// --- look -------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    sSceneDirty = true;
}

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
    sSceneDirty = true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned int value = _opacity;
    // The walk stops at the first ancestor that does not cascade, as visit does by handing down
    // 255. Products are formed in unsigned int, because 255 * 255 does not fit a byte; each level
    // rounds down, so 128 under 128 gives 64.
    for (const Node* p = _parent; p && p->_cascadeOpacity; p = p->_parent) value = value * p->_opacity / 255;
    return static_cast<uint8_t>(value);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    sSceneDirty = true;
}

void Node::setColor(const Color3B& color) {
    _color = color;
    sSceneDirty = true;
}

// --- stage ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the loop, so that a child added by another child's onEnter enters at once through
    // addChildInternal; the check in the loop then keeps it from entering twice.
    _running = true;
    // Index loop: a child's onEnter may add siblings (they enter through addChild).
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* child = _children[i];
        if (!child->_running) child->onEnter();
    }
    resume();
}

void Node::onExit() {
    // Mirrors onEnter: the node's own timers and actions stop first, then the children leave, and
    // _running drops last.
    pause();
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* child = _children[i];
        if (child->_running) child->onExit();
    }
    _running = false;
}

void Node::pause() {
    // Remembered because schedule and runAction pass it on, so work added during a pause starts
    // paused. Children are not paused by this call.
    _paused = true;
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    _paused = false;
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Reaches the whole subtree. Event listeners are left alone here and go in the destructor.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->cleanup();
}

// --- timers -----------------------------------------------------------------------------

void Node::schedule(const SchedulerFunc& callback, const std::string& key, float interval, unsigned int repeat,
                    float delay) {
    Director::getInstance()->getScheduler()->schedule(callback, this, key, interval, repeat, delay, _paused);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    // Interval 0 with repeat 0 asks for a single run once the delay has passed.
    schedule(callback, key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->unscheduleTimersForTarget(this); // the target's pause state outlives its timers
}

void Node::scheduleUpdate() {
    // The key is an ordinary timer key, so another timer of this node should not be named
    // "update": unscheduleUpdate goes by that name alone.
    schedule([this](float dt) { update(dt); }, "update");
}

void Node::unscheduleUpdate() { unschedule("update"); }

void Node::update(float) {}

// --- actions ----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a paused node is added paused and waits for resume().
    Director::getInstance()->getActionManager()->addAction(action, this, _paused);
    return action;
}

void Node::stopAction(Action* action) {
    // The target check keeps a node from stopping an action that was started on another one.
    if (action && action->getOriginalTarget() == this)
        Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- drawing ----------------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentAlpha) {
    // A hidden node skips its whole subtree, and its child sort waits until it is visible again.
    if (!_visible) return;
    const AffineTransform world = parentWorld * getNodeToParentTransform();
    const uint8_t alpha = static_cast<uint8_t>(static_cast<unsigned int>(_opacity) * parentAlpha / 255);
    // Without cascading, the children start again from full opacity, whatever this node and its
    // ancestors have.
    const uint8_t childAlpha = _cascadeOpacity ? alpha : 255;
    // Must precede the loops: the first one stops at the first child with z of 0 or more, so an
    // unsorted negative child would be drawn in front.
    sortAllChildren();
    std::size_t i = 0;
    // Index loops: drawing must not change the tree, but stay in bounds if it does.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, world, childAlpha);
    // Drawn between the two groups: with children at z -2, -1, 0 and 3, the first two lie behind
    // this node and the others in front.
    draw(renderer, world, alpha);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world, childAlpha);
}

} // namespace eng
