// ZoGameSettingFormat: writer and bounds-checked reader of "zoGame.dat".
// Depends on: zlib.
#include "core/ZoGameSettingFormat.h"

#include <zlib.h>

namespace {
// Fields present only from a version on (the reserved words).
constexpr int32_t kFirstWordVersion = 1536; // the word at offset 12: version >= 1536
// Versions 516 to 1535 therefore have the two inner words but not the one at offset 12, which
// moves their settings block four bytes forward.
constexpr int32_t kInnerWordsAfter = 515;   // the words at 28 and 36: version > 515

// Shifting makes the byte order independent of the host: 1792 (0x0700) is stored as 00 07 00 00.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Each byte is widened before its shift; as a plain int, a high byte of 0x80 or more shifted by 24
// would run into the sign bit.
uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void encodeBlock(const SZoGameSettingBlock& b, uint8_t out[8]) {
    out[0] = b.sound ? 1 : 0;
    out[1] = b.music ? 1 : 0;
    out[2] = b.thirdSwitch ? 1 : 0;
    out[3] = b.reserved;
    // A negative count survives the round trip: -1 is stored as FF FF FF FF and decodeBlock turns
    // it back into -1.
    const uint32_t count = static_cast<uint32_t>(b.ratingPromptCount);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(count >> (8 * i));
}

SZoGameSettingBlock decodeBlock(const uint8_t in[8]) {
    SZoGameSettingBlock b;
    b.sound = in[0] != 0;
    b.music = in[1] != 0;
    b.thirdSwitch = in[2] != 0;
    b.reserved = in[3];
    b.ratingPromptCount = static_cast<int32_t>(getU32(in + 4));
    return b;
}

// Continues a running checksum: start with 0, then pass the previous result to append another
// range.
uint32_t crcOf(uint32_t crc, const uint8_t* p, size_t n) {
    return static_cast<uint32_t>(crc32(crc, p, static_cast<uInt>(n)));
}

// Reads forward through the file; every read fails once the bytes run out.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size, size_t pos) : m_data(data), m_size(size), m_pos(pos) {}
    bool word(uint32_t& v) {
        // The subtraction cannot wrap as long as m_pos never exceeds m_size; read() starts at 12
        // only after its minimum-size check, and both advancing methods keep it so.
        if (m_size - m_pos < 4) return false;
        v = getU32(m_data + m_pos);
        m_pos += 4;
        return true;
    }
    // A length or count: a negative one is refused.
    bool length(uint32_t& n) { return word(n) && n <= 0x7FFFFFFFu; }
    bool skip(uint32_t n) {
        if (m_size - m_pos < n) return false;
        m_pos += n;
        return true;
    }
    const uint8_t* here() const { return m_data + m_pos; }
    size_t pos() const { return m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos;
};
} // namespace

std::vector<uint8_t> ZoGameSettingFormat::write(const SZoGameSettingBlock& block) {
    std::vector<uint8_t> out;
    out.reserve(kFileSize);
    putU32(out, kMagic);
    putU32(out, static_cast<uint32_t>(kVersion));
    putU32(out, static_cast<uint32_t>(kPayloadLength));
    putU32(out, 0); // reserved
    putU32(out, static_cast<uint32_t>(kBlockSize));
    uint8_t bytes[8];
    encodeBlock(block, bytes);
    out.insert(out.end(), bytes, bytes + 8);
    putU32(out, 0); // reserved
    putU32(out, 0); // extension data length
    putU32(out, 0); // reserved
    putU32(out, 0); // text count
    putU32(out, 0); // first record section
    putU32(out, 0); // second record section
    // At this point out holds 52 bytes, so the range covers the 40 bytes of kPayloadLength. A
    // field added above changes that constant and kFileSize too.
    uint32_t crc = crcOf(0, out.data() + 12, out.size() - 12);
    crc = crcOf(crc, out.data() + 8, 4);
    putU32(out, crc);
    return out;
}

bool ZoGameSettingFormat::read(const uint8_t* data, size_t size, SZoGameSettingBlock& block) {
    if (!data || size < kMinFileSize || getU32(data) != kMagic) return false;
    const int32_t version = static_cast<int32_t>(getU32(data + 4));
    const int32_t payload = static_cast<int32_t>(getU32(data + 8));
    if (payload < kMinPayloadLength) return false;

    Cursor in(data, size, 12);
    uint32_t v = 0;
    if (version >= kFirstWordVersion && !in.word(v)) return false;

    uint32_t blockLength = 0;
    if (!in.length(blockLength)) return false;
    uint8_t bytes[8];
    // Starting from the caller's values lets a short block overwrite only its own bytes: with
    // length 4 the switches and reserved byte come from the file and the counter stays.
    encodeBlock(block, bytes);
    const uint32_t copied = blockLength < 8 ? blockLength : 8; // at most 8 bytes are kept
    const uint8_t* blockStart = in.here();
    // Must succeed before blockStart is read, since it proves the bytes exist. It skips the full
    // length, so a longer block's extra bytes are passed over.
    if (!in.skip(blockLength)) return false;
    for (uint32_t i = 0; i < copied; ++i)
        bytes[i] = blockStart[i];

    if (version > kInnerWordsAfter && !in.word(v)) return false;
    uint32_t extension = 0;
    if (!in.length(extension) || !in.skip(extension)) return false;
    if (version > kInnerWordsAfter && !in.word(v)) return false;

    uint32_t texts = 0;
    if (!in.length(texts)) return false;
    // A huge count cannot loop for long, because each text uses up at least its four length bytes.
    for (uint32_t i = 0; i < texts; ++i) {
        uint32_t n = 0;
        if (!in.length(n) || n > static_cast<uint32_t>(kMaxTextLength) || !in.skip(n)) return false;
    }
    uint32_t records1 = 0, records2 = 0;
    if (!in.word(records1) || !in.word(records2) || records1 != 0 || records2 != 0) return false;

    // Taken before the stored checksum is read, while the cursor still stands at the payload's
    // end.
    uint32_t crc = crcOf(0, data + 12, in.pos() - 12);
    crc = crcOf(crc, data + 8, 4);
    uint32_t stored = 0;
    if (!in.word(stored) || stored != crc) return false;

    // The only write to the caller's block, reached after every check has passed.
    block = decodeBlock(bytes);
    return true;
}
