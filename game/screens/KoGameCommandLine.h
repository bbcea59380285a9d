// The game's own command-line options, taken out before the rest goes to the engine:
// "--record FILE" writes the record of each game played to FILE instead of beside the save;
// "--replay FILE" shows the recorded game of FILE first, at its own pace.
// The native launcher and the desktop host read them alike. Depends on: KoGameRecorder,
// KoGameRecord, KoGameReplay.
#pragma once

#include <string>
#include <vector>

namespace KoGameCommandLine {

// argv[0] stays first in `rest`. False with a one-line reason on a flag without its value,
// or a replay file that cannot be read or is no game record.
bool take(int argc, const char* const* argv, std::vector<const char*>& rest, std::string& error);

} // namespace KoGameCommandLine
