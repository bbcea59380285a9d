// ZoWidgetTemplateT<T, ZoClassNull>: the widget kit's helpers for a node of kind T;
// setNodeStyle parses a style text and applies it whole, only its position keys or only the
// rest. Depends on: ZoNodeStyleParser, ZoNodeStyleT, ZoClassNull, engine Log.
#pragma once

#include "core/ZoString.h"
#include "engine/core/Log.h"
#include "widgets/ZoClassNull.h"
#include "widgets/ZoNodeStyleParser.h"
#include "widgets/ZoNodeStyleT.h"

template <typename T, typename TBase> class ZoWidgetTemplateT;

template <typename T> class ZoWidgetTemplateT<T, ZoClassNull> {
public:
    // An empty style, or one whose chosen part is empty, does nothing. False with a log line
    // when the node is null or not a T.
    static bool setNodeStyle(eng::Node* node, const ZoString& style,
                             EZoNodeStyleOptionType option = EZoNodeStyleOptionType::All) {
        if (!node) {
            ENG_WARN("ZoWidgetTemplateT", "setNodeStyle: no node for style '%s'", static_cast<const char*>(style));
            return false;
        }
        if (style.getLength() == 0) return true;
        T* target = dynamic_cast<T*>(node);
        if (!target) {
            ENG_WARN("ZoWidgetTemplateT", "setNodeStyle: the node is not of the style's kind");
            return false;
        }
        ZoNodeStyleMap map;
        if (ZoNodeStyleParser::parseForOption(style, option, map)) ZoNodeStyleT<T>::apply(target, map);
        return true;
    }
};
