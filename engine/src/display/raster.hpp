#pragma once
// Drawing into the headless frame: affine textured and filled quads over an
// ARGB8888 buffer. A draw call becomes an Op, recorded for the frame; the frame
// then paints only where its ops differ from the last frame's, each op clipped to
// the rectangle being painted, so rows can be painted on several threads at once.
#include <eng/render.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace eng::raster {

// What an op draws, compared bit for bit between frames: ops with equal keys give
// equal pixels.
struct OpKey {
    std::uint64_t serial = 0;  // the texture's; 0 for a fill
    std::int32_t level = 0;
    std::int32_t blend = 0;
    // An upright unit-scale draw is described by the whole pixels it copies (so a
    // move of less than a pixel that copies the same ones is no change): the
    // offsets and rows read in toDevice, the device rectangle in rect.
    std::int32_t straight = 0;
    std::int32_t spare = 0;    // zero: the key has no padding bytes, as it is compared whole
    float toDevice[6] = {};    // texture (or local) units to device pixels
    float rect[4] = {};        // the drawn rectangle in those units
    std::uint32_t colour[4] = {};
    bool operator==(const OpKey& o) const;
};
static_assert(sizeof(OpKey) == 80, "OpKey must have no padding");

// One axis of a bilinear sample: the two texture pixels either side of the
// sampling point (kept inside the readable ones) and the weight of the second.
struct Tap {
    int i0, i1;
    std::uint32_t f;  // 0..256
};

// What a frame learns once of the part of a picture that draws read: a large
// rectangle of opaque pixels, and for each row the runs of pixels outside which
// the row is clear (clear gaps of a few pixels stay inside a run), all in the
// picture's pixels.
struct Shape {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the opaque rectangle; empty when none
    int firstRow = 0;                     // the part's first row
    std::vector<int> first;               // per row of the part: its runs' start in runs, and one more
    std::vector<int> runs;                // x0, x1 of each run
    // For turned draws and upright scaled ones that move: the part's pixels
    // premultiplied, as bilinear sampling premultiplies each tap, row after row
    // of the part, each row its `columns` from the first column with the edge
    // pixels repeated either side (empty when not made).
    std::vector<std::uint32_t> premultiplied;
    int firstColumn = 0, columns = 0;
    // Per block of kBlockRows rows from the first: the columns [x0, x1) outside
    // which all of its rows are clear (empty where they all are).
    static constexpr int kBlockRows = 8;
    std::vector<std::pair<int, int>> blocks;
    // The runs of row y, as pairs from `begin` to `end`.
    const int* begin(int y) const { return runs.data() + 2 * first[static_cast<size_t>(y - firstRow)]; }
    const int* end(int y) const { return runs.data() + 2 * first[static_cast<size_t>(y - firstRow) + 1]; }
};

// The rows of an upright scaled draw's texture, each sampled along the row at the
// draw's device columns (premultiplied, the first half of a bilinear sample):
// kept while the draw keeps its texture, horizontal scale and horizontal place,
// so that the frames after need only mix two of them down the column. Each row
// is sampled the first time a painting thread needs it.
class SampledRows {
public:
    struct Key {
        std::uint64_t serial = 0;
        const std::uint8_t* data = nullptr;
        size_t pitch = 0;
        std::int64_t originU = 0, stepU = 0;
        int x0 = 0, x1 = 0, minU = 0, maxU = 0, minV = 0, maxV = 0;
        // The same rows, sampled at the same columns (whatever range of them each holds).
        bool sameSampling(const Key& o) const {
            return serial == o.serial && data == o.data && pitch == o.pitch && originU == o.originU &&
                   stepU == o.stepU && minU == o.minU && maxU == o.maxU && minV == o.minV && maxV == o.maxV;
        }
        bool holds(const Key& o) const { return sameSampling(o) && x0 <= o.x0 && x1 >= o.x1; }
    };
    // Starts over for the key (keeping the memory it has); false when there is
    // no memory for it.
    bool reset(const Key& key);
    const Key& key() const { return key_; }
    size_t bytes() const { return capacity_ * 4; }
    // Row v sampled at columns x0 .. x1 of the key (v in minV .. maxV), and the
    // columns [lo, hi) (from x0) outside which it is clear; shape, when given, is
    // the source's.
    const std::uint32_t* row(int v, const Shape* shape, int& lo, int& hi);

private:
    Key key_;
    std::vector<Tap> columns_;
    PixelBuffer pixels_;   // memory that goes back to the system when freed
    size_t capacity_ = 0;  // in pixels
    // Per row: being sampled (2 * generation_ + 1) or done (+ 2) since the last
    // reset, anything else to do; and its lo, hi. A reset only counts on, so it
    // writes nothing to the rows the painting threads read.
    struct RowState {
        std::atomic<std::uint32_t> state{0};
        int lo = 0, hi = 0;
    };
    std::unique_ptr<RowState[]> rowStates_;
    std::uint32_t generation_ = 0;
    // The columns' taps since the last reset: 0 to make, 1 being made, 2 made.
    std::atomic<std::uint32_t> columnsState_{0};
    void makeColumns();
    size_t rowsCapacity_ = 0;
};

struct Op;

// A turned draw's samples, kept for a draw that comes back just as it was (a
// head that sways to and fro through the same angles): each device row's
// premultiplied samples across the whole draw, made the first time a painting
// thread needs that row and read as they are in the frames after.
class TurnedSamples {
public:
    // Starts over for a draw whose box is [x0, x1) x [y0, y1) (keeping the memory
    // it has); false when there is no memory for it.
    bool reset(int x0, int y0, int x1, int y1);
    size_t bytes() const { return capacity_ * 4; }
    // Row py of the op (the draw reset for): its samples, column x at [x - x0],
    // and the columns [first, end) the draw paints on it.
    const std::uint32_t* row(const Op& op, int py, int& first, int& end);

private:
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
    PixelBuffer pixels_;   // memory that goes back to the system when freed
    size_t capacity_ = 0;  // in pixels
    // Per row: 0 to make, 1 being made, 2 made; and its first, end.
    struct RowState {
        std::atomic<std::uint32_t> state{0};
        int first = 0, end = 0;
    };
    std::unique_ptr<RowState[]> rowStates_;
    size_t rowsCapacity_ = 0;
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
        int width = 0, height = 0;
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
    // Upright unit-scale: [x0, x1) x [y0, y1) is exactly what it paints.
    bool exact = false;
    Texture* texture = nullptr;  // while the frame is painted only
    SampledRows* rows = nullptr;  // an upright scaled draw's kept rows, when the frame has them
    int rowsAt = 0;               // the device column of their first column
    TurnedSamples* turned = nullptr;  // a turned draw's kept samples, when the frame has them
    const Shape* shape = nullptr;  // its source's, when the frame has it

    // The device pixels it paints opaque, whatever lay under them: its whole
    // rectangle for a straight copy of an opaque picture, else (once worked out
    // by coverWithin) where it reads only opaque pixels.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        bool contains(int ax0, int ay0, int ax1, int ay1) const { return x0 <= ax0 && y0 <= ay0 && x1 >= ax1 && y1 >= ay1; }
        bool operator==(const Box&) const = default;
    } cover;
    bool covers() const { return !cover.empty(); }
    bool coverChecked = false;  // cover is worked out (empty or not)
    // Its colours and alpha multiplied by nothing.
    bool untinted() const { return a == 256 && r == 256 && g == 256 && b == 256; }
    // Drawn plainly (no tint, no fade, blended normally) and upright: it may cover.
    bool plain() const {
        return source && blend == BlendMode::Normal && untinted() && toSpace.b == 0 && toSpace.c == 0;
    }
    // ... or drawn so but turned, each pixel sampled (not copied straight).
    bool plainTurned() const {
        return source && blend == BlendMode::Normal && untinted() && !unit && (toSpace.b != 0 || toSpace.c != 0);
    }
};

// Looks once at every pixel of the source that the op may read.
Shape shapeOf(const Op& op);
// Fills shape.premultiplied for an op (the shape its source's) where it takes at
// most `largest` pixels.
void premultiplyPart(const Op& op, Shape& shape, size_t largest);
// Sets op.cover to the device pixels where the plain op reads only pixels of the
// opaque box (in its source's pixels).
void coverWithin(Op& op, const Op::Box& box);
// The same for a plainly drawn turned op: an upright rectangle of device pixels
// each of whose four taps lie in the opaque box.
void coverTurned(Op& op, const Op::Box& box);

// Where a draw (the shape its source's) paints pixels that are not clear, band
// by band of `bandH` device rows from band `first`: for each of `count` bands
// the device columns [x0, x1) outside which it paints nothing there (empty where
// it paints nothing), with a pixel or two to spare. False where that is not
// worked out (a fill, a draw without its shape).
bool inkReach(const Op& op, int bandH, int first, int count, std::pair<int, int>* out);

// An upright scaled draw whose rows can be kept (SampledRows); its key, whose
// columns are counted from the device column `at` (the whole pixel where the
// draw is placed): the same draw a whole pixel further on has the same key, but
// for its columns' range.
bool sampledRowsKey(const Op& op, SampledRows::Key& key, int& at);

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
