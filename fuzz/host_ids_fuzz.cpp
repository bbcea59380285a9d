// Fuzz target: the identifier configuration parser and its lookup. Invariants: an accepted
// entry comes from a line "index=value" of the input with index 0..45, its value is a piece
// of that one line (no line break, no zero byte), and a lookup never writes past the size it
// was given, copies exactly when the entry fits with its zero, and copies the entry itself.
#include "host/ZoIdConfig.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    ZoIdConfig::Table table;
    const int skipped = ZoIdConfig::parse(text, size, table, false);
    if (skipped < 0 || size_t(skipped) > size) std::abort();
    const std::string input(text, size);
    for (unsigned i = 0; i < ZoIdConfig::kEntryCount; ++i) {
        const std::string& v = table[i];
        if (v.empty()) continue;
        if (v.size() > size) std::abort();
        if (v.find('\n') != std::string::npos || v.find('\0') != std::string::npos) std::abort();
        // The value is the end of some line whose index part names i.
        bool found = false;
        for (size_t at = input.find(v); at != std::string::npos && !found; at = input.find(v, at + 1)) {
            const size_t lineStart = input.rfind('\n', at) == std::string::npos ? 0 : input.rfind('\n', at) + 1;
            const size_t eq = input.find('=', lineStart);
            if (eq == std::string::npos || eq >= at) continue;
            const std::string index = input.substr(lineStart, eq - lineStart);
            found = std::strtoul(index.c_str(), nullptr, 10) == i && index.find_first_of("0123456789") != std::string::npos;
        }
        if (!found) std::abort();
        // Lookups at every size around the entry's length, into a guarded buffer.
        for (unsigned sz = v.size() > 2 ? unsigned(v.size()) - 2 : 0; sz <= v.size() + 2; ++sz) {
            std::string buf(sz + 16, '\x7f');
            const int r = ZoIdConfig::lookup(table, i, sz ? &buf[0] : nullptr, sz);
            for (size_t k = sz; k < buf.size(); ++k)
                if (buf[k] != '\x7f') std::abort();
            const bool fits = sz > v.size();
            if (r != (fits ? 1 : 0)) std::abort();
            if (r == 1 && std::memcmp(buf.data(), v.c_str(), v.size() + 1) != 0) std::abort();
        }
    }
    char probe[8];
    if (ZoIdConfig::lookup(table, ZoIdConfig::kEntryCount, probe, sizeof probe) != 0) std::abort();
    return 0;
}
