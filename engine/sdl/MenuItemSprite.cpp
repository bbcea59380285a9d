// MenuItemSprite: switches between its images by state. Depends on MenuItem, Log.
#include "engine/sdl/MenuItemSprite.h"

#include "engine/core/Log.h"

namespace eng {

// Keeps up to three image children and shows the one that fits the item's state. The image setters
// swap a child through replaceImage, and the state methods update the base flags; both paths end
// in updateImagesVisibility, which picks the visible image from those flags.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    MenuItemSprite* item = new MenuItemSprite();
    return finishCreate(item, item->initWithImages(normal, selected, disabled, callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!normal) {
        ENG_WARN("MenuItemSprite", "an image item needs a normal image");
        return false;
    }
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    // A new image needs its visibility set at once: a selected image given to an idle item is
    // hidden here.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // A null image empties the slot but leaves the item's size as it was.
    if (_normal) setContentSize(_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabled, image); }

void MenuItemSprite::selected() {
    // The base call sets the flag that the next line reads, so it goes first.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled wins over selected: a disabled item still marked selected shows the disabled image,
    // or the normal one if there is none.
    Node* shown = _normal;
    if (!_enabled && _disabled)
        shown = _disabled;
    else if (_enabled && _selected && _selectedImage)
        shown = _selectedImage;
    for (Node* image : {_normal, _selectedImage, _disabled})
        if (image) image->setVisible(image == shown);
}

} // namespace eng
