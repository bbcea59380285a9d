// Fuzz target: the settings file reader ("zoGame.dat" is outside input).
// Invariants: a file that loads saves back as the canonical 56 bytes of the values it held,
// which read back the same, and the loaded file becomes the backup; a refused file leaves
// both files untouched; with a good backup, every load succeeds and ends with the backup's
// bytes in place.
#include "core/ZoGameSettingT.h"
#include "engine/core/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
using Bytes = std::vector<uint8_t>;

struct Setting : ZoGameSettingBase {};

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

bool sameBlock(const SZoGameSettingBlock& a, const SZoGameSettingBlock& b) {
    return a.sound == b.sound && a.music == b.music && a.thirdSwitch == b.thirdSwitch && a.reserved == b.reserved &&
           a.ratingPromptCount == b.ratingPromptCount;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/nb_game_setting_fuzz_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    eng::FileUtils::getInstance()->setWritablePath(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes input(data, data + size);
    const std::string file = ZoGameSettingBase::getFilePath(), backup = ZoGameSettingBase::getBackupPath();

    // The bytes alone.
    SZoGameSettingBlock parsed;
    const bool valid = ZoGameSettingFormat::read(input, parsed);
    if (valid) {
        const Bytes canonical = ZoGameSettingFormat::write(parsed);
        SZoGameSettingBlock again;
        check(canonical.size() == ZoGameSettingFormat::kFileSize, "canonical size");
        check(ZoGameSettingFormat::read(canonical, again) && sameBlock(again, parsed), "canonical reads back");
    }

    // The file on its own.
    std::remove(backup.c_str());
    writeBytes(file, data, size);
    {
        Setting s;
        const bool loaded = s.load(true);
        check(loaded == valid, "load agrees with the reader");
        if (loaded) {
            check(sameBlock(s.getBlock(), parsed), "loaded values");
            check(s.save(), "save");
            check(readBytes(file) == ZoGameSettingFormat::write(parsed), "saves back canonically");
            check(readBytes(backup) == input, "the loaded file becomes the backup");
        } else {
            check(readBytes(file) == input, "a refused file stays");
            check(!exists(backup), "no backup appears");
        }
    }

    // The file beside a good backup.
    SZoGameSettingBlock other;
    other.sound = false;
    other.ratingPromptCount = 77;
    const Bytes good = ZoGameSettingFormat::write(other);
    writeBytes(backup, good.data(), good.size());
    writeBytes(file, data, size);
    {
        Setting s;
        check(s.load(true), "a good backup always loads");
        check(sameBlock(s.getBlock(), valid ? parsed : other), "values from the file, else the backup");
        check(readBytes(file) == (valid ? input : good), "a bad file is replaced by the backup");
        check(readBytes(backup) == good, "the backup stays");
    }
    return 0;
}
