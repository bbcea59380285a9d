// File utilities: resource lookup, whole-file reads, atomic writes, zip
// archives. Depends on POSIX file calls, dladdr (to find the library's own
// folder) and minizip's unzip API.
#include "engine/core/FileUtils.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

namespace eng {
namespace {

// Turns resource names into real paths, reads files whole, replaces files in one step and unpacks
// zip archives. A relative name goes through fullPathForFilename, which tries the search paths in
// order and remembers hits; reads and archive calls get their path from there through
// resolveForRead. Writes fill a uniquely named neighbour and rename it over the target, and
// unpacking likewise fills a staging folder before anything is moved into place. mMutex guards the
// search paths, the resolution folder, the remembered hits and the writable folder. Calls that
// change files or lookup settings drop the remembered hits.
constexpr const char* kTag = "FileUtils";

bool isAbsolute(const std::string& p) {
    return !p.empty() && p[0] == '/';
}

// An empty string stays empty, so joining it with a name gives a relative path and not one under
// the root.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// The text before the last slash: "a/b" gives "a", "b" gives "." and "/b" gives "/". A trailing
// slash counts too, so "a/b/" gives "a/b"; makeDirectories and findNonFolderOnPath strip such
// slashes first.
std::string parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// stat follows links, so a link to a regular file counts as one. The unpacking code uses lstat
// where a link must be told apart.
bool isRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// If the current folder cannot be read, the path comes back relative as it was given. An empty
// path stays empty.
std::string makeAbsolute(const std::string& p) {
    if (p.empty() || isAbsolute(p)) return p;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return p;
    return withSlash(cwd) + p;
}

// An unset variable and one set to nothing look the same to the callers, which both treat as "not
// given".
std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// mkdir -p; true when the folder exists afterwards.
bool makeDirectories(const std::string& path) {
    // Works from the deepest folder upwards: with only /x present, "/x/y/z/" first recurses to
    // make /x/y, then makes z. The recursion ends at the first folder that exists, at the latest
    // "/" or ".".
    if (path.empty()) return false;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (isDirectory(p)) return true;
    const std::string parent = parentOf(p);
    if (parent != p && !isDirectory(parent) && !makeDirectories(parent)) return false;
    if (::mkdir(p.c_str(), 0777) == 0) return true;
    // Another thread or process may have made the folder between the check above and mkdir. That
    // counts as success, but only if what stands there is a folder.
    return errno == EEXIST && isDirectory(p);
}

// `out` is touched only on success, so after a failure the caller still has its old contents.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    // Non-blocking, so that a FIFO in a file's place is refused below instead of waiting
    // for a writer; it changes nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ENG_WARN(kTag, "cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st;
    // fstat asks about the file that is already open, so the type and size belong to the very file
    // read below, even if the path is pointed elsewhere meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ENG_WARN(kTag, "not a regular file: %s", path.c_str());
        ::close(fd);
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > FileUtils::kMaxReadBytes) {
        ENG_WARN(kTag, "file too large (%lld bytes): %s", static_cast<long long>(st.st_size), path.c_str());
        ::close(fd);
        return false;
    }
    // The size is fixed here. A file that grows during the read is taken only up to this length,
    // and one that reports size 0 gives an empty buffer and true.
    std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
        // read may return fewer bytes than asked for, so the loop goes on from `done`. A call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ENG_WARN(kTag, "cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (n == 0) break; // shrank while we read: keep what is there
        done += static_cast<size_t>(n);
    }
    data.resize(done);
    ::close(fd);
    out = std::move(data);
    return true;
}

// --- zip helpers ------------------------------------------------------------

struct ZipCloser {
    // Closes the archive on whichever return path is taken; a null handle is accepted, so the open
    // can be checked after construction. Do not copy this struct: both copies would close the same
    // handle.
    unzFile zf;
    ~ZipCloser() {
        if (zf) unzClose(zf);
    }
};

bool currentEntryName(unzFile zf, std::string& name, unz_file_info64& info) {
    // Zip stores a name's length in 16 bits, so 65535 bytes is the longest and this buffer holds
    // it in full. It lives on the heap because of its size.
    std::vector<char> buf(65536 + 1);
    if (unzGetCurrentFileInfo64(zf, &info, buf.data(), buf.size() - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    const size_t len = info.size_filename < buf.size() - 1 ? info.size_filename : buf.size() - 1;
    // The length comes from the header and not from a terminator, so a NUL inside the name is kept
    // and isSafeEntryName can see it.
    name.assign(buf.data(), len);
    return true;
}

// Reads the current entry whole, bounded by kMaxReadBytes, CRC checked.
bool readCurrentEntry(unzFile zf, const unz_file_info64& info, const std::string& zipPath,
                      const std::string& name, std::vector<uint8_t>& out) {
    // The declared size is refused before anything is unpacked. As the header may be wrong, the
    // loop below checks the real byte count against the same bound.
    if (info.uncompressed_size > FileUtils::kMaxReadBytes) {
        ENG_WARN(kTag, "zip entry %s too large (%llu bytes) in %s", name.c_str(),
                 static_cast<unsigned long long>(info.uncompressed_size), zipPath.c_str());
        return false;
    }
    if (unzOpenCurrentFile(zf) != UNZ_OK) {
        ENG_WARN(kTag, "cannot open zip entry %s in %s", name.c_str(), zipPath.c_str());
        return false;
    }
    std::vector<uint8_t> data;
    // The header's size may lie: reserve only a modest amount up front.
    data.reserve(static_cast<size_t>(std::min<uint64_t>(info.uncompressed_size, 1u << 20)));
    uint8_t chunk[8192];
    for (;;) {
        const int n = unzReadCurrentFile(zf, chunk, sizeof chunk);
        if (n < 0) {
            ENG_WARN(kTag, "corrupt zip entry %s in %s (error %d)", name.c_str(), zipPath.c_str(), n);
            unzCloseCurrentFile(zf);
            return false;
        }
        if (n == 0) break;
        // Tested before the insert, so `data` never grows past the bound, whatever the header
        // declared.
        if (data.size() + static_cast<size_t>(n) > FileUtils::kMaxReadBytes) {
            ENG_WARN(kTag, "zip entry %s too large in %s", name.c_str(), zipPath.c_str());
            unzCloseCurrentFile(zf);
            return false;
        }
        data.insert(data.end(), chunk, chunk + n);
    }
    // NOTE: the CRC is only verified here, after the whole entry was read.
    if (unzCloseCurrentFile(zf) != UNZ_OK || data.size() != info.uncompressed_size) {
        ENG_WARN(kTag, "corrupt zip entry %s in %s (checksum or size)", name.c_str(), zipPath.c_str());
        return false;
    }
    out = std::move(data);
    return true;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    // Never destroyed: other singletons may still use it during exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

// The defaults are worked out once, when the instance is made. Later changes to the environment
// have no effect on the search paths.
FileUtils::FileUtils() : mSearchPaths(defaultSearchPaths()) {}

// --- writable folder ----------------------------------------------------------

namespace {
// `inCurrentFolder` tells whether nothing in the environment named a place.
std::string chooseWritablePath(bool& inCurrentFolder) {
    // The first usable place wins: the override, then XDG_DATA_HOME, then HOME, then the current
    // folder. With only HOME=/home/u set, the result is /home/u/.local/share/numbrook/. A relative
    // override is accepted and made absolute, while relative values of the other two are passed
    // over.
    inCurrentFolder = false;
    const std::string override = envOrEmpty("NUMBROOK_DATA_DIR");
    if (!override.empty()) return withSlash(makeAbsolute(override));
    // Relative values of XDG_DATA_HOME are to be ignored.
    const std::string xdg = envOrEmpty("XDG_DATA_HOME");
    if (isAbsolute(xdg)) return withSlash(xdg) + "numbrook/";
    const std::string home = envOrEmpty("HOME");
    if (isAbsolute(home)) return withSlash(home) + ".local/share/numbrook/";
    inCurrentFolder = true;
    return withSlash(makeAbsolute("numbrook-data"));
}
} // namespace

std::string FileUtils::defaultWritablePath() {
    bool inCurrentFolder = false;
    return chooseWritablePath(inCurrentFolder);
}

std::string FileUtils::getWritablePath() {
    bool inCurrentFolder = false;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The choice is made on first use and kept until setWritablePath changes it. The flag is
        // set only by the call that makes the choice, so later calls do not repeat the warning
        // below.
        if (mWritablePath.empty()) mWritablePath = chooseWritablePath(inCurrentFolder);
        prepareWritablePath();
        path = mWritablePath;
    }
    // Outside the lock: a log hook may ask for the writable folder itself.
    if (inCurrentFolder)
        ENG_WARN(kTag, "neither HOME nor XDG_DATA_HOME is set: the game's data is kept in %s", path.c_str());
    return path;
}

void FileUtils::prepareWritablePath() {
    // Call with mMutex held, as getWritablePath does. The flag is raised before the attempt, so
    // there is one try and at most one warning per chosen folder, and a failure still leaves the
    // path set. setWritablePath lowers it again.
    if (!mWritableReady) {
        mWritableReady = true;
        if (!makeDirectories(mWritablePath)) {
            // Saved first, because findNonFolderOnPath makes system calls of its own that
            // overwrite errno.
            const int err = errno;
            const std::string blocker = findNonFolderOnPath(mWritablePath);
            if (!blocker.empty())
                ENG_WARN(kTag, "cannot create writable folder %s: %s is a file", mWritablePath.c_str(),
                         blocker.c_str());
            else
                ENG_WARN(kTag, "cannot create writable folder %s: %s", mWritablePath.c_str(), std::strerror(err));
        }
    }
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mMutex);
    // An empty `dir` goes back to the default choice, made again at the next getWritablePath. The
    // folder is not created here but on that call.
    mWritablePath = dir.empty() ? std::string() : withSlash(makeAbsolute(dir));
    mWritableReady = false;
}

// --- resources ----------------------------------------------------------------

std::vector<std::string> FileUtils::defaultSearchPaths() {
    // The order is the priority: NB_ASSET_DIR first, then the folders near the library, then those
    // near the program. The environment's folder is taken as it is given, without a check that it
    // exists.
    std::vector<std::string> paths;
    const std::string assetDir = envOrEmpty("NB_ASSET_DIR");
    if (!assetDir.empty()) paths.push_back(withSlash(assetDir));

    // "assets" beside the binary in a build tree; once installed, the shared-data folder,
    // whose place relative to the program's and the library's folders the build passes in.
    auto addAssetsNear = [&paths](const std::string& binary, const char* installed) {
        if (binary.empty()) return;
        for (const char* rel : {"assets", installed}) {
            char real[PATH_MAX];
            // For a binary /opt/g/bin/game this tries /opt/g/bin/assets first and then the
            // installed folder, taken relative to /opt/g/bin.
            const std::string dir = withSlash(parentOf(binary)) + rel;
            if (!isDirectory(dir) || !::realpath(dir.c_str(), real)) continue;
            const std::string assets = withSlash(real);
            // Comparing resolved paths keeps a folder from being listed twice when the library and
            // the program lie side by side and both lead to it.
            if (std::find(paths.begin(), paths.end(), assets) == paths.end()) paths.push_back(assets);
        }
    };
    Dl_info info;
    // The address of a function in this code lets dladdr name the binary that contains it: the
    // shared library, or the program itself when linked statically.
    if (::dladdr(reinterpret_cast<void*>(&FileUtils::defaultSearchPaths), &info) != 0 && info.dli_fname) {
        char real[PATH_MAX];
        if (::realpath(info.dli_fname, real)) addAssetsNear(real, NB_ASSETS_FROM_LIBDIR);
    }
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink writes no terminator, so the string is built from the returned length.
    if (n > 0) addAssetsNear(std::string(exe, static_cast<size_t>(n)), NB_ASSETS_FROM_BINDIR);
    return paths;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> cleaned;
    for (const std::string& p : paths)
        if (!p.empty()) cleaned.push_back(withSlash(p));
    // The list is cleaned before the lock is taken, which keeps the locked part short. Remembered
    // hits came from the old list and must go with it. They are cleared directly, since
    // forgetResolvedPaths would lock the same non-recursive mutex again.
    std::lock_guard<std::mutex> lock(mMutex);
    mSearchPaths = std::move(cleaned);
    mResolved.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(mMutex);
    const std::string p = withSlash(path);
    if (front)
        mSearchPaths.insert(mSearchPaths.begin(), p);
    else
        mSearchPaths.push_back(p);
    mResolved.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mMutex);
    // Returns a copy made under the lock, so the caller can walk it while another thread changes
    // the list.
    return mSearchPaths;
}

void FileUtils::setResolutionDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mMutex);
    // An empty `dir` stays empty, which turns the extra lookup in fullPathForFilename off.
    mResolutionDirectory = withSlash(dir);
    mResolved.clear();
}

void FileUtils::forgetResolvedPaths() {
    std::lock_guard<std::mutex> lock(mMutex);
    mResolved.clear();
}

std::string FileUtils::getResolutionDirectory() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mResolutionDirectory;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // Absolute names skip both the search paths and the remembered hits, so they are checked on
    // disk at each call.
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    std::lock_guard<std::mutex> lock(mMutex);
    auto known = mResolved.find(name);
    // A remembered hit is not checked again. If a file is removed or added by other means than
    // this class, call forgetResolvedPaths, or the old answer stays.
    if (known != mResolved.end()) return known->second;
    // Misses are not remembered: a file may appear later (a download, a test writing it).
    for (const std::string& base : mSearchPaths) {
        // Within one search path the resolution folder comes first, but an earlier search path
        // beats a later one. With paths /a/ and /b/ and resolution folder hd/, "x.png" is tried as
        // /a/hd/x.png, /a/x.png, /b/hd/x.png, /b/x.png.
        if (!mResolutionDirectory.empty()) {
            std::string candidate = base + mResolutionDirectory + name;
            if (isRegularFile(candidate)) return mResolved[name] = candidate;
        }
        std::string candidate = base + name;
        if (isRegularFile(candidate)) return mResolved[name] = candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::resolveForRead(const std::string& name) const {
    // An absolute path is passed on without a check, so the open that follows reports the real
    // reason for a failure. A relative name that is not found gives an empty string, which callers
    // take as failure.
    if (isAbsolute(name)) return name;
    std::string full = fullPathForFilename(name);
    if (full.empty()) ENG_WARN(kTag, "file not found in the search paths: %s", name.c_str());
    return full;
}

// --- folders and files ----------------------------------------------------------

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return !path.empty() && isDirectory(path);
}

bool FileUtils::createDirectory(const std::string& path) {
    if (makeDirectories(path)) return true;
    ENG_WARN(kTag, "cannot create folder %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::removeFile(const std::string& path) {
    // The file may be a remembered hit, and a later lookup must be free to find another one
    // further down the search paths.
    forgetResolvedPaths();
    if (::unlink(path.c_str()) == 0) return true;
    ENG_WARN(kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::getDataFromFile(const std::string& name, std::vector<uint8_t>& out) const {
    const std::string path = resolveForRead(name);
    return !path.empty() && readWholeFile(path, out);
}

bool FileUtils::readFileAt(const std::string& path, std::vector<uint8_t>& out) {
    return readWholeFile(path, out);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data;
    // A failed read and an empty file both give "". Use getDataFromFile where the difference
    // matters.
    if (!getDataFromFile(name, data)) return "";
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) {
    // A new file can take precedence over a remembered one: if "x" was found in the second search
    // path and is now written to the first, lookups have to search again.
    forgetResolvedPaths();
    return writeFileAtomically(path, data.data(), data.size());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    forgetResolvedPaths();
    return writeFileAtomically(path, text.data(), text.size());
}

// Returns an open, write-only descriptor that the caller must close, and sets `path` only on
// success. On failure it returns -1 with errno telling why.
int FileUtils::createUniqueFile(const std::string& prefix, std::string& path) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<uint64_t> counter{0};
    static const uint64_t seed = std::random_device{}() ^ (uint64_t(std::random_device{}()) << 32);
    for (int tries = 0; tries < 100; ++tries) {
        // splitmix64 over a per-process seed and a counter: distinct names across threads.
        uint64_t x = seed + 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        std::string candidate = prefix;
        // Takes six base-62 digits, lowest first. If x were 125, the first letter would be index
        // 1, 'B', and the next index 2, 'C'. removeStaleTemporaryFiles recognises its leftovers by
        // this length and alphabet, so change them together.
        for (int i = 0; i < 6; ++i, x /= 62)
            candidate += kLetters[x % 62];
        // The mode is given, not fixed afterwards, so the process's mask applies.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = std::move(candidate);
            return fd;
        }
        // O_EXCL makes open fail when the name is taken, even by a link, and only then is another
        // name worth trying. Other errors, such as a missing folder, would come back each time.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    // A trailing slash names a folder, and with it the temporary file would be created inside that
    // folder instead of beside the target.
    if (path.empty() || path.back() == '/') {
        ENG_WARN(kTag, "cannot write: bad file name \"%s\"", path.c_str());
        return false;
    }
    // The temporary name is unique, so two writers never share a half file.
    std::string tmp;
    // The temporary file lies in the target's own folder, so the rename below stays within one
    // file system, as rename requires.
    const int fd = createUniqueFile(path + ".tmp-", tmp);
    if (fd < 0) {
        ENG_WARN(kTag, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Takes the error number as an argument because the close before it may overwrite errno. It
    // also removes the temporary file, so a failed write leaves the old contents of `path` as they
    // were.
    auto fail = [&](const char* step, int err) {
        ENG_WARN(kTag, "cannot write %s (%s): %s", path.c_str(), step, std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    };
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return fail("write", err);
        }
        done += static_cast<size_t>(n);
    }
    // Must come before the rename. Otherwise a crash could leave the new name on disk with its
    // contents not yet written.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("sync", err);
    }
    // The descriptor is not closed a second time on failure: Linux has released it already, and
    // the number could by then belong to another thread's file.
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    // Make the rename itself durable. Some file systems cannot sync a folder;
    // the new contents are in place either way.
    const int dirFd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

namespace {
// mkostemp's six characters.
bool isTemporarySuffix(const char* s) {
    // Accepts exactly six letters or digits: "AbC123" passes, "AbC12" and "AbC123.bak" do not.
    // This keeps other files that merely share the prefix from being removed.
    size_t n = 0;
    for (; s[n]; ++n) {
        const char c = s[n];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return n == 6;
}
} // namespace

int FileUtils::removeStaleTemporaryFiles(const std::string& path, long minAgeSeconds) {
    const size_t slash = path.find_last_of('/');
    // Matches the names writeFileAtomically makes: for "save/game.dat" it looks in "save" for
    // "game.dat.tmp-" followed by the suffix.
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    DIR* dir = ::opendir(parentOf(path).c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        if (!isTemporarySuffix(entry->d_name + prefix.size())) continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        // A young file may belong to a write still in progress. With now = 1000 and a minimum age
        // of 60, a file changed at 940 is removed and one changed at 941 is kept.
        if (st.st_mtime > now - minAgeSeconds) continue;
        // NOTE: should the entry be swapped for a symlink meanwhile, unlinkat removes the
        // link itself; nothing outside the folder is touched.
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Walks upwards to the nearest thing that exists. If /a/b is a file, "/a/b/c" fails with ENOTDIR,
// and the next step finds and returns /a/b. An empty result means that the nearest existing part
// is a folder, or that it could not be determined.
std::string FileUtils::findNonFolderOnPath(const std::string& dir) {
    std::string p = dir;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    for (;;) {
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? std::string() : p;
        if (errno != ENOENT && errno != ENOTDIR) return "";
        const std::string parent = parentOf(p);
        if (parent == p) return "";
        p = parent;
    }
}

// --- zip archives ---------------------------------------------------------------

bool FileUtils::getFileDataFromZip(const std::string& zipPath, const std::string& entryName,
                                   std::vector<uint8_t>& out) const {
    const std::string path = resolveForRead(zipPath);
    if (path.empty()) return false;
    ZipCloser zip{unzOpen64(path.c_str())};
    if (!zip.zf) {
        ENG_WARN(kTag, "cannot open zip archive %s", path.c_str());
        return false;
    }
    // A successful search also makes the entry the current one, which the two calls below rely on.
    if (unzLocateFile(zip.zf, entryName.c_str(), 1 /* case-sensitive */) != UNZ_OK) {
        ENG_WARN(kTag, "no entry %s in zip archive %s", entryName.c_str(), path.c_str());
        return false;
    }
    unz_file_info64 info;
    std::string name;
    if (!currentEntryName(zip.zf, name, info)) {
        ENG_WARN(kTag, "corrupt zip archive %s", path.c_str());
        return false;
    }
    return readCurrentEntry(zip.zf, info, path, name, out);
}

std::vector<std::string> FileUtils::listZipEntries(const std::string& zipPath) const {
    std::vector<std::string> names;
    const std::string path = resolveForRead(zipPath);
    if (path.empty()) return names;
    ZipCloser zip{unzOpen64(path.c_str())};
    if (!zip.zf) {
        ENG_WARN(kTag, "cannot open zip archive %s", path.c_str());
        return names;
    }
    int rc = unzGoToFirstFile(zip.zf);
    while (rc == UNZ_OK) {
        unz_file_info64 info;
        std::string name;
        // Leaving the loop here keeps rc at UNZ_OK, which is not the end-of-list code, so the
        // check below treats the archive as corrupt and returns no partial list.
        if (!currentEntryName(zip.zf, name, info)) break;
        names.push_back(std::move(name));
        rc = unzGoToNextFile(zip.zf);
    }
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        ENG_WARN(kTag, "corrupt zip archive %s", path.c_str());
        names.clear();
    }
    return names;
}

bool FileUtils::isSafeEntryName(const std::string& name) {
    // A NUL is refused because system calls would stop at it and act on a shorter name than the
    // one checked here.
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole components are compared, so "a/../b" is refused while "a..b" is allowed. The loop
        // runs to start == size, so the piece after a last slash is looked at too.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

namespace {

// A name's components, "" and "." dropped ("a//./b/" gives a, b).
std::vector<std::string> componentsOf(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// `base` must end in a slash, as none is added before the first part: "/d/" with a, b, c and count
// 2 gives "/d/a/b".
std::string joined(const std::string& base, const std::vector<std::string>& parts, size_t count) {
    std::string p = base;
    for (size_t i = 0; i < count; ++i)
        p += (i ? "/" : "") + parts[i];
    return p;
}

// Why dest + parts cannot take the entry, or nullptr. Every part that exists on the way
// must be a real folder (a link could lead out); the entry's own place, when taken, must
// hold what the entry is.
const char* blockedOnTheWay(const std::string& dest, const std::vector<std::string>& parts, bool folder) {
    for (size_t i = 1; i <= parts.size(); ++i) {
        struct stat st;
        // Once one part is missing, nothing below it can exist, so the rest of the way is free.
        // `dest` itself is not examined, since the loop starts at its first part below.
        if (::lstat(joined(dest, parts, i).c_str(), &st) != 0) return errno == ENOENT ? nullptr : "cannot be reached";
        if (S_ISLNK(st.st_mode)) return "meets a symbolic link in the folder";
        if (i < parts.size() || folder) {
            if (!S_ISDIR(st.st_mode)) return "meets a file where a folder belongs";
        } else if (!S_ISREG(st.st_mode)) {
            return "would replace something that is not a file";
        }
    }
    return nullptr;
}

// mkdir -p below a folder of our own (the staging folder), under the process's mask.
bool makeStagedFolders(const std::string& stage, const std::vector<std::string>& parts, size_t count) {
    for (size_t i = 1; i <= count; ++i) {
        const std::string p = joined(stage, parts, i);
        // An existing folder is normal, as entries share parents. A file staged earlier under the
        // same name makes this fail, for example entry "a" followed by "a/b".
        if (::mkdir(p.c_str(), 0777) != 0 && !(errno == EEXIST && isDirectory(p))) return false;
    }
    return true;
}

// Streams the current entry into a new file at `path`. Its bytes count into `total`; more
// than `limit`, or a size other than the declared one, or a bad checksum refuses it.
const char* stageCurrentEntry(unzFile zf, const unz_file_info64& info, const std::string& path, uint64_t& total,
                              uint64_t limit) {
    // Written as a subtraction so that a huge declared size cannot wrap around. With limit 100 and
    // total 70, a size of 30 passes and 31 is refused. It needs total <= limit, which holds
    // because an accepted entry adds exactly its declared size and a refused one ends the
    // unpacking.
    if (info.uncompressed_size > limit - total) return "takes the archive past its unpacking limit";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // The staging folder starts empty, so a name already taken there must come from an earlier
    // entry of the same archive.
    if (fd < 0) return errno == EEXIST ? "appears twice" : "cannot be written";
    if (unzOpenCurrentFile(zf) != UNZ_OK) {
        ::close(fd);
        return "cannot be read";
    }
    const char* why = nullptr;
    uint64_t written = 0;
    char piece[8192];
    while (!why) {
        const int n = unzReadCurrentFile(zf, piece, sizeof piece);
        if (n == 0) break;
        if (n < 0) {
            why = "is corrupt";
            break;
        }
        written += uint64_t(n);
        // Checked before the piece is written, so the staged file never exceeds the declared size
        // that was counted against the limit.
        if (written > info.uncompressed_size) {
            why = "holds more than its declared size";
            break;
        }
        for (int done = 0; done < n && !why;) {
            const ssize_t w = ::write(fd, piece + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) why = "cannot be written";
            else done += int(w);
        }
    }
    // NOTE: the checksum is only verified once the last piece was read.
    const int closed = unzCloseCurrentFile(zf);
    // The first reason found is kept. On failure the partial file stays in the staging folder, and
    // the caller's `refuse` removes it with the rest.
    if (!why && written != info.uncompressed_size) why = "holds less than its declared size";
    if (!why && closed != UNZ_OK) why = "fails its checksum";
    if (::close(fd) != 0 && !why) why = "cannot be written";
    total += written;
    return why;
}

// Moves what the folder `from` holds into `to`, merging into folders already there. Both
// are open folders; no link is followed on either side.
bool moveInto(int from, int to) {
    // The names first: the folder is not read while entries leave it.
    std::vector<std::string> names;
    // closedir also closes the descriptor it was given, so it gets a duplicate and `from` stays
    // usable for the calls below.
    DIR* dir = ::fdopendir(::dup(from));
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        struct stat src, dst;
        if (::fstatat(from, name.c_str(), &src, AT_SYMLINK_NOFOLLOW) != 0) return false;
        bool ok;
        // A folder missing from the target moves whole with one rename. One already there is
        // merged: staged a/x and existing a/y end up together in a. If a file holds the place
        // instead, the open with O_DIRECTORY fails and the move stops.
        if (S_ISDIR(src.st_mode) && ::fstatat(to, name.c_str(), &dst, AT_SYMLINK_NOFOLLOW) == 0) {
            const int sub = ::openat(from, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const int target = ::openat(to, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ok = sub >= 0 && target >= 0 && moveInto(sub, target);
            if (sub >= 0) ::close(sub);
            if (target >= 0) ::close(target);
        } else {
            // A file replaces the file there (or a link planted since the check: the link
            // itself goes, nothing is written through it).
            ok = ::renameat(from, name.c_str(), to, name.c_str()) == 0;
        }
        if (!ok) return false;
    }
    return true;
}

void removeTree(const std::string& path) {
    // Errors go into `ec` and are ignored: this is cleanup, and the caller already has its own
    // result to report.
    std::error_code ec;
    std::filesystem::remove_all(path, ec); // removes links, never follows them
}

} // namespace

bool FileUtils::unzipToDirectory(const std::string& zipPath, const std::string& destDir,
                                 const UnzipOptions& options) {
    forgetResolvedPaths();
    const std::string path = resolveForRead(zipPath);
    if (path.empty()) return false;
    if (destDir.empty()) {
        ENG_WARN(kTag, "no destination folder to unpack %s", path.c_str());
        return false;
    }
    struct stat archive;
    // The stat result is needed later, for the size-based limit and for recognising the archive by
    // device and inode, so without it the archive is not opened at all.
    ZipCloser zip{::stat(path.c_str(), &archive) == 0 ? unzOpen64(path.c_str()) : nullptr};
    unz_global_info64 global;
    if (!zip.zf || unzGetGlobalInfo64(zip.zf, &global) != UNZ_OK) {
        ENG_WARN(kTag, "cannot open zip archive %s", path.c_str());
        return false;
    }
    const std::string dest = withSlash(destDir);
    if (!createDirectory(dest)) return false;
    // A maxTotalBytes of 0 means the default: the smaller of a fixed ceiling and a multiple of the
    // archive's own size, so a small archive cannot unpack to the full ceiling.
    const uint64_t limit =
        options.maxTotalBytes ? options.maxTotalBytes
                              : std::min<uint64_t>(kMaxUnpackBytes, uint64_t(archive.st_size) * kMaxUnpackRatio);

    // Everything goes to a folder of our own first: a refused archive leaves nothing.
    std::string stage = dest + ".unpack-XXXXXX";
    if (!::mkdtemp(&stage[0])) {
        ENG_WARN(kTag, "cannot unpack %s: no staging folder in %s: %s", path.c_str(), dest.c_str(),
                 std::strerror(errno));
        return false;
    }
    // mkdtemp has replaced the X's in place, so the real name is known only now. It is kept
    // without the destination, to compare it with the first part of the entries.
    const std::string stageName = stage.substr(dest.size());
    stage += '/';
    auto refuse = [&](const std::string& name, const char* why) {
        if (name.empty())
            ENG_WARN(kTag, "refused zip archive %s: %s; nothing is unpacked", path.c_str(), why);
        else
            ENG_WARN(kTag, "refused zip archive %s: entry \"%s\" %s; nothing is unpacked", path.c_str(),
                     name.c_str(), why);
        removeTree(stage);
        return false;
    };

    std::vector<std::string> files; // final paths, in archive order
    uint64_t total = 0;
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        // Opening the archive already stands on the first entry, so only the later rounds move on.
        if (i > 0 && unzGoToNextFile(zip.zf) != UNZ_OK) return refuse("", "the archive is corrupt");
        char buf[kMaxEntryNameBytes + 1] = {};
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip.zf, &info, buf, sizeof buf - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            return refuse("", "the archive is corrupt");
        // size_filename gives the full length even when the buffer received only a part. This test
        // must come before `name` is built, or the string would read past the buffer.
        if (info.size_filename > kMaxEntryNameBytes)
            return refuse(std::string(buf, kMaxEntryNameBytes) + "...", "has a name over 512 bytes");
        const std::string name(buf, info.size_filename);
        if (!isSafeEntryName(name)) return refuse(name, "leaves the destination");
        // Archives made on Unix keep the file mode in the upper 16 bits. For 0xA1FF0000 the shift
        // gives 0xA1FF, octal 120777, whose type bits mark a symbolic link.
        if (((info.external_fa >> 16) & S_IFMT) == S_IFLNK) return refuse(name, "is a symbolic link");
        const std::vector<std::string> parts = componentsOf(name);
        if (parts.empty()) continue; // "./": the destination itself
        // The staging folder lies inside the destination, so such an entry would be merged into
        // the very folder that is being emptied.
        if (parts[0] == stageName) return refuse(name, "names the staging folder");
        const bool folder = name.back() == '/';
        if (const char* why = blockedOnTheWay(dest, parts, folder)) return refuse(name, why);
        const std::string place = joined(dest, parts, parts.size());
        // The callback gets the final path, not the staged one, and is asked about folders as well
        // as files.
        if (options.refuse && options.refuse(place)) return refuse(name, "names a file that may not be written");
        if (!makeStagedFolders(stage, parts, folder ? parts.size() : parts.size() - 1))
            return refuse(name, "meets a file where a folder belongs");
        if (folder) continue;
        struct stat there;
        // The plain comparison catches the same spelling; device and inode catch the archive
        // reached by another path or a hard link.
        if (place == path ||
            (::lstat(place.c_str(), &there) == 0 && there.st_dev == archive.st_dev && there.st_ino == archive.st_ino))
            return refuse(name, "would overwrite the archive itself");
        if (const char* why = stageCurrentEntry(zip.zf, info, joined(stage, parts, parts.size()), total, limit))
            return refuse(name, why);
        files.push_back(place);
    }

    // Every entry passed: into place.
    const int from = ::open(stage.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int to = ::open(dest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool moved = from >= 0 && to >= 0 && moveInto(from, to);
    // Saved at once, because closing the folders and removing the staging folder may overwrite
    // errno before it is logged.
    const int err = errno;
    if (from >= 0) ::close(from);
    if (to >= 0) ::close(to);
    removeTree(stage);
    if (!moved) {
        ENG_WARN(kTag, "cannot move the entries of %s into %s: %s", path.c_str(), dest.c_str(), std::strerror(err));
        return false;
    }
    // Runs after the move has succeeded and the staging folder has been removed, so the callback
    // finds the files at their final paths. Folder entries are not reported.
    if (options.placed)
        for (const std::string& file : files)
            options.placed(file);
    return true;
}

} // namespace eng
