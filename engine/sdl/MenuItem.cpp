// MenuItem: callback, selected and enabled state. Depends on Node.
#include "engine/sdl/MenuItem.h"

namespace eng {

MenuItem::MenuItem() { _anchorPoint = Vec2(0.5f, 0.5f); }

MenuItem* MenuItem::create(const Callback& callback) {
    MenuItem* item = new MenuItem();
    return finishCreate(item, item->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    _callback = callback;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // NOTE: the callback may remove this item from its menu; keep it alive until it returns.
    retain();
    Callback callback = _callback;
    callback(this);
    release();
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

} // namespace eng
