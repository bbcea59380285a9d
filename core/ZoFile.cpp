// ZoFile: the image search, folders, streamed reads and zip unpacking.
// Depends on: ZoSystem, ZoGlobalFun, ZoLanguage, ZoMessagePost; engine FileUtils (which
// also unpacks); POSIX file calls.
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
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Finds images, creates folders, unpacks zip archives and reads files in pieces, resolving most
// relative names against the resources or the writable folder. The image search walks the order
// array below and returns the path of the first regular file it meets. That array is shared by the
// whole process, and replacing it posts a message. Folder calls first map their path under the
// writable folder, while unpacking checks paths against a list of the program's own files.
EZoImageSearchType ZoFile::_nImageLoadOrder[kImageLoadOrderSize] = {
    kZoImageSearchSpriteFrame, kZoImageSearchAdaptedResource, kZoImageSearchAdaptedWritable,
    kZoImageSearchResource, kZoImageSearchWritable};

namespace {

// Must end in "/": callers append names straight to it, and underWritable cuts its last character
// as the slash.
std::string writablePath() { return eng::FileUtils::getInstance()->getWritablePath(); }

// stat follows links, so a link to a regular file counts; a missing path or a folder does not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path not under the writable folder is put under it; the folder itself, with or
// without its "/", stays the folder.
std::string underWritable(const std::string& path) {
    const std::string w = writablePath();
    // With writable folder "/d/", the first two characters are compared: "/d" and "/d/x" stay as
    // they are. "/dx" shares the prefix but has no "/" after it, so it becomes "/d/dx".
    if (path.size() >= w.size() - 1 && path.compare(0, w.size() - 1, w, 0, w.size() - 1) == 0 &&
        (path.size() == w.size() - 1 || path[w.size() - 1] == '/'))
        return path;
    std::string absolute = w.substr(0, w.size() - 1);
    if (path.empty() || path[0] != '/') absolute += '/';
    return absolute + path;
}

// An absolute path: the folder, else its missing parents first, then the folder again.
// NOTE: mkdir's 0777 is narrowed by the user's mask; the mask is never changed, as it is
// the whole process's.
bool createFolderAbsolute(std::string path) {
    // Without this, the last slash of "/d/a/" would give "/d/a" as its own parent. A lone "/" is
    // kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty()) return false;
    // EEXIST alone is not enough, since a plain file may hold the name.
    if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && isFolder(path))) return true;
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return false;
    const std::string parent = path.substr(0, slash);
    struct stat st;
    // An existing parent means mkdir failed for another reason, such as missing rights, so making
    // parents cannot help. For "/d/a/b" with only "/d" present, "/d/a" is missing, so it is made
    // first and "b" after it.
    if (parent.empty() || parent.size() >= path.size() || ::stat(parent.c_str(), &st) == 0) return false;
    if (!createFolderAbsolute(parent)) return false;
    return ::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && isFolder(path));
}

// Empty when the path does not exist; isReservedFile relies on that to keep climbing past parts
// not yet created.
std::string realPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The program's own files at the top of the writable folder.
const char* const kReservedFiles[] = {"settings.json", "zoGame.dat",        "host-ids.conf",  "numbrook.log",
                                      "device-id",     "notifications.txt", "leaderboard.txt"};

} // namespace

ZoString ZoFile::adapterFile(const ZoString& name, bool adapt, unsigned sizeType) {
    if (!adapt) return name;
    return ZoSystem::getResolutionResourceFolder(static_cast<EZoScreenSizeType>(sizeType)) + "/" + name;
}

void ZoFile::getImageLoadOrder(std::vector<EZoImageSearchType>& order) {
    order.assign(_nImageLoadOrder, _nImageLoadOrder + kImageLoadOrderSize);
}

// A shorter order replaces only the leading entries and the rest keep their values; extra entries
// are dropped. Setting just the plain writable entry on the default order puts it first in place
// of the sprite-frame entry, and it also stays last. The message goes out after the copy, so a
// receiver reads the new order.
void ZoFile::setImageLoadOrder(const std::vector<EZoImageSearchType>& order) {
    const size_t n = std::min(order.size(), static_cast<size_t>(kImageLoadOrderSize));
    std::copy(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), _nImageLoadOrder);
    ZoMessagePost::post(ZoMessagePost::kImageSearchOrderChanged, nullptr, nullptr);
}

ZoString ZoFile::getImageFullPathFile(const ZoString& name) {
    const std::string writable = writablePath();
    const bool languageImages = ZoGlobalFun::getGlobalState(kZoGlobalStateLanguageImages);
    const ZoString code =
        languageImages ? ZoLanguage::shareLanguage()->getCurrentLanguageShortName() : ZoString();
    std::string found;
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
            // The language folder sits inside the size-class folder here (size/code/name), but
            // outside it in the writable folder (code/size/name). Either way the language's image
            // is tried before the common one.
            if (languageImages && resource(adapterFile(code + "/" + name))) return ZoString(found);
            if (resource(adapterFile(name))) return ZoString(found);
            break;
        case kZoImageSearchAdaptedWritable:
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
        // The sprite-frame entry lands here: a cached frame has no file path, so this search
        // passes over it.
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

// "a/b.png" gives "a/" and "b.png". Without a slash the result is false and both outputs stay
// untouched.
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
    // An empty path would otherwise map to the writable folder itself and report success.
    if (path.getLength() == 0) return false;
    return createFolderAbsolute(underWritable(static_cast<const char*>(path)));
}

bool ZoFile::isReservedFile(const std::string& path) {
    const std::string top = realPath(writablePath());
    // Up the path to the part directly below the writable folder ("w/zoGame.dat/x" would
    // make a folder of that name). Compared as real paths: "w/./", "w//" or a link to the
    // folder are the folder too.
    for (std::string p = path; !top.empty();) {
        const size_t slash = p.find_last_of('/');
        if (slash == std::string::npos || slash == 0) return false;
        // For "w/zoGame.dat/x" the parent is not the writable folder, so "/x" is cut; the next
        // parent is "w/", and "zoGame.dat" is the name to check. A path that never meets the
        // folder runs out of slashes and is not reserved.
        if (realPath(p.substr(0, slash + 1)) != top) {
            p.erase(slash);
            continue;
        }
        const std::string name = p.substr(slash + 1);
        for (const char* own : kReservedFiles) {
            // "settings.json.bak" and "settings.json-1" match, "settings.jsonx" does not.
            const size_t n = std::strlen(own);
            // The name itself, or a form of it: a backup or temporary copy.
            if (name.compare(0, n, own) == 0 && (name.size() == n || name[n] == '.' || name[n] == '-')) return true;
        }
        return false;
    }
    return false;
}

bool ZoFile::uncompressFile(const ZoString& zipPathIn, bool deleteZip, const ZoString& folderIn,
                            bool excludeFromBackup) {
    if (zipPathIn.getLength() == 0) return false;
    std::string zipPath = static_cast<const char*>(zipPathIn);
    if (zipPath[0] != '/') zipPath = writablePath() + zipPath;
    std::string folder = static_cast<const char*>(folderIn);
    // Runs after the zip path was completed, so an empty folder becomes the archive's own:
    // "dl/a.zip" under "/d/" unpacks into "/d/dl/".
    if (folder.empty()) folder = zipPath.substr(0, zipPath.find_last_of('/') + 1);
    if (folder[0] != '/') folder = writablePath() + folder;

    eng::UnzipOptions options;
    options.refuse = [](const std::string& path) { return isReservedFile(path); };
    if (excludeFromBackup)
        options.placed = [](const std::string& path) { ZoSystem::disableBackupToRemote(ZoString(path.c_str())); };
    if (!isRegularFile(zipPath) || !eng::FileUtils::getInstance()->unzipToDirectory(zipPath, folder, options)) {
        ZoSystem::log("cannot unpack zip archive %s", zipPath.c_str());
        return false;
    }
    // Reached only after a successful unpack. A failed delete is logged but the result stays true,
    // as the contents are in place.
    if (deleteZip && ::unlink(zipPath.c_str()) != 0)
        ZoSystem::log("cannot delete %s: %s", zipPath.c_str(), std::strerror(errno));
    return true;
}

// Hands the file to sink in pieces of at most 4096 bytes, so 10000 bytes arrive as 4096, 4096 and
// 1808. The buffer is reused, so sink must copy what it keeps. An empty file succeeds without a
// call to sink.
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
        // A sink that returns false ends the read early, and that still counts as success.
        if (n > 0 && !sink(piece, n)) break;
        // A short read means end of file or an error, and only ferror tells them apart. After an
        // error, sink already holds the earlier pieces, so the caller must discard them on false.
        if (n < sizeof piece) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok) ZoSystem::log("cannot read file: %s", static_cast<const char*>(name));
    return ok;
}
