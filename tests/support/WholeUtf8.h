// Test helper: whether a text is made of whole UTF-8 characters (by the lead-byte rule of
// the string type; the code points themselves are not checked). Shared by tests and fuzz
// targets.
#pragma once

#include "core/ZoEncodingChar.h"

#include <cstddef>

namespace nbtest {

inline bool isWholeUtf8(const char* text, size_t size) {
    for (size_t i = 0; i < size;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if ((lead & 0xC0) == 0x80) return false; // a continuation byte without its lead
        const size_t n = static_cast<size_t>(ZoEncodingChar::getUTF8CharNumber(lead));
        if (i + n > size) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

} // namespace nbtest
