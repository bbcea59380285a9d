// luButtonImagesExist: the missing-picture check of the buttons. Depends on: engine
// FileUtils, Log.
#include "ui/LuButtonParts.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

bool luButtonImagesExist(const char* tag, std::initializer_list<std::string> files) {
    for (const std::string& file : files) {
        if (!eng::FileUtils::getInstance()->isFileExist(file)) {
            ENG_WARN(tag, "image '%s' is missing; the button is not created", file.c_str());
            return false;
        }
    }
    return true;
}
