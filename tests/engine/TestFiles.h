// Test helper: scratch folders and small generated media files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

namespace nbtest {

// A fresh folder under the test temp dir, named after the running test and the
// process, so that suites run at the same time from other build trees never share it.
inline std::string scratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                 ("nb_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// 16-bit stereo PCM sine.
inline void writeToneWav(const std::string& path, double seconds, double hz = 440, int rate = 44100) {
    uint32_t frames = uint32_t(seconds * rate);
    std::vector<int16_t> pcm(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        pcm[2 * i] = pcm[2 * i + 1] = int16_t(12000 * std::sin(2 * M_PI * hz * i / rate));
    uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(2); u32(uint32_t(rate)); u32(uint32_t(rate * 4)); u16(4); u16(16);
    out.write("data", 4); u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

// A valid RGBA PNG of `width` x `height` transparent pixels, written without holding them:
// the zlib stream repeats one fully flushed block of zeros, so a picture of gigabytes of
// pixels takes a file of about a thousandth of that.
inline void writeZeroPng(const std::string& path, uint32_t width, uint32_t height) {
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    auto chunk = [&](const char* type, const std::string& data) {
        std::string body = std::string(type, 4) + data;
        uint32_t crc = uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        return be32(uint32_t(data.size())) + body + be32(crc);
    };
    const uint64_t total = uint64_t(height) * (1 + uint64_t(width) * 4); // filter byte per row
    const size_t block = 1 << 20;
    std::vector<uint8_t> zeros(block, 0);
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> out(block);
    auto run = [&](size_t n, int flush) {
        z.next_in = zeros.data();
        z.avail_in = uInt(n);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        return std::string(out.begin(), out.begin() + (out.size() - z.avail_out));
    };
    std::string stream = run(std::min<uint64_t>(total, block), Z_FULL_FLUSH); // with the zlib header
    uint64_t done = std::min<uint64_t>(total, block);
    const std::string repeat = total - done >= block ? run(block, Z_FULL_FLUSH) : std::string();
    while (!repeat.empty() && total - done >= block) {
        stream += repeat;
        done += block;
    }
    stream += run(size_t(total - done), Z_FINISH);
    deflateEnd(&z);
    // zlib summed only the bytes it was given; the trailer must cover them all.
    const uint32_t adler = uint32_t(total % 65521) << 16 | 1;
    stream.replace(stream.size() - 4, 4, be32(adler));
    const std::string ihdr = be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
    std::ofstream file(path, std::ios::binary);
    file << "\x89PNG\r\n\x1a\n" << chunk("IHDR", ihdr) << chunk("IDAT", stream) << chunk("IEND", "");
}

} // namespace nbtest
