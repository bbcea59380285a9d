// A window-sized layer holding menu items, centred on the window: an item at (0,0) sits at
// the window's centre. A touch that begins on an enabled, visible item selects it; moving
// selects the item under the finger; lifting activates the selected item. The menu swallows
// the touches it claims. Items can be laid out in a row or a column.
#pragma once

#include "engine/core/Layer.h"

#include <vector>

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5;

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool initWithArray(const std::vector<MenuItem*>& items);

    void removeChild(Node* child, bool cleanup = true) override;

    // A row centred on (0,0): items side by side, `padding` points apart, by their scaled
    // content size.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);
    // A column centred on (0,0), the first child on top.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

protected:
    Menu() = default;

private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    MenuItem* itemForTouch(const Touch* touch);
    bool isShownUpwards() const;

    bool _enabled = true;
    MenuItem* _selectedItem = nullptr; // a child while a touch is tracked
};

} // namespace eng
