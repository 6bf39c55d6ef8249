#pragma once
// Picture files to pixels. PNG: chunks checked and inflated in one call by
// libdeflate, unfiltered row by row straight into the kept buffer (16-bit,
// sub-byte and interlaced files go through libspng); JPEG: libjpeg-turbo's own
// API, which can also decode at a half, a quarter or an eighth of the size; other
// formats through SDL_image. Colour comes out as straight-alpha BGRA (one
// ARGB8888 word a pixel), masks as one coverage byte a pixel.
#include <eng/render.hpp>

#include <cstdint>
#include <string>

namespace eng::decode {

enum class Target { Colour, Coverage };

// The largest picture the engine loads: beyond this a file is refused unread.
constexpr int kMaxSide = 8192;
constexpr long long kMaxPixels = 8192LL * 4096;

struct Header {
    int width = 0, height = 0;
    bool jpeg = false;
};

// Reads the size from the file's first bytes; false with *error for files that
// are no picture, are damaged at their start or are too large.
bool readHeader(const std::uint8_t* data, size_t size, Header& out, std::string* error);

// Where a decoder writes: make() returns room for width x height pixels of
// `channels` bytes, rows packed, plus `extra` bytes after them (scratch the
// decoder may use), or nullptr when there is no memory.
class Sink {
public:
    virtual ~Sink() = default;
    virtual std::uint8_t* make(int width, int height, int channels, size_t extra) = 0;
};

bool decodeInto(const std::uint8_t* data, size_t size, Target target, int halvings, Sink& sink, std::string* error,
                std::string* warning = nullptr);

// Decodes the whole file. `halvings` (0 to 3) makes the picture 2^n times smaller
// each way (JPEG through its scaled decoding, others by averaging). Empty with
// *error set when it cannot be decoded; *warning is set for a picture that
// decoded with damage (a JPEG cut short shows grey where the data ends).
PixelBuffer decodeMemory(const std::uint8_t* data, size_t size, Target target, int halvings, std::string* error,
                         std::string* warning = nullptr);
PixelBuffer decodeFile(const std::string& path, Target target, int halvings, std::string* error,
                       std::string* warning = nullptr);

// Reads a whole file; false when it cannot be read.
bool readFile(const std::string& path, std::string& bytes);

// Halves a buffer of either kind (2 x 2 averages; colour weighted by alpha).
PixelBuffer halve(const PixelBuffer& from);
// Coverage of one colour pixel (B, G, R, A bytes): luminance times alpha.
inline std::uint8_t coverageOf(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    const std::uint32_t lum = (299u * r + 587u * g + 114u * b + 500u) / 1000u;
    return static_cast<std::uint8_t>((lum * a + 127u) / 255u);
}

}  // namespace eng::decode
