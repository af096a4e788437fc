/*
 * Builds a 16-bit mono PCM file in one pass, with a 44-byte header followed by zero samples. The
 * integers are written as they lie in memory, so the little-endian format relies on a
 * little-endian host.
 */
#pragma once
// Writes a small silent WAV file: clips of a known length for audio tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace lw::testing {

inline void writeSilentWav(const std::filesystem::path& file, double seconds, int rate = 22050) {
    std::filesystem::create_directories(file.parent_path());
    // Part frames are dropped: 0.5 s at 22050 gives 11025 frames, 22050 data bytes and a RIFF size
    // of 22086.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

}  // namespace lw::testing
