// ZwNodeUtility: picks a node's style kind from its actual type. Depends on
// ZoWidgetTemplateT, the engine's node kinds.
#include "widgets/ZwNodeUtility.h"

#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sdl/LabelAtlas.h"
#include "engine/sdl/LabelTTF.h"
#include "engine/sdl/Menu.h"
#include "engine/sdl/MenuItemImage.h"
#include "engine/sdl/MenuItemLabel.h"
#include "engine/sdl/MenuItemSprite.h"
#include "engine/sdl/ProgressTimer.h"
#include "engine/sdl/Sprite.h"
#include "widgets/ZoWidgetTemplateT.h"

namespace {

// The first kind of the list that the node is.
template <typename Kind, typename... Rest> bool setAsFirstKind(eng::Node* node, const ZoString& style) {
    if (dynamic_cast<Kind*>(node)) return ZoWidgetTemplateT<Kind, ZoClassNull>::setNodeStyle(node, style);
    if constexpr (sizeof...(Rest) > 0)
        return setAsFirstKind<Rest...>(node, style);
    else
        return ZoWidgetTemplateT<eng::Node, ZoClassNull>::setNodeStyle(node, style);
}

} // namespace

bool ZwNodeUtility::setNodeStyle(eng::Node* node, const ZoString& style) {
    if (!node) {
        ENG_WARN("ZwNodeUtility", "setNodeStyle: no node for style '%s'", static_cast<const char*>(style));
        return false;
    }
    return setAsFirstKind<eng::Sprite, eng::LabelTTF, eng::LabelAtlas, eng::MenuItemSprite, eng::MenuItemImage,
                          eng::MenuItemLabel, eng::Menu, eng::Layer, eng::ProgressTimer>(node, style);
}
