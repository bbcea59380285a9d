// An invocation with a point (drag-or-click positions): calls the target's handler with a
// copy of the point. Holds one reference to the target
// (none to a screen it sits on, LuInvocationTarget).
// Depends on: engine Node, LuInterfaceInvocationPoint, LuPointHandler.
#pragma once

#include "engine/core/Node.h"
#include "ui/LuInvocationTarget.h"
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

    // Null when there is none, or the target is gone.
    eng::Ref* getTarget() const { return _target.get(); }

    // Settles how the target is held (LuInvocationTarget): a button aimed at the screen it
    // sits on holds no reference to it, so a popped screen is freed, and one pushed again
    // still works.
    void onEnter() override;

protected:
    LuInvocationPoint() = default;
    ~LuInvocationPoint() override = default;

private:
    LuInvocationTarget _target;
    LuPointHandler _handler;
};
