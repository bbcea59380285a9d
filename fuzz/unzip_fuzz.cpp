// Fuzzes the unpacker (ZoFile::uncompressFile over the engine's unzipToDirectory) with
// arbitrary archive bytes, unpacked at the top of the writable folder, where links are
// planted: one to a folder outside, one to a file outside. Invariants: nothing is written
// outside the folder; none of the game's own files is written (the planted ones stay the same
// files with the same contents, and no other appears); the unpacked bytes never exceed 16
// times the archive; a refused archive leaves nothing, and no unpacking folder is left.
#include "core/ZoFile.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "fuzz/fuzz_files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unzip.h>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

using nbfuzz::readBytes;
using nbfuzz::writeBytes;

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// <scratch>/w/ is the writable folder, <scratch>/outside/ what no archive may reach.
const std::string& scratch() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::error_code ec;
        const char* fallback = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(base && *base ? base : fallback) + "/nb-unzip-fuzz-XXXXXX";
        if (!::mkdtemp(&tmpl[0])) broken("no scratch folder");
        eng::setLogHook([](eng::LogPriority, const char*, const char*) {});
        eng::FileUtils::getInstance()->setWritablePath(tmpl + "/w");
        return tmpl;
    }();
    static const bool cleanUpAtExit = std::atexit([] {
        std::error_code ec;
        fs::remove_all(scratch(), ec);
    }) == 0;
    (void)cleanUpAtExit;
    return dir;
}

// The first components of the archive's entry names: an accepted archive may hold a folder
// named like an unpacking folder, which is then its own, not one left behind.
std::set<std::string> topNamesOf(const std::string& path) {
    std::set<std::string> names;
    unzFile zf = unzOpen64(path.c_str());
    if (!zf) return names;
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        char buf[1024];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zf, &info, buf, sizeof buf, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string name(buf);
        names.insert(name.substr(0, name.find('/')));
    }
    unzClose(zf);
    return names;
}

const char* const kSettings = "the player's settings";
const char* const kSecret = "outside, not for the archive";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string root = scratch();
    const std::string w = root + "/w/", outside = root + "/outside/";
    std::error_code ec;
    fs::remove_all(w, ec);
    fs::remove_all(outside, ec);
    fs::create_directories(w);
    fs::create_directories(outside);
    writeBytes(outside + "secret.txt", kSecret);
    fs::create_directory_symlink(outside, w + "out");
    fs::create_symlink(outside + "secret.txt", w + "planted.txt");
    writeBytes(w + "zoGame.dat", kSettings);
    const ino_t settings = inodeOf(w + "zoGame.dat");
    const std::string archive(reinterpret_cast<const char*>(data), size);
    writeBytes(w + "in.zip", archive);
    const std::set<std::string> before = {"out", "planted.txt", "zoGame.dat", "in.zip", "numbrook.log"};

    const std::set<std::string> archived = topNamesOf(w + "in.zip");
    const bool unpacked = ZoFile::uncompressFile("in.zip", false, "", false);

    // Outside: exactly what was planted there.
    for (const auto& e : fs::recursive_directory_iterator(outside))
        if (e.path() != outside + "secret.txt") broken("written outside the folder:", e.path().string());
    if (readBytes(outside + "secret.txt") != kSecret) broken("written through a planted link");
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().filename() != "w" && e.path().filename() != "outside")
            broken("written beside the folder:", e.path().string());
    // The game's own files.
    if (inodeOf(w + "zoGame.dat") != settings || readBytes(w + "zoGame.dat") != kSettings)
        broken("zoGame.dat was replaced");
    if (!fs::is_symlink(w + "out") || !fs::is_symlink(w + "planted.txt")) broken("a planted link was replaced");
    uint64_t total = 0;
    for (const auto& e : fs::directory_iterator(w)) {
        const std::string name = e.path().filename().string();
        if (before.count(name)) continue;
        if (ZoFile::isReservedFile(e.path().string())) broken("a reserved file was written:", name);
        if (name.rfind(".unpack-", 0) == 0 && !(unpacked && archived.count(name)))
            broken("an unpacking folder was left:", name);
        if (!unpacked) broken("a refused archive left", name);
    }
    for (auto it = fs::recursive_directory_iterator(w); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it.depth() == 0 && before.count(name)) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink()) broken("a link was unpacked:", it->path().string());
        if (it->is_regular_file()) total += it->file_size();
    }
    if (total > eng::FileUtils::kMaxUnpackRatio * uint64_t(size)) broken("unpacked more than the limit");
    return 0;
}
