// Resource name resolution for the backend's loaders.
#include "engine/ResourcePath.h"

namespace eng {

std::string resolveResourcePath(const std::string& name) { return name; }

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace eng
