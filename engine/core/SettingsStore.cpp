// Settings store: typed values in memory, one JSON file on disk (nlohmann-json),
// atomic replacement through FileUtils::writeFileAtomically.
//
// File format:
//   {
//     "version": 1,
//     "values":     { "<key>": <value>, ... },
//     "base64Keys": { "<base64 of key>": <value>, ... }
//   }
//   <value> is true/false (bool), an integer (int), "<text>" (text), or
//   {"base64": "<base64 of text>"} (text).
// JSON strings must be valid UTF-8, so a key or text that is not valid UTF-8,
// or holds a NUL, goes in base64; everything else is stored as it is and
// stays readable.
#include "engine/core/SettingsStore.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

using json = nlohmann::json;

constexpr const char* kTag = "SettingsStore";
constexpr int kFormatVersion = 1;

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF):
// exactly what the JSON writer accepts.
bool isStorableAsIs(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the 2nd byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + len > n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

constexpr char kBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const std::string& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= in.size(); i += 3) {
        const uint32_t v =
            uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        out += kBase64Chars[v >> 18];
        out += kBase64Chars[(v >> 12) & 63];
        out += kBase64Chars[(v >> 6) & 63];
        out += kBase64Chars[v & 63];
    }
    const size_t rest = in.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(in[i + 1])) << 8;
        out += kBase64Chars[v >> 18];
        out += kBase64Chars[(v >> 12) & 63];
        out += rest == 2 ? kBase64Chars[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Throws std::runtime_error on malformed input (caught by the loader).
std::string base64Decode(const std::string& in) {
    if (in.size() % 4 != 0) throw std::runtime_error("bad base64 length");
    std::string out;
    out.reserve(in.size() / 4 * 3);
    for (size_t i = 0; i < in.size(); i += 4) {
        const bool last = i + 4 == in.size();
        const int pad = (last && in[i + 3] == '=') ? (in[i + 2] == '=' ? 2 : 1) : 0;
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = k >= 4 - pad ? 0 : base64Digit(in[i + k]);
            if (d < 0) throw std::runtime_error("bad base64 character");
            v = v << 6 | uint32_t(d);
        }
        out += char(v >> 16);
        if (pad < 2) out += char((v >> 8) & 0xFF);
        if (pad < 1) out += char(v & 0xFF);
    }
    return out;
}

json textToJson(const std::string& s) {
    if (isStorableAsIs(s)) return json(s);
    return json{{"base64", base64Encode(s)}};
}

using Value = std::variant<bool, int, std::string>;

// Throws on anything this store never writes.
Value valueFromJson(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > uint64_t(INT_MAX)) throw std::runtime_error("integer out of range");
        return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) throw std::runtime_error("integer out of range");
        return static_cast<int>(v);
    }
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.size() == 1 && j.contains("base64") && j["base64"].is_string())
        return base64Decode(j["base64"].get<std::string>());
    throw std::runtime_error("unexpected value type");
}

int realOpen(const char* path, int flags) { return ::open(path, flags); }
const SettingsStore::FileReader kRealReader{realOpen, ::read};
const SettingsStore::FileReader* gReader = &kRealReader;

// How long a leftover temporary file must lie untouched before it counts as stale: no
// flush takes anywhere near that long, so a live one is never removed under a writer.
constexpr long kStaleTemporarySeconds = 600;
constexpr int kMaxInterruptions = 100;

enum class ReadResult {
    Ok,         // bytes read whole (they may still fail to parse)
    Missing,    // no file: an empty store
    NotAFile,   // something else in the file's place, or far too large: damaged
    Unreadable, // an I/O error: the file may well be intact
    BadFolder,  // the file's folder is a file, or lies below one
};

ReadResult readFile(const std::string& path, std::string& out, int& err) {
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer. It
    // changes nothing for a regular file.
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < kMaxInterruptions; ++tries) {
        fd = gReader->open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        err = fd < 0 ? errno : 0;
        if (fd < 0 && err != EINTR) break;
    }
    if (fd < 0) {
        if (err == ENOENT) return ReadResult::Missing;
        return err == ENOTDIR ? ReadResult::BadFolder : ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > SettingsStore::kMaxFileBytes) {
        err = !S_ISREG(st.st_mode) ? (S_ISDIR(st.st_mode) ? EISDIR : EINVAL) : EFBIG;
        ::close(fd);
        return ReadResult::NotAFile;
    }
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (int interruptions = 0;;) {
        const ssize_t n = gReader->read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR && ++interruptions < kMaxInterruptions) continue;
        if (n < 0) {
            err = errno;
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
        if (data.size() > SettingsStore::kMaxFileBytes) { // grew while we read
            err = EFBIG;
            ::close(fd);
            return ReadResult::NotAFile;
        }
    }
    ::close(fd);
    out = std::move(data);
    return ReadResult::Ok;
}

// Hard-links the damaged file to the first free "<path>.corrupt[.N]" so the
// coming rename cannot destroy it; falls back to moving it where links are
// not supported.
bool preserveDamagedFile(const std::string& path) {
    for (int n = 0; n < 100; ++n) {
        const std::string keep = path + ".corrupt" + (n ? "." + std::to_string(n) : "");
        if (::link(path.c_str(), keep.c_str()) == 0) return true;
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return true; // gone already: nothing left to keep
        struct stat st;
        if (::lstat(keep.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), keep.c_str()) == 0 || errno == ENOENT) return true;
        ENG_WARN(kTag, "cannot keep damaged settings file %s as %s: %s", path.c_str(), keep.c_str(),
                 std::strerror(errno));
        return false;
    }
    ENG_WARN(kTag, "cannot keep damaged settings file %s: too many .corrupt copies", path.c_str());
    return false;
}

SettingsStore::SyncHook gSyncHook = nullptr; // engine thread only, as the stores are

// A parser's message quotes the bytes it stopped at: they come from the file, so the log gets
// a short excerpt with every byte that is not printable ASCII escaped.
std::string logExcerpt(const std::string& text) {
    constexpr size_t kMaxChars = 200;
    std::string out;
    for (const unsigned char c : text) {
        if (out.size() >= kMaxChars) return out + "...";
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

void SettingsStore::setFileReaderForTesting(const FileReader* reader) {
    gReader = reader ? reader : &kRealReader;
}

SettingsStore* SettingsStore::getInstance() {
    // Never destroyed: callers may still flush during exit.
    static SettingsStore* instance =
        new SettingsStore(FileUtils::getInstance()->getWritablePath() + kFileName);
    return instance;
}

SettingsStore::SettingsStore(const std::string& path) {
    open(path);
}

bool SettingsStore::open(const std::string& path) {
    mPath = path;
    mValues.clear();
    mPreservePending = false;
    mKeepFile = false;
    mRefusalLogged = false;
    mChanged = true;
    mFlushed = false;

    const int removed = FileUtils::removeStaleTemporaryFiles(path, kStaleTemporarySeconds);
    if (removed > 0)
        ENG_LOG(kTag, "removed %d stale temporary file%s of %s", removed, removed == 1 ? "" : "s", path.c_str());

    std::string text;
    int err = 0;
    switch (readFile(path, text, err)) {
    case ReadResult::Missing:
        return true;
    case ReadResult::BadFolder: {
        const std::string folder = directoryOf(path);
        const std::string blocker = FileUtils::findNonFolderOnPath(folder);
        ENG_WARN(kTag, "settings folder %s is not usable: %s is a file; running on defaults, nothing is saved in this run",
                 folder.c_str(), blocker.empty() ? folder.c_str() : blocker.c_str());
        mKeepFile = true;
        return false;
    }
    case ReadResult::Unreadable:
        ENG_WARN(kTag,
                 "settings file %s cannot be read (%s): running on defaults; the file is kept as it is and "
                 "nothing is saved over it in this run",
                 path.c_str(), std::strerror(err));
        mKeepFile = true;
        return false;
    case ReadResult::NotAFile:
        ENG_WARN(kTag, "settings file %s is %s: read as empty; the next flush keeps it as a .corrupt copy",
                 path.c_str(), err == EFBIG ? "too large" : "not a regular file");
        mPreservePending = true;
        return false;
    case ReadResult::Ok:
        break;
    }

    std::map<std::string, Value> loaded;
    try {
        const json root = json::parse(text);
        if (!root.is_object()) throw std::runtime_error("not an object");
        const auto values = root.find("values");
        if (values == root.end() || !values->is_object()) throw std::runtime_error("no \"values\" object");
        for (const auto& [key, value] : values->items())
            loaded[key] = valueFromJson(value);
        const auto encoded = root.find("base64Keys");
        if (encoded != root.end()) {
            if (!encoded->is_object()) throw std::runtime_error("bad \"base64Keys\"");
            for (const auto& [key, value] : encoded->items())
                loaded[base64Decode(key)] = valueFromJson(value);
        }
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "settings file %s corrupt (%s): read as empty; the next flush keeps a .corrupt copy",
                 path.c_str(), logExcerpt(e.what()).c_str());
        mPreservePending = true;
        return false;
    }
    mValues = std::move(loaded);
    return true;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const bool* v = std::get_if<bool>(&it->second);
    return v ? *v : defaultValue;
}

void SettingsStore::storeValue(const std::string& key, Value value) {
    const auto it = mValues.find(key);
    if (it != mValues.end() && it->second == value) return; // as it was: nothing new to write
    mValues[key] = std::move(value);
    mChanged = true;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    storeValue(key, Value(value));
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    storeValue(key, Value(value));
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    storeValue(key, Value(value));
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    if (mValues.erase(key) != 0) mChanged = true;
}

bool SettingsStore::hasKey(const std::string& key) const {
    return mValues.count(key) != 0;
}

namespace {
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}
} // namespace

bool SettingsStore::flush() {
    // NOTE: the file then holds exactly what this flush would write, already made durable
    // (file and folder synced, or the same hook said so): writing it again adds nothing.
    // Anyone else's change to the file shows in its identity, size or times.
    struct stat now {};
    if (!mChanged && mFlushed && mFlushedHook == gSyncHook && ::stat(mPath.c_str(), &now) == 0 &&
        sameFile(now, mFlushedStat))
        return true;
    std::string text;
    try {
        json values = json::object();
        json encodedKeys = json::object();
        for (const auto& [key, value] : mValues) {
            json j;
            if (const bool* b = std::get_if<bool>(&value))
                j = *b;
            else if (const int* i = std::get_if<int>(&value))
                j = *i;
            else
                j = textToJson(std::get<std::string>(value));
            if (isStorableAsIs(key))
                values[key] = std::move(j);
            else
                encodedKeys[base64Encode(key)] = std::move(j);
        }
        json root = {{"version", kFormatVersion}, {"values", std::move(values)}};
        if (!encodedKeys.empty()) root["base64Keys"] = std::move(encodedKeys);
        text = root.dump(2) + "\n";
    } catch (const std::exception& e) {
        ENG_WARN(kTag, "cannot encode settings for %s: %s", mPath.c_str(), e.what());
        return false;
    }
    if (mKeepFile) {
        // The file was not read: it may hold the player's data, so this run leaves it be.
        if (!mRefusalLogged)
            ENG_WARN(kTag, "settings not saved to %s: the file could not be read at start, so it is left as it is",
                     mPath.c_str());
        mRefusalLogged = true;
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        ENG_WARN(kTag, "settings not saved to %s: %zu bytes is more than the %zu a store reads back", mPath.c_str(),
                 text.size(), kMaxFileBytes);
        return false;
    }
    // NOTE: the damaged file must be kept before the rename replaces it.
    if (mPreservePending && !preserveDamagedFile(mPath)) return false;
    mPreservePending = false;
    mFlushed = false;
    if (!FileUtils::writeFileAtomically(mPath, text.data(), text.size())) return false;
    // NOTE: the flush reports success only once the hook has made the write durable.
    if (gSyncHook && !gSyncHook(mPath)) return false;
    if (::stat(mPath.c_str(), &mFlushedStat) == 0) {
        mFlushed = true;
        mFlushedHook = gSyncHook;
        mChanged = false;
    }
    return true;
}

void SettingsStore::setSyncHook(SyncHook hook) {
    gSyncHook = hook;
}

} // namespace eng
