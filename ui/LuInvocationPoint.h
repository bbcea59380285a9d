// An invocation with a point (drag-or-click positions): calls the target's handler with a
// copy of the point. Holds one reference to the target.
// Depends on: engine Node, LuInterfaceInvocationPoint, LuPointHandler.
#pragma once

#include "engine/core/Node.h"
#include "ui/LuInterfaceInvocationPoint.h"
#include "ui/LuPointHandler.h"

class LuInvocationPoint : public eng::Node, public LuInterfaceInvocationPoint {
public:
    // Null when the target is null or the handler empty.
    static LuInvocationPoint* createWithTargetedAction(eng::Ref* target, LuPointHandler handler);
    template <class T>
    static LuInvocationPoint* createWithTargetedAction(T* target, void (T::*member)(eng::Vec2)) {
        return createWithTargetedAction(static_cast<eng::Ref*>(target), LuPointHandler(member));
    }

    virtual bool initWithTargetedAction(eng::Ref* target, LuPointHandler handler);
    void invoke(const eng::Vec2& point) override;

    eng::Ref* getTarget() const { return _target; }

    // NOTE: clean-up (removal with clean-up, a screen popped) drops the target reference, and
    // the invocation then does nothing. The usual target is the screen that holds the
    // button: a reference kept until destruction would be a cycle that keeps every popped
    // screen alive.
    void cleanup() override;

protected:
    LuInvocationPoint() = default;
    ~LuInvocationPoint() override;

private:
    eng::Ref* _target = nullptr; // one reference
    LuPointHandler _handler;
};
