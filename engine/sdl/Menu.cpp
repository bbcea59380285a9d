// Menu: item layout and touch tracking. Depends on Layer, MenuItem, Director, EventDispatcher,
// EventListenerTouchOneByOne, Touch.
#include "engine/sdl/Menu.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sdl/MenuItem.h"

namespace eng {

// Lays out items in a row or column and turns a touch into item selection and activation. The
// listener set up in initWithArray forwards the touch phases to the handlers: began and moved ask
// itemForTouch which item is hit, ended activates the selected item, and cancelled just deselects
// it. These handlers share _selectedItem, and removeChild clears it so that they do not call an
// item removed that way.
Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    return finishCreate(menu, menu->initWithArray(items));
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items)
        if (item) addChild(item);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == _selectedItem) _selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting one padding short leaves gaps between items only. Widths 40 and 60 with padding 5
    // give 105, so x starts at -52.5 and the items are placed at -32.5 and 22.5.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        // y is the item's top edge, so its centre lies half a height lower; this relies on the
        // centre anchor that MenuItem sets.
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

bool Menu::isShownUpwards() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) {
    // The reverse walk below takes the last child as the topmost, so the order must be up to date
    // first.
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    // Topmost drawn first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Vec2 local = item->convertToNodeSpace(touch->getLocation());
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second touch is refused while an item is selected. The walk upwards is needed because a
    // hidden ancestor leaves the menu's own visible flag unchanged.
    if (_selectedItem || !_enabled || !isShownUpwards()) return false;
    _selectedItem = itemForTouch(touch);
    if (!_selectedItem) return false;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    MenuItem* item = itemForTouch(touch);
    // Covers the same item and also still no item. Sliding off the items stores null, and sliding
    // back onto one selects it again.
    if (item == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = item;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    MenuItem* item = _selectedItem;
    // Cleared before activate, whose callback may remove the item; the menu's members are not
    // touched after that call.
    _selectedItem = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = nullptr;
}

} // namespace eng
