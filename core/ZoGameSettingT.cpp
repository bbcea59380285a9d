// ZoGameSettingBase: loading with the fall-back to the backup, and the crash-safe save.
// Depends on: core/ZoGameSettingFormat.h; the engine's file utilities and log.
#include "core/ZoGameSettingT.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* kTag = "ZoGameSetting";
constexpr size_t kCopyPiece = 64;
// A file this large is no settings file; reading it whole is refused.
constexpr long kMaxFileBytes = 1 << 20;

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The whole file, read in pieces of 64 bytes. False when it cannot be opened or read, or is
// no regular file: opened without blocking, so a FIFO in its place cannot hang the caller.
bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ENG_WARN(kTag, "%s is not a regular file: it is not read, and a save replaces it", path.c_str());
        ::close(fd);
        return false;
    }
    uint8_t piece[kCopyPiece];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        out.insert(out.end(), piece, piece + n);
        if (out.size() > static_cast<size_t>(kMaxFileBytes)) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

bool readValid(const std::string& path, SZoGameSettingBlock& block) {
    std::vector<uint8_t> bytes;
    return readFile(path, bytes) && ZoGameSettingFormat::read(bytes, block);
}

bool writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return eng::FileUtils::writeFileAtomically(path, bytes.data(), bytes.size());
}

// Temporary files of a write that a crash cut short ("zoGame.dat.tmp-…", "zoGame.dat-bak.tmp-…").
void removeStaleTemporaries() {
    const std::filesystem::path dir = std::filesystem::path(ZoGameSettingBase::getFilePath()).parent_path();
    const std::string current = std::string(ZoGameSettingBase::kFileName) + ".tmp-";
    const std::string backup = std::string(ZoGameSettingBase::kFileName) + ZoGameSettingBase::kBackupSuffix + ".tmp-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(current, 0) == 0 || name.rfind(backup, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}
} // namespace

std::string ZoGameSettingBase::getFilePath() { return eng::FileUtils::getInstance()->getWritablePath() + kFileName; }

std::string ZoGameSettingBase::getBackupPath() { return getFilePath() + kBackupSuffix; }

bool ZoGameSettingBase::isFileExist() const { return fileExists(getFilePath()); }

bool ZoGameSettingBase::load(bool force) {
    if (!force && m_bLoaded) return true;
    m_bLoaded = true;
    removeStaleTemporaries();
    const std::string file = getFilePath(), backup = getBackupPath();
    const bool haveFile = fileExists(file), haveBackup = fileExists(backup);
    if (!haveFile && !haveBackup) return true; // first run: the defaults stand

    SZoGameSettingBlock block = m_block;
    if (haveFile && readValid(file, block)) {
        m_block = block;
        return true;
    }
    if (haveBackup && readValid(backup, block)) {
        ENG_WARN(kTag, "%s %s; the backup is loaded and put in its place", file.c_str(),
                 haveFile ? "is damaged" : "is missing");
        m_block = block;
        // The good copy goes back in place, so the next save keeps it as the backup.
        std::vector<uint8_t> bytes;
        if (!readFile(backup, bytes) || !writeAtomically(file, bytes))
            ENG_WARN(kTag, "cannot restore %s from its backup", file.c_str());
        return true;
    }
    ENG_WARN(kTag, "neither %s nor its backup can be loaded; the settings keep their values", file.c_str());
    return false;
}

bool ZoGameSettingBase::save() {
    if (!m_bLoaded) return false;
    const std::string file = getFilePath(), backup = getBackupPath();

    // The current file becomes the backup first, so there is a good file at every moment.
    std::vector<uint8_t> previous;
    SZoGameSettingBlock scratch;
    if (readFile(file, previous) && !previous.empty()) {
        if (!ZoGameSettingFormat::read(previous, scratch))
            ENG_WARN(kTag, "%s is damaged; the backup is kept as it is", file.c_str());
        else if (!writeAtomically(backup, previous))
            ENG_WARN(kTag, "cannot write the backup %s", backup.c_str());
    }

    if (!writeAtomically(file, ZoGameSettingFormat::write(m_block))) {
        ENG_WARN(kTag, "cannot save %s; the previous file stays", file.c_str());
        return false;
    }
    return true;
}
