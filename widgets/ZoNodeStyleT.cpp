// ZoNodeStyleT: the plain-node pass and each kind's own keys. Depends on: the engine's
// Node, Director, Sprite, labels, menu and menu items, Layer, ProgressTimer; core/ZoPoolT
// (sprites of the kit).
#include "widgets/ZoNodeStyleT.h"

#include "core/ZoPoolT.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sdl/LabelAtlas.h"
#include "engine/sdl/LabelProtocol.h"
#include "engine/sdl/LabelTTF.h"
#include "engine/sdl/Menu.h"
#include "engine/sdl/MenuItemImage.h"
#include "engine/sdl/MenuItemLabel.h"
#include "engine/sdl/MenuItemSprite.h"
#include "engine/sdl/ProgressTimer.h"
#include "engine/sdl/Sprite.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using Key = EZoNodeStyleKeyType;
constexpr const char* kTag = "ZoNodeStyle";

// Gives a pointer into the map itself, valid only while the map and that entry live, or null when
// the key is absent. Callers can thus tell a key that was not given from one given as zero or off.
const SZoNodeStyleParseData* find(const ZoNodeStyleMap& map, Key key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Copies by length, not up to a terminator, so the result has exactly as many bytes as the text
// reports.
std::string textOf(const SZoNodeStyleParseData& data) {
    return std::string(static_cast<const char*>(data.text), size_t(data.text.getLength()));
}

// The parent a frame key needs, or null with a log line.
eng::Node* parentFor(eng::Node* node, Key key) {
    // Frame keys are worked out from the parent's size or space, so the node must already be added
    // to its parent when the style is applied. A missing parent costs just this key; the caller
    // goes on with the others.
    eng::Node* parent = node->getParent();
    if (!parent) ENG_WARN(kTag, "style key %d needs a node with a parent; skipped", static_cast<int>(key));
    return parent;
}

eng::Size windowSize() { return eng::Director::getInstance()->getWinSize(); }

// (u, v) of a normalised frame of size `box`: (-1,-1) its bottom-left, (1,1) its top-right.
float fromNormalised(float u, float extent) { return (u + 1) * extent / 2; }

// The number, clamped at 0, converted to an unsigned 32-bit integer (modulo 2^32, as such a
// conversion wraps), its low 8 bits. A negative number is not wrapped round to nearly opaque.
uint8_t lowByte(float number) {
    // Written as a negated test so that a NaN gives 0 as well.
    if (!(number > 0)) return 0;
    // The remainder is taken in double before the cast, because casting a float beyond 32 bits to
    // an integer is undefined. For example 255.9 gives 255, 256 gives 0 and 300 gives 44.
    const double d = std::fmod(std::trunc(double(number)), 4294967296.0);
    return static_cast<uint8_t>(static_cast<uint32_t>(d) & 0xff);
}

// A whole number of points, not negative.
float wholePoints(float number) {
    if (!(number > 0)) return 0;
    // The cap comes first, so a huge size stops there. Below it the fraction is dropped: 12.7
    // gives 12.
    return number >= 4294967295.0f ? 4294967295.0f : std::floor(number);
}

// Places the node for Dock, in the parent's box, or DockScreen, in the window. The two share
// DockInsideOn and DockOffset, which are looked up here and not handled in their own turn, since
// they mean nothing without a dock.
void applyDock(eng::Node* node, const ZoNodeStyleMap& map, Key key, const SZoNodeStyleParseData& data) {
    eng::Node* parent = parentFor(node, key);
    if (!parent) return;
    const SZoNodeStyleParseData* inside = find(map, Key::DockInsideOn);
    const SZoNodeStyleParseData* offset = find(map, Key::DockOffset);
    const auto dock = static_cast<EZoPositionDockType>(data.getInteger());
    const bool toScreen = key == Key::DockScreen;
    const eng::Size box = toScreen ? windowSize() : parent->getContentSize();
    // Without DockInsideOn the node docks inside. The position rests on the node's size, scale and
    // anchor as they are now; changing them later does not dock it again.
    eng::Vec2 p = ZoNodeStyleT<eng::Node>::dockPosition(node, dock, inside ? inside->getFlag() : true, box);
    // Added before the conversion below, so for DockScreen the offset is in window points, not in
    // the parent's own, perhaps scaled or turned, space.
    if (offset) p += offset->getPoint();
    node->setPosition(toScreen ? parent->convertToNodeSpace(p) : p);
}

} // namespace

// --- the plain-node pass ---------------------------------------------------------------------

eng::Vec2 ZoNodeStyleT<eng::Node>::dockPosition(const eng::Node* node, EZoPositionDockType dock, bool inside,
                                                const eng::Size& box) {
    // Finds where the node's centre must lie in the box, then shifts that to the point its
    // position refers to. Rotation is not taken into account.
    const eng::Size& size = node->getContentSize();
    const float w = size.width * node->getScaleX(), h = size.height * node->getScaleY();
    // The sign picks the side of the edge on which the node lies. With a box 100 wide and a node
    // 20 wide docked right, inside gives a centre of 100 - 10 = 90 (node from 80 to 100), outside
    // gives 110 (from 100 to 120).
    const float s = inside ? 1.0f : -1.0f;
    const int sides = static_cast<int>(dock);
    // An axis for which the dock names no side keeps this centre.
    eng::Vec2 p(box.width / 2, box.height / 2);
    // The dock is read as bits, each axis on its own, so a corner is one horizontal and one
    // vertical bit. If both bits of an axis are set, Right wins over Left and Top over Bottom.
    if (sides & static_cast<int>(EZoPositionDockType::Right))
        p.x = box.width - s * w / 2;
    else if (sides & static_cast<int>(EZoPositionDockType::Left))
        p.x = s * w / 2;
    if (sides & static_cast<int>(EZoPositionDockType::Top))
        p.y = box.height - s * h / 2;
    else if (sides & static_cast<int>(EZoPositionDockType::Bottom))
        p.y = s * h / 2;
    // A node that ignores its anchor is positioned by its bottom-left corner, the same as an
    // anchor of (0,0). For a width of 20 that moves a centre of 90 to 80; an anchor of (0.5,0.5)
    // moves nothing.
    const eng::Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? eng::Vec2() : node->getAnchorPoint();
    p += eng::Vec2((anchor.x - 0.5f) * w, (anchor.y - 0.5f) * h);
    return p;
}

// Entries take effect one by one in the map's order. Where two keys set the same thing, such as
// Scale and ScaleX, the one met later stays.
void ZoNodeStyleT<eng::Node>::apply(eng::Node* node, const ZoNodeStyleMap& map) {
    if (!node) return;
    for (const auto& entry : map) {
        const Key key = entry.first;
        const SZoNodeStyleParseData& data = entry.second;
        switch (key) {
        case Key::XY: node->setPosition(data.getPoint()); break;
        case Key::X: node->setPositionX(data.getNumber()); break;
        case Key::Y: node->setPositionY(data.getNumber()); break;
        case Key::XYT:
        case Key::XT:
        case Key::YT:
            if (eng::Node* parent = parentFor(node, key)) {
                const eng::Size& ps = parent->getContentSize();
                // Starts from the present position so that XT leaves y alone and YT leaves x
                // alone.
                eng::Vec2 p = node->getPosition();
                // A single number is put in both places; the tests below use just the one that
                // belongs to the key. XT of 0.5 in a parent 200 wide gives 1.5 * 200 / 2 = 150.
                const eng::Vec2 uv = key == Key::XYT ? data.getPoint() : eng::Vec2(data.getNumber(), data.getNumber());
                if (key != Key::YT) p.x = fromNormalised(uv.x, ps.width);
                if (key != Key::XT) p.y = fromNormalised(uv.y, ps.height);
                node->setPosition(p);
            }
            break;
        case Key::XYWorld:
        case Key::XWorld:
        case Key::YWorld:
        case Key::XYTWorld:
            if (eng::Node* parent = parentFor(node, key)) {
                // The present position is taken to world space first, so XWorld keeps the world y
                // and YWorld the world x. In a turned parent, both local coordinates may change
                // for that.
                eng::Vec2 world = parent->convertToWorldSpace(node->getPosition());
                if (key == Key::XYWorld) {
                    world = data.getPoint();
                } else if (key == Key::XWorld) {
                    world.x = data.getNumber();
                } else if (key == Key::YWorld) {
                    world.y = data.getNumber();
                } else {
                    const eng::Size win = windowSize();
                    world = eng::Vec2(fromNormalised(data.getPoint().x, win.width),
                                      fromNormalised(data.getPoint().y, win.height));
                }
                node->setPosition(parent->convertToNodeSpace(world));
            }
            break;
        case Key::Dock:
        case Key::DockScreen: applyDock(node, map, key, data); break;
        case Key::Scale: node->setScale(data.getNumber()); break;
        case Key::ScaleX: node->setScaleX(data.getNumber()); break;
        case Key::ScaleY: node->setScaleY(data.getNumber()); break;
        case Key::Anchor: node->setAnchorPoint(data.getPoint()); break;
        // Inverted, because the style says whether the anchor counts and the node stores whether
        // it is ignored.
        case Key::AnchorOn: node->setIgnoreAnchorPointForPosition(!data.getFlag()); break;
        case Key::ContentSize: node->setContentSize(data.getSize()); break;
        case Key::VisibleOn: node->setVisible(data.getFlag()); break;
        case Key::Rotation: node->setRotation(data.getNumber()); break;
        case Key::RotationX:
        case Key::RotationY:
            // NOTE: the engine's nodes turn in the plane only.
            ENG_WARN(kTag, "style key %d: no rotation about the x or y axis here; skipped", static_cast<int>(key));
            break;
        case Key::Tag: node->setTag(data.getInteger()); break;
        case Key::ZOrder:
            // With a parent the change goes through the parent, which holds the children in order;
            // a node without one just stores the value.
            if (eng::Node* parent = node->getParent())
                parent->reorderChild(node, data.getInteger());
            else
                node->setLocalZOrder(data.getInteger());
            break;
        default: break; // the parameters of a dock, and the keys of other kinds
        }
    }
}

// --- the kinds -------------------------------------------------------------------------------

template <> void ZoNodeStyleT<eng::Sprite>::applyOwn(eng::Sprite* sprite, const ZoNodeStyleMap& map) {
    for (const auto& entry : map) {
        const SZoNodeStyleParseData& data = entry.second;
        switch (entry.first) {
        case Key::Color: sprite->setColor(data.getByteColor()); break;
        case Key::Opacity: sprite->setOpacity(lowByte(data.getNumber())); break;
        // Image sets this rectangle too, so with both keys in one map the later one in the map's
        // order decides it.
        case Key::TextureRect: sprite->setTextureRect(data.getRect()); break;
        case Key::FlipXOn: sprite->setFlippedX(data.getFlag()); break;
        case Key::FlipYOn: sprite->setFlippedY(data.getFlag()); break;
        case Key::Image:
            // The sprite made here serves only to look the picture up; its texture and rectangle
            // are copied and it is not added to any node. The rectangle is needed because a
            // picture may be just a part of its texture.
            if (eng::Sprite* source = ZoPoolT<eng::Sprite>::create(data.text)) {
                sprite->setTexture(source->getTexture());
                sprite->setTextureRect(source->getTextureRect());
            } else {
                ENG_WARN(kTag, "image: no picture '%s'; the sprite keeps its own", static_cast<const char*>(data.text));
            }
            break;
        default: break;
        }
    }
}

void ZoNodeStyleT<eng::LabelProtocol>::applyOwn(eng::LabelProtocol* label, const ZoNodeStyleMap& map) {
    if (const SZoNodeStyleParseData* text = find(map, Key::Label)) label->setString(textOf(*text));
}

void ZoNodeStyleT<eng::LabelProtocol>::apply(eng::LabelProtocol* label, const ZoNodeStyleMap& map) {
    if (!label) return;
    // The label interface is not itself a node type here, hence the cast across. A label that is
    // no node skips the plain keys and still gets its text.
    if (auto* node = dynamic_cast<eng::Node*>(label)) ZoNodeStyleT<eng::Node>::apply(node, map);
    applyOwn(label, map);
}

template <> void ZoNodeStyleT<eng::LabelTTF>::applyOwn(eng::LabelTTF* label, const ZoNodeStyleMap& map) {
    for (const auto& entry : map) {
        const SZoNodeStyleParseData& data = entry.second;
        switch (entry.first) {
        case Key::Color: {
            const eng::Color3B c = data.getByteColor();
            // Goes to the text colour, not the node's colour, and the style's three bytes carry no
            // alpha, so the text becomes fully opaque.
            label->setTextColor(eng::Color4B(c.r, c.g, c.b, 255));
            break;
        }
        case Key::FontName:
            if (!label->setFontName(textOf(data)))
                ENG_WARN(kTag, "font-name: cannot open '%s'; the label keeps its font", static_cast<const char*>(data.text));
            break;
        case Key::FontSize: label->setFontSize(data.getNumber()); break;
        case Key::AligmentH: {
            // Only the sign counts: -1 is left, 0 centre, 1 right.
            const int a = data.getInteger();
            label->setHorizontalAlignment(a < 0 ? eng::TextHAlignment::Left
                                          : a > 0 ? eng::TextHAlignment::Right
                                                  : eng::TextHAlignment::Center);
            break;
        }
        case Key::AligmentV: {
            // Here a positive number is the top and a negative one the bottom, so the order of the
            // tests differs from the horizontal case.
            const int a = data.getInteger();
            label->setVerticalAlignment(a > 0 ? eng::TextVAlignment::Top
                                        : a < 0 ? eng::TextVAlignment::Bottom
                                                : eng::TextVAlignment::Center);
            break;
        }
        case Key::Dimension: {
            const eng::Size d = data.getSize();
            // Each side is cut to whole points and kept from going negative: 120.9 by -5 becomes
            // 120 by 0.
            label->setDimensions(eng::Size(wholePoints(d.width), wholePoints(d.height)));
            break;
        }
        case Key::Label: label->setString(textOf(data)); break;
        default: break;
        }
    }
}

template <> void ZoNodeStyleT<eng::LabelAtlas>::applyOwn(eng::LabelAtlas* label, const ZoNodeStyleMap& map) {
    ZoNodeStyleT<eng::LabelProtocol>::applyOwn(label, map);
}

// The label keys in an item's style are meant for the label it wraps, so they are passed to that
// label's own kind. A label of another kind gets its text through the item. Only the own-key
// passes run, so plain-node keys such as XY do not move the label inside its item.
template <> void ZoNodeStyleT<eng::MenuItemLabel>::applyOwn(eng::MenuItemLabel* item, const ZoNodeStyleMap& map) {
    eng::Node* label = item->getLabel();
    // A copy, since the label's size may change below and the old one is needed for the
    // comparison.
    const eng::Size before = label->getContentSize();
    if (auto* ttf = dynamic_cast<eng::LabelTTF*>(label))
        ZoNodeStyleT<eng::LabelTTF>::applyOwn(ttf, map);
    else if (auto* atlas = dynamic_cast<eng::LabelAtlas*>(label))
        ZoNodeStyleT<eng::LabelAtlas>::applyOwn(atlas, map);
    else
        ZoNodeStyleT<eng::LabelProtocol>::applyOwn(item, map);
    // The item follows a label that the style resized, as it does when its text is set.
    if (label->getContentSize() != before) item->setContentSize(label->getContentSize());
}

template <> void ZoNodeStyleT<eng::Menu>::applyOwn(eng::Menu* menu, const ZoNodeStyleMap& map) {
    // Pad has no effect without an alignment: the menu's items then stay where they are.
    const SZoNodeStyleParseData* alignment = find(map, Key::ButtonAlig);
    if (!alignment) return;
    const SZoNodeStyleParseData* pad = find(map, Key::Pad);
    // Tests for the key, not its value, so a padding of 0 is honoured and the default is used just
    // when Pad is absent.
    const float padding = pad ? pad->getNumber() : eng::Menu::kDefaultPadding;
    if (alignment->getFlag())
        menu->alignItemsHorizontallyWithPadding(padding);
    else
        menu->alignItemsVerticallyWithPadding(padding);
}

template <> void ZoNodeStyleT<eng::Layer>::applyOwn(eng::Layer* layer, const ZoNodeStyleMap& map) {
    if (const SZoNodeStyleParseData* keypad = find(map, Key::KeypadOn)) layer->setKeypadEnabled(keypad->getFlag());
}

template <> void ZoNodeStyleT<eng::ProgressTimer>::applyOwn(eng::ProgressTimer* bar, const ZoNodeStyleMap& map) {
    if (const SZoNodeStyleParseData* percentage = find(map, Key::Percentage)) bar->setPercentage(percentage->getNumber());
}

// Puts a dark copy of the pressed picture over it, or takes it away. The tag is the only record
// that the mask exists, so no other child of the pressed image may use it.
template <> void ZoNodeStyleT<eng::MenuItemSprite>::applyOwn(eng::MenuItemSprite* item, const ZoNodeStyleMap& map) {
    const SZoNodeStyleParseData* mask = find(map, Key::PressMaskOn);
    if (!mask) return;
    eng::Node* pressed = item->getSelectedImage();
    if (!pressed) {
        ENG_WARN(kTag, "press-mask-on: the item has no pressed image");
        return;
    }
    const int tag = kZoPressMaskTag;
    if (!mask->getFlag()) {
        pressed->removeChildByTag(tag);
        return;
    }
    // Applying the style again must not stack masks: one lets about 70% of the light through, two
    // would let through about 49%.
    if (pressed->getChildByTag(tag)) return;
    auto* image = dynamic_cast<eng::Sprite*>(pressed);
    // Null both when the pressed image is no sprite and when no sprite can be made from its
    // texture; the two cases share the warning below.
    eng::Sprite* shade = image ? ZoPoolT<eng::Sprite>::createWithTexture(image->getTexture()) : nullptr;
    if (!shade) {
        ENG_WARN(kTag, "press-mask-on: the pressed image is not a sprite with a picture");
        return;
    }
    // Without this the mask could show another part of the texture than the image does.
    shade->setTextureRect(image->getTextureRect());
    // Mirrored with its image, so the mask covers the same pixels.
    shade->setFlippedX(image->isFlippedX());
    shade->setFlippedY(image->isFlippedY());
    // Black tints the copied picture and leaves its transparent pixels clear, so the mask has the
    // picture's outline and not a full rectangle.
    shade->setColor(eng::Color3B::black());
    // Out of 255, so about 30% black.
    shade->setOpacity(76);
    // The mask's position is left unset; with the anchor ignored, its bottom-left corner sits on
    // that of the pressed image and the two coincide.
    shade->setIgnoreAnchorPointForPosition(true);
    // As a child of the pressed image, the mask moves, shows and hides with it.
    pressed->addChild(shade, 0, tag);
}

// A specialisation holds for its exact type and is not inherited, so the image item has to hand
// over to the sprite item's version itself.
template <> void ZoNodeStyleT<eng::MenuItemImage>::applyOwn(eng::MenuItemImage* item, const ZoNodeStyleMap& map) {
    ZoNodeStyleT<eng::MenuItemSprite>::applyOwn(item, map);
}
