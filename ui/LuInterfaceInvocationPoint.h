// A unit that runs an action with a point (drag and click positions).
// Depends on: LuInterfaceUnit, engine Types.
#pragma once

#include "engine/core/Types.h"
#include "ui/LuInterfaceUnit.h"

class LuInterfaceInvocationPoint : public LuInterfaceUnit {
public:
    virtual void invoke(const eng::Vec2& point) = 0;

protected:
    LuInterfaceInvocationPoint() = default;
    ~LuInterfaceInvocationPoint() = default;
};
