// ZoNodeStyleT<T>: applies a parsed node style to a node of kind T. Every kind runs the
// plain-node keys first (positions in their frames, docking, scale, anchor, size, visibility,
// rotation, tag, drawing order), then its own keys; within a pass the keys go in ascending
// key number, so a dock uses the scale and anchor the node had before this style.
// Depends on: ZoNodeStyleTypes.h, SZoNodeStyleParseData.h; the engine's node kinds.
//
// NOTE: the frame keys other than "xy", "x" and "y" need the node to have a parent; on a node
// without one they are skipped with a log line. Engine thread only.
#pragma once

#include "widgets/SZoNodeStyleParseData.h"
#include "widgets/ZoNodeStyleTypes.h"

namespace eng {
class LabelAtlas;
class LabelProtocol;
class LabelTTF;
class Layer;
class Menu;
class MenuItemImage;
class MenuItemLabel;
class MenuItemSprite;
class Node;
class ProgressTimer;
class Sprite;
} // namespace eng

template <typename T> class ZoNodeStyleT {
public:
    static void apply(T* node, const ZoNodeStyleMap& map);
    // Only the keys of kind T, without the plain-node pass.
    static void applyOwn(T* node, const ZoNodeStyleMap& map);
};

// The tag of the darkening mask that "press-mask-on" puts on a menu item's pressed image.
constexpr int kZoPressMaskTag = 8001;

// The plain-node pass.
template <> class ZoNodeStyleT<eng::Node> {
public:
    static void apply(eng::Node* node, const ZoNodeStyleMap& map);
    // The position "dock" (against `box`, from (0,0)) would give the node, before the dock
    // offset: its centre on the chosen sides, inside or just outside, corrected for its
    // anchor (none when the anchor is ignored for positioning).
    static eng::Vec2 dockPosition(const eng::Node* node, EZoPositionDockType dock, bool inside, const eng::Size& box);
};

// The label interface is not a node kind of its own: a node that has it also gets the
// plain-node pass.
template <> class ZoNodeStyleT<eng::LabelProtocol> {
public:
    static void apply(eng::LabelProtocol* label, const ZoNodeStyleMap& map);
    static void applyOwn(eng::LabelProtocol* label, const ZoNodeStyleMap& map);
};

// Every other kind: the plain-node pass, then its own keys. T must be complete where this is
// used.
template <typename T> void ZoNodeStyleT<T>::apply(T* node, const ZoNodeStyleMap& map) {
    if (!node) return;
    ZoNodeStyleT<eng::Node>::apply(node, map);
    applyOwn(node, map);
}

template <> void ZoNodeStyleT<eng::Sprite>::applyOwn(eng::Sprite*, const ZoNodeStyleMap&);
template <> void ZoNodeStyleT<eng::LabelTTF>::applyOwn(eng::LabelTTF*, const ZoNodeStyleMap&);
template <> void ZoNodeStyleT<eng::LabelAtlas>::applyOwn(eng::LabelAtlas*, const ZoNodeStyleMap&);
template <> void ZoNodeStyleT<eng::MenuItemLabel>::applyOwn(eng::MenuItemLabel*, const ZoNodeStyleMap&);
template <> void ZoNodeStyleT<eng::Menu>::applyOwn(eng::Menu*, const ZoNodeStyleMap&);
template <> void ZoNodeStyleT<eng::Layer>::applyOwn(eng::Layer*, const ZoNodeStyleMap&);
template <> void ZoNodeStyleT<eng::ProgressTimer>::applyOwn(eng::ProgressTimer*, const ZoNodeStyleMap&);
template <> void ZoNodeStyleT<eng::MenuItemSprite>::applyOwn(eng::MenuItemSprite*, const ZoNodeStyleMap&);
template <> void ZoNodeStyleT<eng::MenuItemImage>::applyOwn(eng::MenuItemImage*, const ZoNodeStyleMap&);
