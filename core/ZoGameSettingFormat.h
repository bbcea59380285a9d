// ZoGameSettingFormat: the bytes of the settings file "zoGame.dat": a header (magic "Zr\0\0",
// format version, payload length), the payload (the 8-byte settings block between reserved
// words, extension data, texts and two record sections) and a CRC-32 of the payload followed
// by the payload length. All integers are 32-bit little-endian. The file as written is 56
// bytes: version 1792, payload 40, no extension data, texts or records.
// Depends on: zlib (crc32).
//
// NOTE: the file comes from outside (a disk, a backup tool); read() checks every length
// against the bytes there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SZoGameSettingBlock {
    bool sound = true;
    bool music = true;
    bool thirdSwitch = true;
    uint8_t reserved = 0;
    int32_t ratingPromptCount = 0;
};

class ZoGameSettingFormat {
public:
    static constexpr uint32_t kMagic = 0x725A; // "Zr" and two zero bytes
    static constexpr int32_t kVersion = 1792;
    static constexpr int32_t kPayloadLength = 40;
    static constexpr size_t kFileSize = 56;
    static constexpr int32_t kBlockSize = 8;
    // The structure check: a shorter file or a smaller payload length is refused.
    static constexpr size_t kMinFileSize = 32;
    static constexpr int32_t kMinPayloadLength = 32;
    static constexpr int32_t kMaxTextLength = 512;

    // The 56 bytes of the current version.
    static std::vector<uint8_t> write(const SZoGameSettingBlock& block);
    // Reads a file of any version into block (which keeps the bytes of a settings block
    // shorter than 8). False, block untouched, on a bad structure or checksum, or on a
    // non-empty record section (whose layout this program does not know).
    static bool read(const uint8_t* data, size_t size, SZoGameSettingBlock& block);
    static bool read(const std::vector<uint8_t>& bytes, SZoGameSettingBlock& block) {
        return read(bytes.data(), bytes.size(), block);
    }
};
