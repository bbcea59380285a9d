// Key-value settings store: bool, int and text values under text keys, kept
// in one JSON file and written atomically on flush().
//
// - Setters change memory only; nothing reaches the disk until flush(). The
//   callers flush at once where a value must survive a crash.
// - A read of a missing key, or of a key holding another type, returns the
//   given default. A setter replaces the old value whatever its type.
// - Keys and text values are byte strings; any bytes round-trip (see the
//   file format in SettingsStore.cpp).
// - A damaged file (its bytes do not parse, it is larger than kMaxFileBytes,
//   or no regular file is in its place) is logged once and read as empty;
//   before the first flush replaces it, it is kept as "<file>.corrupt"
//   (".corrupt.1", ... when that name is taken).
// - A file that cannot be read (permission, I/O error, too many open files;
//   an interrupted call is retried) or whose folder is a file is not damaged:
//   one log line, the store runs on defaults in memory, and every flush of
//   that run returns false without touching the file.
// - Opening removes the temporary files of flushes killed long ago.
// - Engine thread only. Other processes may read the file at any time: they
//   see the old contents or the new, never a mix.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <variant>

namespace eng {

class SettingsStore {
public:
    // The process-wide store, in the file "settings.json" in the writable
    // folder (FileUtils::getWritablePath()), loaded on first use.
    static SettingsStore* getInstance();
    static constexpr const char* kFileName = "settings.json";
    // Largest file the store reads or writes; far above any real use.
    static constexpr size_t kMaxFileBytes = size_t(16) << 20;

    // A store of its own on the file at path (tests, tools).
    explicit SettingsStore(const std::string& path);

    // Drops what is in memory and loads path. False when the file was
    // damaged or unreadable (then the store is empty); a missing file is an
    // empty store and gives true.
    bool open(const std::string& path);
    const std::string& getPath() const { return mPath; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    void setBoolForKey(const std::string& key, bool value);
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setStringForKey(const std::string& key, const std::string& value);

    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const;

    // Writes every value now. False (and one log line) when the file could
    // not be written; the old file is then untouched. When nothing has changed
    // since this store's last successful flush and the file is still the one
    // it wrote (same file, size, times), that write stands, durable: true.
    bool flush();

    // Where the file system alone is not durable (a browser page keeps its files
    // in memory until they are synced to its storage), a hook that makes the
    // written file (its path) durable and returns whether it did. Every store's
    // flush runs it after the write and reports its answer. nullptr (the default):
    // none.
    using SyncHook = bool (*)(const std::string& path);
    static void setSyncHook(SyncHook hook);

    // Test seam: the store reads its file through these two calls, with the
    // meaning of POSIX open() and read(). nullptr puts the real ones back.
    struct FileReader {
        int (*open)(const char* path, int flags);
        ssize_t (*read)(int fd, void* buffer, size_t size);
    };
    static void setFileReaderForTesting(const FileReader* reader);

private:
    using Value = std::variant<bool, int, std::string>;

    // Sets key to value; a change for the next flush unless it held that value already.
    void storeValue(const std::string& key, Value value);

    std::string mPath;
    std::map<std::string, Value> mValues;
    bool mPreservePending = false; // the file on disk is damaged: keep it before replacing
    bool mKeepFile = false;        // the file could not be read: never write over it
    bool mRefusalLogged = false;
    // What the last successful flush left, to tell a flush with nothing new to write.
    bool mChanged = true;
    bool mFlushed = false;
    SyncHook mFlushedHook = nullptr;
    struct stat mFlushedStat {};
};

} // namespace eng
