// The scene-graph node: children ordered by z, a 2-D transform, opacity and tint, stage
// events, per-node timers and actions. Depends on: Ref, Types, Scheduler, ActionManager,
// EventDispatcher (through the Director), Renderer (drawing only).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- children -----------------------------------------------------------------------
    // Children with equal z keep the order in which they were added (or last reordered).
    // Adding a child that already has a parent is refused with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Removing a child that is not ours is ignored. With cleanup its actions and timers
    // (and those of its subtree) are stopped.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    // Moves the child to z; it then draws after every sibling of the same z.
    void reorderChild(Node* child, int localZOrder);
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }
    // Stable sort of the children by (z, arrival); done lazily before drawing and dispatch.
    void sortAllChildren();

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // --- transform ----------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The uniform scale; meaningful when both axes agree (returns scaleX).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // Fractions of the content size; (0,0) for a plain node.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    // When set, the node's (0,0) corner sits at its position whatever the anchor; rotation
    // and scale still turn about the anchor.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }

    // The content rectangle (0,0)-(content size) through the node-to-parent transform, as an
    // axis-aligned box in the parent's space.
    virtual Rect getBoundingBox() const;

    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- look ---------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    // The node's own opacity. Children are not affected unless cascading is switched on.
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return _opacity; }
    // Opacity as drawn: own opacity times that of every cascading ancestor chain above.
    uint8_t getDisplayedOpacity() const;
    // When on, this node's displayed opacity multiplies into its children's.
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _color; }

    // --- stage --------------------------------------------------------------------------
    // NOTE: order matters to the UI layer's counted pause. onEnter: running = true, children
    // enter, then resume(). onExit: pause(), children exit, then running = false.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Pause or resume this node's timers, actions and event listeners (not its children's).
    // A node is paused from construction until it enters the stage.
    virtual void pause();
    virtual void resume();
    // Stops the actions and timers of this node and its whole subtree.
    virtual void cleanup();

    // --- timers -------------------------------------------------------------------------
    // repeat counts the runs after the first (0 = run once). Scheduling a key that is
    // already scheduled replaces it. See Scheduler for timing and re-entrancy rules.
    void schedule(const SchedulerFunc& callback, const std::string& key, float interval = 0,
                  unsigned int repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame under the key "update".
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- actions ------------------------------------------------------------------------
    // Starts the action on this node (the action manager retains both). Returns the action.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- drawing ------------------------------------------------------------------------
    // Draws this node only. `world` maps node space to world points; `alpha` is the
    // displayed opacity. Node itself draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& world, uint8_t alpha);
    // Draws the subtree: children with z < 0, this node, then the others. An invisible node
    // skips its whole subtree.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentAlpha);
    void visit(Renderer& renderer) { visit(renderer, AffineTransform::identity(), 255); }

    // --- redraw tracking ----------------------------------------------------------------
    // Any visible change marks the scene dirty; the director skips drawing when it is not.
    static void markSceneDirty() { sSceneDirty = true; }
    static bool isSceneDirty() { return sSceneDirty; }
    static void clearSceneDirty() { sSceneDirty = false; }

protected:
    Node();
    void markTransformDirty() {
        _transformDirty = true;
        sSceneDirty = true;
    }

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _childrenOrderDirty = false;
    int _localZOrder = 0;
    unsigned long long _orderOfArrival = 0;
    int _tag = kInvalidTag;
    std::string _name;

    Vec2 _position;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    float _skewX = 0, _skewY = 0;
    Vec2 _anchorPoint;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    bool _visible = true;
    uint8_t _opacity = 255;
    bool _cascadeOpacity = false;
    Color3B _color;

    bool _running = false;
    // True until the node enters the stage, and after pause(); the services take it as the
    // initial state of anything scheduled for this node.
    bool _paused = true;

private:
    friend class EventDispatcher;
    void addChildInternal(Node* child, int localZOrder, int tag);
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    static bool sSceneDirty;
    static unsigned long long sNextArrival;
};

} // namespace eng
