// File utilities: the writable folder, resource lookup through ordered search
// paths plus one resolution folder, whole-file reads, atomic writes and zip
// archives (minizip).
//
// Paths. Reads of a relative name (getDataFromFile, getStringFromFile, the zip
// readers, isFileExist) resolve it through the search paths only; absolute
// paths are used as they are. Every other operation (writes, directories,
// removal, unzip destinations) takes its path as given.
//
// Failures return false or empty and write one log line naming the file.
// Queries (fullPathForFilename, isFileExist, isDirectoryExist) never log: the
// layers above probe with them.
//
// Any thread: the configuration (search paths, resolution folder, writable
// folder) is lock-protected; the operations themselves touch no shared state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// How FileUtils::unzipToDirectory treats an archive's entries beyond its fixed rules.
struct UnzipOptions {
    // Sees each entry's final path (files and folders); true refuses the archive.
    std::function<bool(const std::string& path)> refuse;
    // Sees each file's final path once everything is in place.
    std::function<void(const std::string& path)> placed;
    // 0: 16 times the archive's size, at most FileUtils::kMaxUnpackBytes.
    uint64_t maxTotalBytes = 0;
};

class FileUtils {
public:
    // Largest file or zip entry any read accepts; a larger (or claimed
    // larger) one fails instead of exhausting memory.
    static constexpr size_t kMaxReadBytes = size_t(256) << 20;

    static FileUtils* getInstance();

    // --- writable folder --------------------------------------------------
    // Ends with "/". Created on first use. Default (see defaultWritablePath):
    // $NUMBROOK_DATA_DIR, else $XDG_DATA_HOME/numbrook/, else
    // $HOME/.local/share/numbrook/, else "numbrook-data/" in the current folder, which
    // one line then says.
    std::string getWritablePath();
    // A relative dir is made absolute against the current folder; an empty
    // one restores the default. The launcher's --data-dir lands here.
    // NOTE: call it before the settings store is first used; the store fixes
    // its file path on creation.
    void setWritablePath(const std::string& dir);
    static std::string defaultWritablePath();

    // --- resources ----------------------------------------------------------
    // Each entry is stored with a trailing "/"; empty entries are dropped.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;
    // $NB_ASSET_DIR when set, then the folder "assets" beside libnumbrook.so,
    // then "assets" beside the executable (each of the last two only when it
    // exists). This is what the library starts with.
    static std::vector<std::string> defaultSearchPaths();

    // One folder such as "images-medium"; "" for none.
    void setResolutionDirectory(const std::string& dir);
    std::string getResolutionDirectory() const;

    // For each search path in order: path + resolution folder + name, then
    // path + name. The first regular file found wins; "" when none. An
    // absolute name is returned as is when it exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // --- folders and files --------------------------------------------------
    bool isDirectoryExist(const std::string& path) const;
    // Creates missing parents too; true when the folder exists afterwards.
    bool createDirectory(const std::string& path);
    bool removeFile(const std::string& path);

    bool getDataFromFile(const std::string& name, std::vector<uint8_t>& out) const;
    // Reads `path` as given (relative to the current folder when relative, no search
    // paths). Only a regular file is read, and a FIFO never blocks the caller.
    static bool readFileAt(const std::string& path, std::vector<uint8_t>& out);
    // "" on failure (logged) as well as for an empty file.
    std::string getStringFromFile(const std::string& name) const;

    // A new file "<prefix>XXXXXX" (six letters or digits), created exclusively: never an
    // existing name and never through a link. Its mode is 0666 under the process's mask.
    // Returns the open descriptor and sets `path`, or -1 (errno set).
    static int createUniqueFile(const std::string& prefix, std::string& path);

    // Atomic: a temporary file in the same folder is written and synced,
    // renamed over the target, and the folder synced. A crash at any moment
    // leaves the old contents or the new. The folder must exist.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);
    bool writeStringToFile(const std::string& text, const std::string& path);
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    // Removes what killed atomic writes of `path` left: "<name>.tmp-XXXXXX" beside it,
    // regular files only (a symlink is neither followed nor removed) and only those not
    // modified for `minAgeSeconds`, which no write can still be busy with. Returns how
    // many were removed.
    static int removeStaleTemporaryFiles(const std::string& path, long minAgeSeconds);

    // The first entry on the way to the folder `dir` (dir itself or a parent) that exists
    // and is not a folder; "" when there is none. Says why a folder cannot be made or used.
    static std::string findNonFolderOnPath(const std::string& dir);

    // --- zip archives -------------------------------------------------------
    bool getFileDataFromZip(const std::string& zipPath, const std::string& entryName,
                            std::vector<uint8_t>& out) const;
    // Entry names in archive order; empty (and logged) for a bad archive.
    std::vector<std::string> listZipEntries(const std::string& zipPath) const;
    // Unpacking is all or nothing: every entry is first written into a folder of its own
    // inside destDir, and only when all of them passed are they moved into place. Refused
    // (the archive fails, nothing lands, one log line): a name that is absolute, holds a
    // ".." component or is over 512 bytes; a link entry; a path that meets a link, or
    // anything that is not a folder, on its way into destDir; an entry that would land on
    // the archive itself, or on a name `refuse` turns down; an entry whose data does not
    // match its declared size or checksum; and entries that together hold more than
    // `maxTotalBytes`.
    static constexpr uint64_t kMaxUnpackBytes = uint64_t(1) << 30;
    static constexpr uint64_t kMaxUnpackRatio = 16;
    static constexpr size_t kMaxEntryNameBytes = 512;
    // destDir is created when missing. True only when every entry is in place.
    bool unzipToDirectory(const std::string& zipPath, const std::string& destDir,
                          const UnzipOptions& options = UnzipOptions());
    static bool isSafeEntryName(const std::string& name);

private:
    FileUtils();
    std::string resolveForRead(const std::string& name) const;
    // Creates the writable folder once (logging a failure); with mMutex held.
    void prepareWritablePath();

    void forgetResolvedPaths();

    mutable std::mutex mMutex;
    // Names found along the search paths, so repeated loads stat nothing. Changing the
    // search paths or the resolution folder, or writing or removing a file through this
    // class, forgets them. NOTE: a resource removed behind our back by another program
    // is only noticed when reading it fails.
    mutable std::unordered_map<std::string, std::string> mResolved;
    std::vector<std::string> mSearchPaths;
    std::string mResolutionDirectory; // "" or ends with "/"
    std::string mWritablePath;        // "" until first computed
    bool mWritableReady = false;      // created (or creation attempted)
};

} // namespace eng
