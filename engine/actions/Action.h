// The base of every action: something that changes a node over time. Other layers derive
// their own actions from FiniteTimeAction, ActionInstant or ActionInterval. Depends on: Ref.
#pragma once

#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A new action of the same kind and settings, with a deferred release.
    virtual Action* clone() const = 0;
    // The opposite action, with a deferred release (nullptr when there is none).
    virtual Action* reverse() const = 0;

    virtual bool isDone() const { return true; }
    // Binds the action to `target` and resets its progress. Called once per run.
    virtual void startWithTarget(Node* target);
    // Ends the run; the target is forgotten.
    virtual void stop();
    // Advances by `dt` seconds; ActionManager calls it once per frame.
    virtual void step(float dt);
    // Applies progress `t` in [0, 1] (eased actions may pass values outside).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
};

} // namespace eng
