#pragma once
// The headless frame, painted in software: the frame's draw calls are recorded
// as ops, compared with the last frame's, and only the rectangles where they
// differ are painted again, from a copy of the bottom layers that stayed the same
// for a while (composed once, kept until something in them changes), on several
// threads, a band of rows each.
#include "raster.hpp"
#include "workers.hpp"

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace eng::detail {

struct FrameStats {
    long long paintedPixels = 0;  // frame pixels painted again
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box around them
    int ops = 0;                  // draw calls of the frame
    int cachedOps = 0;            // of them, how many came from the kept bottom layers
    int keptTurnedOps = 0;        // turned ones that came back as they were, painted from kept samples
    bool cacheRebuilt = false;
};

class SoftwareFrame {
public:
    // Starts recording a frame of w x h pixels.
    void begin(int width, int height, double clockMs);
    std::vector<raster::Op>& ops() { return ops_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Paints what changed into the ARGB8888 surface, which holds the last frame.
    void paint(SDL_Surface* target);
    // The next frame is painted whole (the surface was replaced or drawn over).
    void invalidate() { full_ = true; }
    const FrameStats& stats() const { return stats_; }
    // The last frame's ops painted whole over black, each op plainly (for checks).
    std::vector<std::uint32_t> lastPaintedWhole();
    // The painting threads, for other work a frame splits up (the mask bakes).
    Painters& painters() { return painters_; }

private:
    // What a painted rectangle starts as: black, the kept layers, or nothing
    // (the op it starts from covers it).
    enum class Under { Black, Kept, Covered };
    // The tiles [x0, x1) x [y0, y1) that the op's box touches.
    struct TileRange {
        int x0, y0, x1, y1;
    };
    TileRange tilesOf(const raster::Op& op) const;
    // Whether any of the tiles [tx0, tx1) x [ty0, ty1) is to be painted again, and how many.
    bool anyDamaged(int tx0, int ty0, int tx1, int ty1) const;
    int damagedTiles(int tx0, int ty0, int tx1, int ty1) const;
    // Marks the tiles of the op's box that may look different now, but those that
    // an unchanged opaque op above it (hiddenBy: each tile's topmost, or -1) hides.
    // Where each op of a frame's list reaches, row of tiles by row: offsets into
    // spans (kUnseen not looked at yet, kWhole its whole box), worked out once
    // for an op, as this frame's and as the next frame's last.
    struct Reach {
        static constexpr int kUnseen = -2, kWhole = -1;
        std::vector<std::pair<int, int>> spans;
        std::vector<int> at;
        void start(size_t ops) {
            spans.clear();
            at.assign(ops, kUnseen);
        }
    };
    Reach reachNow_, reachLast_;
    void markDamage(const raster::Op& op, int at, const std::vector<int>& hiddenBy, Reach& reach);
    // Each tile's topmost op of `covers` (indices into `in`) that covers it whole, or -1.
    void coverTiles(const std::vector<raster::Op>& in, const std::vector<int>& covers, std::vector<int>& out) const;
    void paintRect(std::uint8_t* pixels, size_t pitch, int x0, int y0, int x1, int y1, int fromOp, int toOp,
                   Under under);
    // Whether keeping the bottom `layers` ops composed saves work: not where
    // straight copies above them cover nearly every tile.
    bool worthKeeping(int layers) const;
    // Gives the upright scaled ops that will be painted their kept sampled rows
    // (unchanged: per op, whether it is as it was in the last frame).
    void keepSampledRows(const std::vector<char>& unchanged);

    static constexpr int kTileW = 64, kTileH = 16;
    std::vector<raster::Op> ops_, last_;
    std::vector<std::uint64_t> hashes_, lastHashes_;  // the hash of each op's key
    int width_ = 0, height_ = 0;
    double clock_ = 0, lastClock_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool full_ = true;
    // The kept bottom layers: the frame as the first cacheOps_ ops leave it.
    PixelBuffer cache_;
    double cacheUsed_ = 0;  // the clock when the kept layers were last in use
    std::vector<raster::OpKey> cacheKeys_;
    int cacheOps_ = 0;
    // How many frames each op has stayed the same, counted among the bottom ops
    // that all did; how many the kept layers wait for (settle_) and have served.
    std::vector<int> ages_;
    static constexpr int kLongestSettle = 64;
    int settle_ = 2, cacheLife_ = 0;
    std::vector<std::uint8_t> tiles_;
    // Of each tile to be painted again, the pixels the changes reach in it.
    struct Reached {
        std::int16_t x0, x1, y0, y1;
    };
    std::vector<Reached> reached_;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<int> covers_;  // this frame's ops that hide what lies under them, in order
    std::vector<int> tileCovers_;
    // Gives the ops their pictures' shapes and works out where the plain ones
    // paint opaque pixels (match: each op's match in the last frame, or -1). A
    // picture's shape is found in a frame painted in parts, where it is worth the look.
    void findCovers(const std::vector<int>& match);
    struct KnownShape {
        std::unique_ptr<raster::Shape> shape;
        double lastUsed = 0;  // the clock when last drawn
        double movedAt = -1;  // the clock when last drawn scaled and moved
        bool turned = false;  // its premultiplied copy is a turned draw's
    };
    // By picture serial, level and the part of it read (a sheet's frame).
    using ShapeId = std::tuple<std::uint64_t, int, int, int, int, int>;
    std::map<ShapeId, KnownShape> shapes_;
    // Their premultiplied copies' pixels (and of those the turned draws'), and
    // the clock when the unused were last looked for.
    size_t premultipliedHeld_ = 0, turnedCopiesHeld_ = 0;
    double shapesSwept_ = 0;
    // Each op's entry in shapes_ (or null), this frame's and the last frame's: an
    // op that matches one of the last frame has its picture's part and so its
    // entry (which, drawn in the last frame, is still kept).
    std::vector<KnownShape*> known_, lastKnown_;
    // Sampled rows kept for the upright scaled ops.
    struct KeptRows {
        std::unique_ptr<raster::SampledRows> rows;
        // Its key and its memory, at hand without reaching the rows.
        raster::SampledRows::Key key;
        size_t bytes = 0;
        bool used = false;
        int idle = 0;  // frames not used
        double lastUsed = 0;
    };
    std::vector<KeptRows> rows_;
    // Turned draws' samples, kept for draws that come back just as they were (by
    // their keys' hash, the clock each turned draw was last drawn).
    struct KeptTurned {
        std::unique_ptr<raster::TurnedSamples> samples;
        raster::OpKey key;
        raster::Op::Box box;  // the draw's, on the frame
        size_t bytes = 0;
        double lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, KeptTurned> turned_;  // by the hash of the key
    size_t turnedHeld_ = 0;  // their memory
    double turnedSwept_ = 0;
    // A slot per hash (by its low bits), each the high bits of the last hash
    // there and its clock in whole ms: a draw whose slot another took in between
    // is only seen anew.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> turnedSeen_;
    // Gives the turned ops that will be painted and came back as they were their
    // kept samples.
    void keepTurnedSamples();
    Painters painters_;
    std::vector<float> bandCost_;  // what each band took to paint in the last frame, in microseconds
    std::vector<int> bandLane_;    // the thread that painted each band in the last frame
    FrameStats stats_;
};

}  // namespace eng::detail
