// A window-sized node that places its (0,0) corner at its position whatever its anchor.
// Depends on: Node, Director.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace eng
