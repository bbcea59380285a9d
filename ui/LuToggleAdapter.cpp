// LuToggleAdapter: two renders, one per state of a switch. Depends on: LuRender.
#include "ui/LuToggleAdapter.h"

#include "ui/LuCreate.h"

namespace {
// Keeps two renders as children and shows one at a time, with a click swapping them. Touch-in,
// touch-out and opacity go to both, so the hidden one is up to date when it appears. Box and size
// come from the normal render in either state.
const eng::Size kNoSize(0, 0);
} // namespace

LuToggleAdapter* LuToggleAdapter::createWithRender(LuRender* normal, LuRender* selected) {
    auto* adapter = new LuToggleAdapter();
    return luCreated(adapter, adapter->initWithRender(normal, selected));
}

// Both renders are required: a null one gives false, and the touch methods rely on this by using
// the pointers unchecked.
bool LuToggleAdapter::initWithRender(LuRender* normal, LuRender* selected) {
    _normalRender = normal;
    if (!normal) return false;
    addChild(normal);
    _selectedRender = selected;
    if (!selected) return false;
    addChild(selected, 1);
    selected->setVisible(false);
    _isSelected = false;
    return true;
}

void LuToggleAdapter::onTouchIn() {
    _normalRender->onTouchIn();
    _selectedRender->onTouchIn();
}

void LuToggleAdapter::onTouchOut() {
    _normalRender->onTouchOut();
    _selectedRender->onTouchOut();
}

void LuToggleAdapter::onClick() {
    // Flipped first, since both visibilities derive from it: the first click makes it true, hiding
    // normal and showing selected.
    _isSelected = !_isSelected;
    _normalRender->setVisible(!_isSelected);
    _selectedRender->setVisible(_isSelected);
}

eng::Rect LuToggleAdapter::getBoundingBox() const {
    return _normalRender ? _normalRender->getBoundingBox() : eng::Rect();
}

const eng::Size& LuToggleAdapter::getContentSize() const {
    return _normalRender ? _normalRender->getContentSize() : kNoSize;
}

void LuToggleAdapter::setOpacity(uint8_t opacity) {
    if (_normalRender) _normalRender->setOpacity(opacity);
    if (_selectedRender) _selectedRender->setOpacity(opacity);
}
