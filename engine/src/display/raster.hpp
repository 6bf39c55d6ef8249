#pragma once
// Drawing into the headless frame: affine textured and filled quads over an
// ARGB8888 buffer. A draw call becomes an Op, recorded for the frame; the frame
// then paints only where its ops differ from the last frame's, each op clipped to
// the rectangle being painted, so rows can be painted on several threads at once.
#include <eng/render.hpp>

#include <cstdint>

namespace eng::raster {

// What an op draws, compared bit for bit between frames: ops with equal keys give
// equal pixels.
struct OpKey {
    std::uint64_t serial = 0;  // the texture's; 0 for a fill
    std::int32_t level = 0;
    std::int32_t blend = 0;
    float toDevice[6] = {};    // texture (or local) units to device pixels
    float rect[4] = {};        // the drawn rectangle in those units
    std::uint32_t colour[4] = {};
    bool operator==(const OpKey& o) const;
};

struct Op {
    OpKey key;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // device pixels it may touch
    // Painting
    // The pixels read, as they are when the op is made (a texture may move its
    // buffers between levels later in the frame; the memory stays).
    struct Source {
        const std::uint8_t* data = nullptr;  // nullptr: a fill
        size_t pitch = 0;
        const std::uint8_t* row(int y) const { return data + pitch * static_cast<size_t>(y); }
        explicit operator bool() const { return data != nullptr; }
    } source;
    Affine toSpace;                       // device -> texture (or local) units
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the rectangle drawn, in those units
    int minU = 0, maxU = 0, minV = 0, maxV = 0;  // texture pixels that may be read
    std::uint32_t r = 256, g = 256, b = 256, a = 256;  // modulation (256 = 1), or the fill colour
    BlendMode blend = BlendMode::Normal;
    // One texture pixel per device pixel, axis-aligned, not mirrored: rows are read
    // straight, at this offset (device + offset = texture).
    bool unit = false;
    int offU = 0, offV = 0;
    bool opaque = false;  // the texture has no transparent pixel
    Texture* texture = nullptr;  // while the frame is painted only
};

// How many times to halve a picture drawn with this transform (its pixels scaled
// by kx, ky into local units) so that the copy is sampled at about one pixel per
// device pixel.
int reductionLevel(const Affine& toDevice, float kx, float ky);

// The op of drawing the rectangle (sx, sy, sw, sh) of the texture's pixels onto the
// local box (x, y, w, h) placed by toDevice (with a halved copy where the drawing
// shrinks the picture, bilinear where it scales, straight where it does not),
// colours and alpha multiplied by modulate. False when it would draw nothing in a
// frame of frameW x frameH. Waits for a texture still decoding.
bool textureOp(Op& op, Texture& texture, float sx, float sy, float sw, float sh, float x, float y, float w, float h,
               const Affine& toDevice, Color modulate, BlendMode blend, int frameW, int frameH, double nowMs = 0);
bool fillOp(Op& op, float x, float y, float w, float h, const Affine& toDevice, Color color, BlendMode blend,
            int frameW, int frameH);

// Whether the processor has the wider (AVX2) paths, which paint the same pixels
// eight at a time; they are used unless switched off (for measuring them beside
// the narrower ones).
bool hasWidePaths();
void useWidePaths(bool on);

// Paints the op into the frame (rows of `pitch` bytes) within [cx0, cx1) x [cy0, cy1).
// Reads nothing outside the op's rectangle, writes nothing outside the clip.
void paint(const Op& op, std::uint8_t* frame, size_t pitch, int cx0, int cy0, int cx1, int cy1);

}  // namespace eng::raster
