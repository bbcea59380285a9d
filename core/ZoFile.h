// ZoFile: the framework's file operations. The image search (size-class folder, language
// folder, resources and the writable folder in a configurable order), folders under the
// writable folder, streamed reads, and unpacking zip archives.
// Depends on: core/ZoString.h, core/EZoImageSearchType.h; ZoSystem, ZoGlobalFun,
// ZoLanguage, ZoMessagePost; the engine's file utilities (which also unpack).
//
// NOTE: engine thread only (the search order is plain shared state).
#pragma once

#include "core/EZoImageSearchType.h"
#include "core/ZoString.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ZoFile {
public:
    static constexpr int kImageLoadOrderSize = 5;

    // With `adapt`: the resource folder of size class `sizeType` (0: the current one) + "/"
    // + name; without: the name unchanged.
    static ZoString adapterFile(const ZoString& name, bool adapt = true, unsigned sizeType = 0);

    static void getImageLoadOrder(std::vector<EZoImageSearchType>& order);
    // Copies at most the first five entries (a shorter list leaves the rest) and posts 57.
    static void setImageLoadOrder(const std::vector<EZoImageSearchType>& order);
    // The first existing candidate along the order (entries 2 to 5), or "" and one line
    // "can't found file: <name>".
    static ZoString getImageFullPathFile(const ZoString& name);
    // The resource path of a name: its full path along the engine's search paths when that
    // file exists now, else "".
    static ZoString getResourcePath(const ZoString& name);

    // "a/b/c.png" gives "a/b/" and "c.png"; without a "/" false, outputs untouched.
    static bool extractFilePathAndName(const ZoString& path, ZoString& folder, ZoString& name);
    // Paths not under the writable folder are taken relative to it.
    static bool isDirectoryExist(const ZoString& path);
    // Creates the folder and its missing parents (0777 under the user's mask); true when it
    // exists as a folder afterwards.
    static bool createDirectory(const ZoString& path);

    // True for the files the program keeps at the top of the writable folder, and their
    // backup and temporary forms ("settings.json.corrupt", "zoGame.dat-bak",
    // "device-id.tmp"...), and for any path below one of those names: nothing from outside
    // may be written there. `path` is absolute.
    static bool isReservedFile(const std::string& path);

    // Unpacks the archive into `folder` ("" = the archive's own folder); a relative
    // archive path is taken from the writable folder. All or nothing, with the engine's
    // unpacking rules (eng::FileUtils::unzipToDirectory), and none of the reserved files
    // above may be written. A refused archive leaves nothing behind and is kept.
    static bool uncompressFile(const ZoString& zipPath, bool deleteZip, const ZoString& folder,
                               bool excludeFromBackup);

    // Streams a file in pieces to `sink` (relative names through the resource search) until
    // the end or until `sink` returns false. False, with one log line, when the file cannot
    // be opened or read.
    static bool readFile(const ZoString& name, const std::function<bool(const char*, size_t)>& sink);

private:
    static EZoImageSearchType _nImageLoadOrder[kImageLoadOrderSize];
};
