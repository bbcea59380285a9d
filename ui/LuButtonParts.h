// Shared by the buttons: the check that their pictures exist, so that a button that cannot
// be built says so in one line naming the file. Depends on: engine FileUtils, Log.
#pragma once

#include <initializer_list>
#include <string>

// True when every file is found among the resources; otherwise one line
// "<tag>: image '<file>' is missing; the button is not created" for the first missing one.
bool luButtonImagesExist(const char* tag, std::initializer_list<std::string> files);
