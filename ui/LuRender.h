// The base of every render that is also a node (labels, toggle images, node rows).
// Depends on: engine Node, LuInterfaceRender.
#pragma once

#include "engine/core/Node.h"
#include "ui/LuInterfaceRender.h"

class LuRender : public eng::Node, public LuInterfaceRender {
public:
    // Each concrete render answers these once, for the node and the unit alike.
    eng::Rect getBoundingBox() const override = 0;
    const eng::Size& getContentSize() const override = 0;
    void setOpacity(uint8_t opacity) override = 0;

protected:
    LuRender() = default;
    ~LuRender() override = default;
};
