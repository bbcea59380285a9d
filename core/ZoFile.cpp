// ZoFile: the image search, folders, streamed reads and zip unpacking.
// Depends on: ZoSystem, ZoGlobalFun, ZoLanguage, ZoMessagePost; engine FileUtils; POSIX
// file calls; minizip's unzip API.
#include "core/ZoFile.h"

#include "core/ZoGlobalFun.h"
#include "core/ZoLanguage.h"
#include "core/ZoMessagePost.h"
#include "core/ZoSystem.h"
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

// Finds image files by walking a process-wide search order, creates folders below the writable
// one, streams files to a callback and unpacks zip archives. A search tries the places in this
// table in turn and returns the first regular file, so changing the table affects later searches.
// Unpacking handles one entry at a time: it checks the name, the type and the real location of the
// holding folder before it writes, and stops at the first failure. The path helpers work on plain
// strings; failed searches, reads and unpacking steps are logged.
EZoImageSearchType ZoFile::_nImageLoadOrder[kImageLoadOrderSize] = {
    kZoImageSearchSpriteFrame, kZoImageSearchAdaptedResource, kZoImageSearchAdaptedWritable,
    kZoImageSearchResource, kZoImageSearchWritable};

namespace {

constexpr size_t kPieceBytes = 8192;
// Longest entry name accepted, in bytes; the name buffer has one more for the closing zero.
constexpr size_t kMaxEntryName = 512;

// Callers append names to this directly, so they rely on it ending in a slash.
std::string writablePath() { return eng::FileUtils::getInstance()->getWritablePath(); }

bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path not under the writable folder is put under it.
std::string underWritable(const std::string& path) {
    const std::string w = writablePath();
    if (path.size() > w.size() && path.compare(0, w.size(), w) == 0) return path;
    // Drops the closing slash so that exactly one joins the parts: with "/data/", both "maps" and
    // "/maps" become "/data/maps".
    std::string absolute = w.substr(0, w.size() - 1);
    if (path.empty() || path[0] != '/') absolute += '/';
    return absolute + path;
}

// mkdir with the creation mask cleared, so the folder really gets 0777.
// NOTE: the mask is process-wide; the lock keeps two of our calls from restoring each
// other's value, but a file created meanwhile by another thread also sees the zero mask.
bool makeFolder(const std::string& path) {
    static std::mutex maskLock;
    std::lock_guard<std::mutex> lock(maskLock);
    const mode_t old = ::umask(0);
    const int rc = ::mkdir(path.c_str(), 0777);
    // Kept across the umask call because callers compare errno with EEXIST.
    const int err = errno;
    ::umask(old);
    errno = err;
    return rc == 0;
}

// An absolute path: the folder, else its missing parents first, then the folder again.
bool createFolderAbsolute(std::string path) {
    // Without this, the search for the last slash would cut off an empty name instead of the last
    // folder. A lone "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty()) return false;
    // EEXIST alone is not enough: a plain file may hold the name.
    if (makeFolder(path) || (errno == EEXIST && isFolder(path))) return true;
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return false;
    const std::string parent = path.substr(0, slash);
    struct stat st;
    // If the parent exists, mkdir failed for another reason and going up would not help.
    // Otherwise, for "/a/b/c" with only "/a" present, the call below makes "/a/b" and the last
    // line retries "/a/b/c".
    if (parent.empty() || parent.size() >= path.size() || ::stat(parent.c_str(), &st) == 0) return false;
    if (!createFolderAbsolute(parent)) return false;
    return makeFolder(path) || (errno == EEXIST && isFolder(path));
}

// Resolves links and dot parts; gives an empty string when the path does not exist or cannot be
// resolved.
std::string realPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// True when `path` exists and, with every link followed, lies in `root` (itself real).
bool liesIn(const std::string& path, const std::string& root) {
    const std::string real = realPath(path);
    if (real.empty() || root.empty()) return false;
    if (real == root) return true;
    // The closing slash keeps a sibling out: "/data/maps2" begins with "/data/maps" but not with
    // "/data/maps/".
    const std::string prefix = root.back() == '/' ? root : root + "/";
    return real.compare(0, prefix.size(), prefix) == 0;
}

// The longest leading part of an absolute path that exists.
std::string existingPart(std::string path) {
    struct stat st;
    while (path.size() > 1 && ::stat(path.c_str(), &st) != 0) {
        const size_t slash = path.find_last_of('/');
        // Cuts one name per round and ends at "/" at the latest: "/data/x/y" with only "/data"
        // present goes to "/data/x", then "/data".
        path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
    return path;
}

// Closes the archive on each early return of uncompressFile. Whoever closes it by hand must set zf
// to null, or it would be closed twice.
struct ZipCloser {
    unzFile zf;
    ~ZipCloser() {
        if (zf) unzClose(zf);
    }
};

// Writes the current entry to `target` in pieces; a failure removes the unfinished file.
bool writeCurrentEntry(unzFile zf, const std::string& target, const std::string& name) {
    // O_NOFOLLOW: a link planted at the target is not written through.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        ZoSystem::log("cannot unpack %s: %s", target.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = unzOpenCurrentFile(zf) == UNZ_OK;
    if (ok) {
        char piece[kPieceBytes];
        for (;;) {
            // A positive result is a byte count, 0 the end of the entry, a negative one an error.
            const int n = unzReadCurrentFile(zf, piece, sizeof piece);
            if (n == 0) break;
            if (n < 0) {
                ok = false;
                break;
            }
            // write may take fewer bytes than asked: if 5000 of 8192 go out, the next round sends
            // the remaining 3192 from offset 5000. An interrupted call is repeated.
            for (int done = 0; done < n;) {
                const ssize_t w = ::write(fd, piece + done, static_cast<size_t>(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    ok = false;
                    break;
                }
                done += static_cast<int>(w);
            }
            // The break above leaves only the inner loop; this one ends the reading.
            if (!ok) break;
        }
        // The checksum is only known after the last piece.
        if (unzCloseCurrentFile(zf) != UNZ_OK) ok = false;
    }
    // Some write errors are only reported at close, so a failure here also discards the file.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ZoSystem::log("cannot unpack zip entry %s to %s", name.c_str(), target.c_str());
        ::unlink(target.c_str());
    }
    return ok;
}

} // namespace

// Only joins text and does not check that the file exists; getImageFullPathFile tests the result.
ZoString ZoFile::adapterFile(const ZoString& name, bool adapt, unsigned sizeType) {
    if (!adapt) return name;
    return ZoSystem::getResolutionResourceFolder(static_cast<EZoScreenSizeType>(sizeType)) + "/" + name;
}

void ZoFile::getImageLoadOrder(std::vector<EZoImageSearchType>& order) {
    order.assign(_nImageLoadOrder, _nImageLoadOrder + kImageLoadOrderSize);
}

// Overwrites the leading entries only, and ignores those beyond the table's size. A shorter list
// leaves the tail as it was: 4, 5 given over the default order makes it start 4, 5, 3, 4, 5.
void ZoFile::setImageLoadOrder(const std::vector<EZoImageSearchType>& order) {
    const size_t n = std::min(order.size(), static_cast<size_t>(kImageLoadOrderSize));
    std::copy(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), _nImageLoadOrder);
    // Posted after the copy, so a listener that asks for the order gets the new one.
    ZoMessagePost::post(ZoMessagePost::kImageSearchOrderChanged, nullptr, nullptr);
}

// Returns the first hit in table order. Within the two adapted places, the version for the current
// language is tried before the general one. With no hit the result is empty.
ZoString ZoFile::getImageFullPathFile(const ZoString& name) {
    const std::string writable = writablePath();
    const bool languageImages = ZoGlobalFun::getGlobalState(kZoGlobalStateLanguageImages);
    const ZoString code =
        languageImages ? ZoLanguage::shareLanguage()->getCurrentLanguageShortName() : ZoString();
    std::string found;
    // Both lambdas leave the path they tested successfully in found, which the returns below use.
    auto resource = [&](const ZoString& candidate) {
        found = static_cast<const char*>(getResourcePath(candidate));
        return !found.empty();
    };
    auto inWritable = [&](const std::string& candidate) {
        if (!isRegularFile(candidate)) return false;
        found = candidate;
        return true;
    };
    for (EZoImageSearchType entry : _nImageLoadOrder) {
        switch (entry) {
        case kZoImageSearchAdaptedResource:
            // In the resources the language code goes inside the size folder: size folder, code,
            // name.
            if (languageImages && resource(adapterFile(code + "/" + name))) return ZoString(found);
            if (resource(adapterFile(name))) return ZoString(found);
            break;
        case kZoImageSearchAdaptedWritable:
            // In the writable folder the code comes first instead: code, size folder, name. Files
            // stored there must follow this layout to be found.
            if (languageImages &&
                inWritable(writable + static_cast<const char*>(code) + "/" +
                           static_cast<const char*>(adapterFile(name))))
                return ZoString(found);
            if (inWritable(writable + static_cast<const char*>(adapterFile(name)))) return ZoString(found);
            break;
        case kZoImageSearchResource:
            if (resource(name)) return ZoString(found);
            break;
        case kZoImageSearchWritable:
            if (inWritable(writable + static_cast<const char*>(name))) return ZoString(found);
            break;
        // The sprite-frame entry lands here: it names a cache, not a file, so this search passes
        // over it.
        default:
            break;
        }
    }
    ZoSystem::log("can't found file: %s", static_cast<const char*>(name));
    return ZoString();
}

ZoString ZoFile::getResourcePath(const ZoString& name) {
    // NOTE: the engine remembers where it found a name; the file may be gone since.
    const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(static_cast<const char*>(name));
    return isRegularFile(path) ? ZoString(path) : ZoString();
}

// Splits at the last slash, which stays with the folder: "a/b.png" gives "a/" and "b.png". Without
// a slash both outputs keep their old values. The folder is assigned before the name is cut, so
// path must not be the same object as folder.
bool ZoFile::extractFilePathAndName(const ZoString& path, ZoString& folder, ZoString& name) {
    const int slash = path.reverseFind('/');
    if (slash < 0) return false;
    folder = path.left(slash + 1);
    name = path.mid(slash + 1, path.getLength() - slash - 1);
    return true;
}

bool ZoFile::isDirectoryExist(const ZoString& path) {
    return isFolder(underWritable(static_cast<const char*>(path)));
}

bool ZoFile::createDirectory(const ZoString& path) {
    if (path.getLength() == 0) return false;
    return createFolderAbsolute(underWritable(static_cast<const char*>(path)));
}

// Unpacks entry by entry and returns false at the first problem. Files already written then stay
// in the folder, and the archive is kept even when deleteZip is set.
bool ZoFile::uncompressFile(const ZoString& zipPathIn, bool deleteZip, const ZoString& folderIn,
                            bool excludeFromBackup) {
    if (zipPathIn.getLength() == 0) return false;
    std::string zipPath = static_cast<const char*>(zipPathIn);
    if (zipPath[0] != '/') zipPath = writablePath() + zipPath;
    std::string folder = static_cast<const char*>(folderIn);
    // With no folder given, the archive's own is used: "/data/packs/a.zip" unpacks into
    // "/data/packs/".
    if (folder.empty()) folder = zipPath.substr(0, zipPath.find_last_of('/') + 1);
    if (folder[0] != '/') folder = writablePath() + folder;
    if (folder.back() != '/') folder += '/';

    ZipCloser zip{unzOpen64(zipPath.c_str())};
    unz_global_info64 global;
    if (!zip.zf || unzGetGlobalInfo64(zip.zf, &global) != UNZ_OK) {
        ZoSystem::log("cannot open zip archive %s", zipPath.c_str());
        return false;
    }
    if (!createFolderAbsolute(folder)) {
        ZoSystem::log("cannot create folder %s", folder.c_str());
        return false;
    }
    // Taken after the folder is created, as only an existing path can be resolved. If it came out
    // empty, liesIn would refuse each entry.
    const std::string root = realPath(folder);

    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        // An opened archive already stands at its first entry, so only later rounds move on.
        if (i > 0 && unzGoToNextFile(zip.zf) != UNZ_OK) {
            ZoSystem::log("corrupt zip archive %s", zipPath.c_str());
            return false;
        }
        char buf[kMaxEntryName + 1] = {};
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip.zf, &info, buf, sizeof buf, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ZoSystem::log("corrupt zip archive %s", zipPath.c_str());
            return false;
        }
        // size_filename is the name's full length even when buf holds a cut copy. This must come
        // before the string below, which reads that many bytes from buf.
        if (info.size_filename > kMaxEntryName) {
            ZoSystem::log("refused zip entry in %s: name longer than %zu bytes", zipPath.c_str(), kMaxEntryName);
            return false;
        }
        const std::string name(buf, info.size_filename);
        // The entry names come from outside: nothing may land outside the folder.
        if (!eng::FileUtils::isSafeEntryName(name)) {
            ZoSystem::log("refused zip entry \"%s\" in %s: it leaves the folder", name.c_str(), zipPath.c_str());
            return false;
        }
        // The upper 16 bits hold the Unix mode when the archive carries one: 0xA1FF0000 gives
        // 0xA1FF, whose type bits 0xA000 mark a link. An entry without a mode gives 0 and goes on.
        const unsigned long mode = static_cast<unsigned long>(info.external_fa >> 16);
        if ((mode & S_IFMT) == S_IFLNK) {
            ZoSystem::log("refused zip entry \"%s\" in %s: a symbolic link", name.c_str(), zipPath.c_str());
            return false;
        }
        const std::string target = folder + name;
        const bool isFolderEntry = name.back() == '/';
        // The folder that must exist before writing: for "a/b.txt" it is the target up to "a", for
        // the folder entry "a/" the whole target.
        const std::string holder = isFolderEntry ? target : target.substr(0, target.find_last_of('/'));
        // A link already in the folder could lead out of it: the part of the path that
        // exists is checked before anything is created, the whole path after.
        if (!liesIn(existingPart(holder), root)) {
            ZoSystem::log("refused zip entry \"%s\" in %s: it leads outside the folder", name.c_str(),
                          zipPath.c_str());
            return false;
        }
        if (!createFolderAbsolute(holder)) {
            ZoSystem::log("cannot create folder %s", holder.c_str());
            return false;
        }
        if (!liesIn(holder, root)) {
            ZoSystem::log("refused zip entry \"%s\" in %s: it leads outside the folder", name.c_str(),
                          zipPath.c_str());
            return false;
        }
        if (isFolderEntry) continue;
        if (!writeCurrentEntry(zip.zf, target, name)) return false;
        if (excludeFromBackup) ZoSystem::disableBackupToRemote(ZoString(target));
    }
    // Closed before the archive is deleted; the null keeps ZipCloser from closing it again.
    unzClose(zip.zf);
    zip.zf = nullptr;
    // A failed delete is only logged: the files are all unpacked, so the result stays true.
    if (deleteZip && ::unlink(zipPath.c_str()) != 0)
        ZoSystem::log("cannot delete %s: %s", zipPath.c_str(), std::strerror(errno));
    return true;
}

// Hands the file to sink in pieces of at most 4096 bytes. A sink that returns false ends the
// reading early, and this still counts as success. An empty file succeeds without a call to sink.
bool ZoFile::readFile(const ZoString& name, const std::function<bool(const char*, size_t)>& sink) {
    std::string path = static_cast<const char*>(name);
    if (!path.empty() && path[0] != '/') path = eng::FileUtils::getInstance()->fullPathForFilename(path);
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) {
        ZoSystem::log("cannot open file: %s", static_cast<const char*>(name));
        return false;
    }
    char piece[4096];
    bool ok = true;
    for (;;) {
        const size_t n = std::fread(piece, 1, sizeof piece, file);
        if (n > 0 && !sink(piece, n)) break;
        // A short read means the end or an error, and ferror tells which. A file of exactly 4096
        // bytes needs a second read, which returns 0 and ends the loop.
        if (n < sizeof piece) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok) ZoSystem::log("cannot read file: %s", static_cast<const char*>(name));
    return ok;
}
