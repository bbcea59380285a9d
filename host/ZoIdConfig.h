// ZoIdConfig: the identifier table that the host asks for by number (ad-unit ids,
// application ids and signatures, keys). The values are deployment configuration: none is
// built in. They are read once from a file of "index=value" lines and never logged.
// Depends on: engine/core/FileUtils.h (the writable folder), platform/ZoPlatformLog.h.
//
// File: $NUMBROOK_HOST_IDS when set, else "host-ids.conf" in the writable folder. One entry
// per line, "index=value" with index 0 to 45; blank lines and lines starting with "#" are
// skipped; blanks around the index and the value are dropped. A malformed line is skipped
// with one log line that names its number, not its text. A later line for the same index
// replaces the earlier one. A missing file leaves every entry empty.
#pragma once

#include <array>
#include <cstddef>
#include <string>

class ZoIdConfig {
public:
    static constexpr unsigned kEntryCount = 46;
    // The largest file read; a larger one is refused as a whole.
    static constexpr size_t kMaxFileBytes = 64 * 1024;
    using Table = std::array<std::string, kEntryCount>;

    // Parses the text into table (entries of lines not given stay as they were). Returns the
    // number of malformed lines skipped; each is logged under "ZoIDManager" when log is set.
    static int parse(const char* text, size_t length, Table& table, bool log = true);
    // Algorithm of the lookup: 0 for a null buffer, an index above 45, an empty entry or an
    // entry whose length is at least size; else the entry with its zero copied, 1.
    static int lookup(const Table& table, unsigned index, char* buf, unsigned size);
    // Reads and parses the file into table. False (and one log line) when it is missing,
    // unreadable, not a regular file or too large; table is then left as it was.
    static bool load(const std::string& path, Table& table);
    // Where the configuration is read from.
    static std::string path();
    // The process's table, filled from path() on the first call (thread-safe).
    static const Table& shared();
};
