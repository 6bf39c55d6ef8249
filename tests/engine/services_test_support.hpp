#pragma once
// Sounds made on the spot for the services tests.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace servicestest {

// A mono 16-bit sine of the given length.
inline void writeWav(const std::filesystem::path& path, int ms, int rate = 22050) {
    const int n = rate * ms / 1000;
    auto put32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    put32(o, 36 + n * 2);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, rate);
    put32(o, rate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, n * 2);
    for (int i = 0; i < n; ++i)
        put16(o, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
}

}  // namespace servicestest
