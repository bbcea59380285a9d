// ZoEncodingChar: one character in either encoding a ZoString buffer can be
// tagged with (UTF-8 bytes, or one UTF-16 unit), and the conversion of that
// one character between the two.
// Depends on: nothing.
#pragma once

#include <cstdint>

class ZoEncodingChar {
public:
    enum EEncodingType : int32_t { UTF8 = 0, UTF16 = 1 };

    EEncodingType encoding = UTF8;
    // UTF-8: the character's bytes, lead byte first (at most 6 used).
    // UTF-16: one unit in the first two bytes (host byte order).
    unsigned char character[8] = {};

    ZoEncodingChar() = default;
    ZoEncodingChar(const ZoEncodingChar&) = default;
    ZoEncodingChar& operator=(const ZoEncodingChar&) = default;
    // The one-byte UTF-8 character of that byte.
    ZoEncodingChar& operator=(char c);

    // Bytes of the character: 0 when empty, 2 for UTF-16, the lead-byte length for UTF-8,
    // 0 for any other encoding value.
    int getLength() const;
    bool isEmpty() const { return character[0] == 0 && character[1] == 0; }

    // Bytes in a UTF-8 character with this lead byte. Continuation bytes and 0xFE/0xFF
    // count as 1, so a scan stepping by this value always advances.
    static int getUTF8CharNumber(unsigned char lead);

    // Converts in place; the same encoding, or an unknown one, leaves the record as it is.
    void setEncoding(EEncodingType target);

    // The UTF-16 unit in the first two bytes, and a UTF-16 record holding one.
    unsigned short getUnit() const;
    static ZoEncodingChar fromUnit(unsigned short unit);
};
