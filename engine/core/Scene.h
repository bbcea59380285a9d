// The root of a screen's node tree, run by the Director. Its size is the window's design size.
// Depends on: Node, Director.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace eng
