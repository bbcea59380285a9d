// A menu item made of sprites loaded from picture files.
#pragma once

#include "engine/sdl/MenuItemSprite.h"

#include <string>

namespace eng {

class MenuItemImage : public MenuItemSprite {
public:
    // An empty file name leaves that image out. Null when the normal picture, or one that is
    // named, cannot be loaded (the texture cache logs the file).
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = "", const Callback& callback = nullptr);
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, const Callback& callback);

protected:
    MenuItemImage() = default;
};

} // namespace eng
