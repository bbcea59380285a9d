// A menu item made of up to three images (any nodes, usually sprites): the normal one, the
// one shown while selected, and the one shown while disabled. Each is a child with its corner
// at the item's (0,0); the item takes the normal image's size.
#pragma once

#include "engine/sdl/MenuItem.h"

namespace eng {

class MenuItemSprite : public MenuItem {
public:
    // Null plus one log line when `normal` is null; `selected` and `disabled` may be null
    // (the normal image stands in for them).
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Callback& callback = nullptr);
    bool initWithImages(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* _normal = nullptr;        // children
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

} // namespace eng
