#pragma once
// The headless frame, painted in software: the frame's draw calls are recorded
// as ops, compared with the last frame's, and only the rectangles where they
// differ are painted again, from a copy of the bottom layers that stayed the same
// for a while (composed once, kept until something in them changes), on several
// threads, a band of rows each.
#include "raster.hpp"
#include "workers.hpp"

#include <vector>

struct SDL_Surface;

namespace eng::detail {

struct FrameStats {
    long long paintedPixels = 0;  // frame pixels painted again
    int ops = 0;                  // draw calls of the frame
    int cachedOps = 0;            // of them, how many came from the kept bottom layers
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
    // The painting threads, for other work a frame splits up (the mask bakes).
    Painters& painters() { return painters_; }

private:
    void markDamage(const raster::Op& op);
    void paintRect(std::uint8_t* pixels, size_t pitch, int x0, int y0, int x1, int y1, int fromOp, int toOp);

    static constexpr int kTileW = 64, kTileH = 16;
    std::vector<raster::Op> ops_, last_;
    int width_ = 0, height_ = 0;
    double clock_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool full_ = true;
    // The kept bottom layers: the frame as the first cacheOps_ ops leave it.
    PixelBuffer cache_;
    std::vector<raster::OpKey> cacheKeys_;
    int cacheOps_ = 0;
    int lastPrefix_ = 0, stableFrames_ = 0;
    std::vector<std::uint8_t> tiles_;
    int tilesX_ = 0, tilesY_ = 0;
    Painters painters_;
    FrameStats stats_;
};

}  // namespace eng::detail
