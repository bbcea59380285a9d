// ZoEncodingChar: the UTF-8 lead-byte table and the one-character conversions.
// Depends on: nothing.
#include "core/ZoEncodingChar.h"

#include <cstring>

namespace {

// Converts one character between UTF-8 bytes and a single 16-bit unit, inside the record's own
// byte array, and tells how many bytes it takes. Lengths come from a 256-entry table built as a
// constant and indexed by lead byte. setEncoding doesn't use that table: it tests the lead byte
// itself, and passes the 16-bit side through getUnit and fromUnit.
struct LeadTable {
    signed char n[256];
    constexpr LeadTable() : n() {
        for (int b = 0; b < 256; ++b) {
            // The tests rise, so each needs only its upper bound: 0xE4 fails < 0xE0, passes < 0xF0
            // and gives 3.
            n[b] = b < 0xC0   ? 1
                   : b < 0xE0 ? 2
                   : b < 0xF0 ? 3
                   : b < 0xF8 ? 4
                   : b < 0xFC ? 5
                   : b < 0xFE ? 6
                              : 1;
        }
    }
};
constexpr LeadTable kLead;

} // namespace

ZoEncodingChar& ZoEncodingChar::operator=(char c) {
    encoding = UTF8;
    // Clears the whole array because isEmpty also reads the second byte: a left-over there would
    // make a zero character look non-empty.
    std::memset(character, 0, sizeof character);
    character[0] = static_cast<unsigned char>(c);
    return *this;
}

int ZoEncodingChar::getLength() const {
    // Tested before the encoding, so a zero UTF-16 unit has length 0, not 2.
    if (isEmpty()) return 0;
    if (encoding == UTF16) return 2;
    if (encoding == UTF8) return getUTF8CharNumber(character[0]);
    return 0;
}

int ZoEncodingChar::getUTF8CharNumber(unsigned char lead) {
    return kLead.n[lead];
}

unsigned short ZoEncodingChar::getUnit() const {
    unsigned short u;
    std::memcpy(&u, character, sizeof u);
    return u;
}

ZoEncodingChar ZoEncodingChar::fromUnit(unsigned short unit) {
    ZoEncodingChar c;
    c.encoding = UTF16;
    std::memcpy(c.character, &unit, sizeof unit);
    return c;
}

void ZoEncodingChar::setEncoding(EEncodingType target) {
    if (target == encoding) return;
    if (encoding == UTF8 && target == UTF16) {
        const unsigned lead = character[0];
        unsigned value = 0;
        int n = 0;
        if (lead < 0x80) {
            value = lead;
            n = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            value = lead & 0x1F;
            n = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            value = lead & 0x0F;
            n = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            value = lead & 0x07;
            n = 4;
        } else if ((lead & 0xFC) == 0xF8) {
            value = lead & 0x03;
            n = 5;
        } else if ((lead & 0xFE) == 0xFC) {
            value = lead & 0x01;
            n = 6;
        } else
            value = 0xFFFF; // a continuation byte or 0xFE/0xFF cannot lead
        // Each following byte adds six bits: E4 BD A0 starts as 0x04, becomes 0x13D, then 0x4F60.
        // A bad lead left n at 0, so its 0xFFFF passes through untouched.
        for (int i = 1; i < n; ++i) {
            const unsigned b = character[i];
            // The zero bytes after a cut-off sequence fail this test too, so it also ends as
            // 0xFFFF.
            if ((b & 0xC0) != 0x80) {
                value = 0xFFFF;
                break;
            }
            // Cut to 16 bits at every step: 4- to 6-byte sequences keep their low 16 bits.
            value = (value * 64 + (b & 0x3F)) & 0xFFFF;
        }
        *this = fromUnit(static_cast<unsigned short>(value));
        return;
    }
    if (encoding == UTF16 && target == UTF8) {
        // Read before the clearing below, since the unit lies in the same bytes.
        const unsigned u = getUnit();
        std::memset(character, 0, sizeof character);
        if (u <= 0x7F) {
            character[0] = static_cast<unsigned char>(u);
        } else if (u <= 0x7FF) {
            character[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
            character[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else {
            character[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
            character[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            character[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
        encoding = UTF8;
    }
}
