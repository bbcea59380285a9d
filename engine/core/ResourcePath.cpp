// Resource name resolution for the backend's loaders, through FileUtils.
#include "engine/core/ResourcePath.h"

#include "engine/core/FileUtils.h"

namespace eng {

std::string resolveResourcePath(const std::string& name) {
    if (name.empty()) return name;
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    // Not found: keep the name, so the loader's log line names what was asked for.
    return full.empty() ? name : full;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace eng
