// The game's command-line options. Depends on: KoGameRecorder.
#include "game/screens/KoGameCommandLine.h"

#include "game/rules/KoGameRecorder.h"

#include <cstring>

namespace KoGameCommandLine {

bool take(int argc, const char* const* argv, std::vector<const char*>& rest, std::string& error) {
    rest.clear();
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--record") == 0) {
            if (i + 1 >= argc || !argv[i + 1][0]) {
                error = "--record needs a file";
                return false;
            }
            KoGameRecorder::setRecordFile(argv[++i]);
            continue;
        }
        rest.push_back(argv[i]);
    }
    return true;
}

} // namespace KoGameCommandLine
