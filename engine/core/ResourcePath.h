// The one place where the backend turns a resource name (picture, font, sound)
// into a path it can open.
#pragma once

#include <string>

namespace eng {

// Asks `FileUtils::fullPathForFilename` (search paths, resolution folder); a name that is
// found nowhere comes back unchanged, so the caller's failure line names it.
std::string resolveResourcePath(const std::string& name);

// The folder part of `path` with its trailing '/', or "" for a bare name.
std::string directoryOf(const std::string& path);

} // namespace eng
