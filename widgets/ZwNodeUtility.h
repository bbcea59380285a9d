// ZwNodeUtility: node helpers of the widget kit. setNodeStyle applies a whole style text to
// a node as the first kind it is of: sprite, text label, atlas label, menu item of sprites,
// menu item of images, menu item with a label, menu, layer, progress bar, else plain node.
// Depends on: ZoWidgetTemplateT and the engine's node kinds.
#pragma once

#include "core/ZoString.h"

namespace eng {
class Node;
}

class ZwNodeUtility {
public:
    // False with a log line when `node` is null.
    static bool setNodeStyle(eng::Node* node, const ZoString& style);
};
