// A unit that runs an action of its owner when asked (a button's handler call).
// Depends on: LuInterfaceUnit.
#pragma once

#include "ui/LuInterfaceUnit.h"

class LuInterfaceInvocation : public LuInterfaceUnit {
public:
    virtual void invoke() = 0;

protected:
    LuInterfaceInvocation() = default;
    ~LuInterfaceInvocation() = default;
};
