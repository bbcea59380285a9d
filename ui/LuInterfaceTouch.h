// A unit that reacts to touches. The list operations exist for units that take touches
// from their owner; the touch behaviours of this layer take them from the engine directly.
// Depends on: LuInterfaceUnit, LuTouch.
#pragma once

#include "ui/LuInterfaceUnit.h"
#include "ui/LuTouch.h"

#include <vector>

class LuInterfaceTouch : public LuInterfaceUnit {
public:
    virtual void zrTouchesBegan(const std::vector<LuTouch*>&) {}
    virtual void zrTouchesMoved(const std::vector<LuTouch*>&) {}
    virtual void zrTouchesEnded(const std::vector<LuTouch*>&) {}
    virtual void zrTouchesCancelled(const std::vector<LuTouch*>&) {}

protected:
    LuInterfaceTouch() = default;
    ~LuInterfaceTouch() = default;
};
