// The one place where the backend turns a resource name (picture, font, sound)
// into a path it can open.
#pragma once

#include <string>

namespace eng {

// NOTE: seam for FileUtils. Until the file utilities are merged this returns `name`
// unchanged; afterwards it asks `FileUtils::fullPathForFilename`.
std::string resolveResourcePath(const std::string& name);

// The folder part of `path` with its trailing '/', or "" for a bare name.
std::string directoryOf(const std::string& path);

} // namespace eng
