// A unit that is drawn: it reports its box and size, takes an opacity, and may show a
// pressed or changed look when touched or clicked. Depends on: LuInterfaceUnit, engine Types.
#pragma once

#include "engine/core/Types.h"
#include "ui/LuInterfaceUnit.h"

#include <cstdint>

class LuInterfaceRender : public LuInterfaceUnit {
public:
    // The signatures match eng::Node's, so a render that is a node answers both with one
    // override.
    virtual eng::Rect getBoundingBox() const = 0;
    virtual const eng::Size& getContentSize() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    // A finger is down on the render / no finger is down on it any more / it was clicked.
    virtual void onTouchIn() {}
    virtual void onTouchOut() {}
    virtual void onClick() {}

protected:
    LuInterfaceRender() = default;
    ~LuInterfaceRender() = default;
};
