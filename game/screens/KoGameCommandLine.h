// The game's own command-line options, taken out before the rest goes to the engine:
// "--record FILE" writes the record of each game played to FILE instead of beside the save.
// The native launcher and the desktop host read them alike. Depends on: KoGameRecorder.
#pragma once

#include <string>
#include <vector>

namespace KoGameCommandLine {

// argv[0] stays first in `rest`. False with a one-line reason on a flag without its value.
bool take(int argc, const char* const* argv, std::vector<const char*>& rest, std::string& error);

} // namespace KoGameCommandLine
