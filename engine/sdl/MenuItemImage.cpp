// MenuItemImage: sprites from files for a MenuItemSprite. Depends on MenuItemSprite, Sprite.
#include "engine/sdl/MenuItemImage.h"

#include "engine/sdl/Sprite.h"

namespace eng {

// Loads up to three picture files into sprites and hands them to MenuItemSprite, which does the
// showing and switching.
MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
    MenuItemImage* item = new MenuItemImage();
    return finishCreate(item, item->initWithFiles(normalFile, selectedFile, disabledFile, callback));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, const Callback& callback) {
    Sprite* images[3] = {nullptr, nullptr, nullptr};
    const std::string* files[3] = {&normalFile, &selectedFile, &disabledFile};
    for (int i = 0; i < 3; ++i) {
        // An empty name leaves a null slot. That is accepted for the selected and disabled
        // pictures, but initWithImages refuses a null normal one.
        if (files[i]->empty()) continue;
        images[i] = Sprite::create(*files[i]);
        // Stops at the first named picture that fails, before any image is added to the item.
        if (!images[i]) return false;
    }
    return initWithImages(images[0], images[1], images[2], callback);
}

} // namespace eng
