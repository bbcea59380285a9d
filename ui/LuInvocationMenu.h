// The invocation of a button: calls the target's handler with the invocation's parent node
// (the button) as the sender. Holds one reference to the target
// (none to a screen it sits on, LuInvocationTarget).
// Depends on: engine Node, LuInterfaceInvocation, LuMenuHandler.
#pragma once

#include "engine/core/Node.h"
#include "ui/LuInvocationTarget.h"
#include "ui/LuInterfaceInvocation.h"
#include "ui/LuMenuHandler.h"

class LuInvocationMenu : public eng::Node, public LuInterfaceInvocation {
public:
    // Null when the target is null or the handler empty.
    static LuInvocationMenu* createWithTargetedAction(eng::Ref* target, LuMenuHandler handler);
    template <class T> static LuInvocationMenu* createWithTargetedAction(T* target, void (T::*member)(eng::Ref*)) {
        return createWithTargetedAction(static_cast<eng::Ref*>(target), LuMenuHandler(member));
    }

    virtual bool initWithTargetedAction(eng::Ref* target, LuMenuHandler handler);
    // Calls the handler on the target, the sender being this node's parent. No target: nothing.
    void invoke() override;

    // Null when there is none, or the target is gone.
    eng::Ref* getTarget() const { return _target.get(); }

    // Settles how the target is held (LuInvocationTarget): a button aimed at the screen it
    // sits on holds no reference to it, so a popped screen is freed, and one pushed again
    // still works.
    void onEnter() override;

protected:
    LuInvocationMenu() = default;
    ~LuInvocationMenu() override = default;

private:
    LuInvocationTarget _target;
    LuMenuHandler _handler;
};
