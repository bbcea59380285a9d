// The invocation of a button: calls the target's handler with the invocation's parent node
// (the button) as the sender. Holds one reference to the target.
// Depends on: engine Node, LuInterfaceInvocation, LuMenuHandler.
#pragma once

#include "engine/core/Node.h"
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

    eng::Ref* getTarget() const { return _target; }

    // NOTE: clean-up (removal with clean-up, a screen popped) drops the target reference, and
    // the invocation then does nothing. The usual target is the screen that holds the
    // button: a reference kept until destruction would be a cycle that keeps every popped
    // screen alive.
    void cleanup() override;

protected:
    LuInvocationMenu() = default;
    ~LuInvocationMenu() override;

private:
    eng::Ref* _target = nullptr; // one reference
    LuMenuHandler _handler;
};
