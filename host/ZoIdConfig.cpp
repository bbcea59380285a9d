// ZoIdConfig: reads and answers the identifier table.
// Depends on: engine/core/FileUtils.h, platform/ZoPlatformLog.h, platform/ZoHostCallbacks.h.
#include "host/ZoIdConfig.h"

#include "engine/core/FileUtils.h"
#include "platform/ZoHostCallbacks.h"
#include "platform/ZoPlatformLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
// Turns a small text file of numbered entries into a fixed table and answers lookups by copying an
// entry into the caller's buffer. The first call of shared() picks the path, reads the file and
// parses it; later calls go straight to the filled table. Nothing here writes to that table after
// the fill, so lookups take no lock. A file that cannot be read leaves the entries empty, and
// zcbGetZoID then answers 0.
const char* const kTag = "ZoIDManager";
const char* const kFileName = "host-ids.conf";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

void trim(const char*& begin, const char*& end) {
    while (begin < end && isBlank(*begin)) ++begin;
    while (end > begin && isBlank(end[-1])) --end;
}

// A decimal index 0..45 with nothing else; -1 otherwise.
int parseIndex(const char* begin, const char* end) {
    // The length limit also keeps the sum below from overflowing: "007" is refused, while "07"
    // passes and gives 7.
    if (begin == end || end - begin > 2) return -1;
    int value = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p < '0' || *p > '9') return -1;
        value = value * 10 + (*p - '0');
    }
    // "45" gives 4 * 10 + 5 = 45 and passes, "46" gives -1, so a result of 0 or more is a valid
    // subscript of Table.
    return value < int(ZoIdConfig::kEntryCount) ? value : -1;
}

// Reads a regular file of at most kMaxFileBytes; a FIFO or device is refused without
// blocking on it.
bool readConfigFile(const std::string& path, std::string& out, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    struct stat st;
    // Type and size come from the open descriptor, not from the path, so they describe the very
    // file that is read even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= ZoIdConfig::kMaxFileBytes;
    if (ok) {
        out.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::read(fd, &out[got], out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        // If the file shrank after fstat, the unread rest of out is still zero bytes; they are cut
        // off so that parse does not see them as text.
        out.resize(got);
    }
    ::close(fd);
    return ok;
}
} // namespace

int ZoIdConfig::parse(const char* text, size_t length, Table& table, bool log) {
    if (!text) return 0;
    int skipped = 0;
    int lineNumber = 0;
    const char* const end = text + length;
    for (const char* line = text; line < end;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        if (!lineEnd) lineEnd = end;
        const char* next = lineEnd < end ? lineEnd + 1 : end;
        ++lineNumber;
        const char* b = line;
        const char* e = lineEnd;
        trim(b, e);
        // Advanced before the first continue, so a skipped line cannot make the loop repeat it. A
        // last line without a newline sets line to end.
        line = next;
        if (b == e || *b == '#') continue;
        // The first "=" splits the line, so a value may hold others: "3=a=b" gives entry 3 the
        // value "a=b".
        const char* eq = static_cast<const char*>(std::memchr(b, '=', size_t(e - b)));
        const char* reason = nullptr;
        int index = -1;
        if (!eq) {
            reason = "no \"=\"";
        } else if (std::memchr(b, '\0', size_t(e - b))) {
            reason = "a zero byte";
        } else {
            const char* ib = b;
            const char* ie = eq;
            trim(ib, ie);
            index = parseIndex(ib, ie);
            if (index < 0) reason = "no index 0 to 45";
        }
        if (reason) {
            ++skipped;
            if (log) zoPlatformLogPrint(ZO_LOG_WARN, kTag, "%s line %d skipped: %s", kFileName, lineNumber, reason);
            continue;
        }
        const char* vb = eq + 1;
        const char* ve = e;
        trim(vb, ve);
        // An empty value is stored too: "7=" after "7=x" takes the value back, and lookup answers
        // 0 for 7.
        table[size_t(index)].assign(vb, size_t(ve - vb));
    }
    return skipped;
}

int ZoIdConfig::lookup(const Table& table, unsigned index, char* buf, unsigned size) {
    if (!buf || index >= kEntryCount) return 0;
    const std::string& entry = table[index];
    // The closing zero needs room as well: a 4-character entry fits size 5 but not size 4.
    if (entry.empty() || entry.size() >= size) return 0;
    std::memcpy(buf, entry.c_str(), entry.size() + 1);
    return 1;
}

std::string ZoIdConfig::path() {
    const char* env = std::getenv("NUMBROOK_HOST_IDS");
    if (env && *env) return env;
    return eng::FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool ZoIdConfig::load(const std::string& file, Table& table) {
    std::string text;
    bool missing = false;
    if (!readConfigFile(file, text, missing)) {
        if (missing)
            zoPlatformLogPrint(ZO_LOG_INFO, kTag, "no identifier configuration at %s: every identifier is empty",
                               file.c_str());
        else
            zoPlatformLogPrint(ZO_LOG_WARN, kTag,
                               "identifier configuration %s not read (unreadable, or not a regular file of at "
                               "most %zu bytes): every identifier is empty",
                               file.c_str(), kMaxFileBytes);
        return false;
    }
    parse(text.data(), text.size(), table);
    return true;
}

const ZoIdConfig::Table& ZoIdConfig::shared() {
    // Never destroyed: a host thread may still ask during exit.
    static Table* table = new Table();
    static std::once_flag filled;
    // The result of load is not kept: a failed load still counts as the one fill, so a file added
    // later is not seen until the process restarts.
    std::call_once(filled, [] { load(path(), *table); });
    return *table;
}

extern "C" int zcbGetZoID(unsigned index, char* buf, unsigned size) {
    const ZoIdConfig::Table& table = ZoIdConfig::shared();
    const int found = ZoIdConfig::lookup(table, index, buf, size);
    // NOTE: the index only; an identifier's value is never logged.
    if (!found && buf && index < ZoIdConfig::kEntryCount && !table[index].empty())
        zoPlatformLogPrint(ZO_LOG_WARN, kTag, "%s identifier %u is longer than the %u bytes asked for: answered empty",
                           kFileName, index, size == 0 ? 0u : size - 1);
    return found;
}
