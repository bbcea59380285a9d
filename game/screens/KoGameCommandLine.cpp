// The game's command-line options. Depends on: KoGameRecorder.
#include "game/screens/KoGameCommandLine.h"

#include "game/rules/KoGameRecord.h"
#include "game/rules/KoGameRecorder.h"
#include "game/screens/KoGameReplay.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace KoGameCommandLine {

// Walks the arguments once, acting on its own two options and copying the others to `rest` in
// order. The record file and the parsed replay are handed over through static setters, so options
// handled before an error stay in effect.
bool take(int argc, const char* const* argv, std::vector<const char*>& rest, std::string& error) {
    rest.clear();
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--record") == 0) {
            // The value is whatever comes next, if not empty: in "--record --replay" the file name
            // is "--replay".
            if (i + 1 >= argc || !argv[i + 1][0]) {
                error = "--record needs a file";
                return false;
            }
            KoGameRecorder::setRecordFile(argv[++i]);
            continue;
        }
        if (i > 0 && std::strcmp(argv[i], "--replay") == 0) {
            if (i + 1 >= argc || !argv[i + 1][0]) {
                error = "--replay needs a file";
                return false;
            }
            const std::string path = argv[++i];
            // Binary mode hands the bytes to the parser unchanged.
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                error = "cannot read the replay " + path;
                return false;
            }
            std::ostringstream text;
            text << in.rdbuf();
            auto record = std::make_shared<KoGameRecord>();
            std::string problem;
            if (!KoGameRecord::parse(text.str(), *record, &problem)) {
                error = path + " is not a game record: " + problem;
                return false;
            }
            // Reached only after a successful parse; a second --replay replaces the first record.
            KoGameReplay::setPending(record);
            continue;
        }
        rest.push_back(argv[i]);
    }
    return true;
}

} // namespace KoGameCommandLine
