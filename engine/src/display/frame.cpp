/*
 * Turns a frame's recorded ops into pixels while repainting as little as it can. begin() clears
 * the list, the caller fills it through ops(), and paint() matches it with the previous frame's
 * list to mark damaged tiles. Bottom layers that stay the same are composed once into a cache, and
 * damaged tiles start from that copy, or from black, before the remaining ops go on top. This
 * works only if the target still holds the last painted frame; otherwise invalidate() must be
 * called first.
 */
#include "frame.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace eng::detail {

namespace {

// Mixes the key's raw bytes. Different keys may share a hash, so a hit is confirmed by comparing
// the keys; a missed match only costs extra painting.
std::uint64_t hashKey(const raster::OpKey& k) {
    std::uint64_t h = 1469598103934665603ull;
    const auto* p = reinterpret_cast<const unsigned char*>(&k);
    for (size_t i = 0; i < sizeof k; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

void SoftwareFrame::begin(int width, int height, double clockMs) {
    width_ = width;
    height_ = height;
    clock_ = clockMs;
    ops_.clear();
}

void SoftwareFrame::markDamage(const raster::Op& op) {
    // Starts round down and ends round up, so a partly touched tile counts: x from 70 to 130 with
    // 64-pixel tiles gives tiles 1 and 2. Clamping drops what lies outside the frame.
    const int tx0 = std::clamp(op.x0 / kTileW, 0, tilesX_), tx1 = std::clamp((op.x1 + kTileW - 1) / kTileW, 0, tilesX_);
    const int ty0 = std::clamp(op.y0 / kTileH, 0, tilesY_), ty1 = std::clamp((op.y1 + kTileH - 1) / kTileH, 0, tilesY_);
    for (int ty = ty0; ty < ty1; ++ty)
        std::fill(tiles_.begin() + ty * tilesX_ + tx0, tiles_.begin() + ty * tilesX_ + tx1, std::uint8_t{1});
}

void SoftwareFrame::paintRect(std::uint8_t* pixels, size_t pitch, int x0, int y0, int x1, int y1, int fromOp,
                              int toOp) {
    // The rectangle starts as the kept layers leave it, or black.
    const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
    // When the cache itself is extended, its rows already hold the first fromOp ops and need no
    // copy.
    const bool intoCache = pixels == cache_.data();
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x0) * 4;
        if (fromOp > 0) {
            if (!intoCache) std::memcpy(row, cache_.row(y) + static_cast<size_t>(x0) * 4, bytes);
        } else {
            auto* words = reinterpret_cast<std::uint32_t*>(row);
            std::fill(words, words + (x1 - x0), 0xff000000u);
        }
    }
    for (size_t i = static_cast<size_t>(fromOp); i < static_cast<size_t>(toOp); ++i) {
        const raster::Op& op = ops_[i];
        // Boxes exclude their right and bottom ends, so ones that only touch do not overlap.
        if (op.x1 <= x0 || op.x0 >= x1 || op.y1 <= y0 || op.y0 >= y1) continue;
        raster::paint(op, pixels, pitch, x0, y0, x1, y1);
    }
}

void SoftwareFrame::paint(SDL_Surface* target) {
    stats_ = {};
    stats_.ops = static_cast<int>(ops_.size());
    // Leaves last_ and full_ alone, so the next frame is still compared with the last one really
    // painted.
    if (!target || target->w != width_ || target->h != height_) return;
    if (width_ != lastWidth_ || height_ != lastHeight_) {
        full_ = true;
        cache_ = PixelBuffer();
        cacheOps_ = 0;
        cacheKeys_.clear();
        last_.clear();
    }
    tilesX_ = (width_ + kTileW - 1) / kTileW;
    tilesY_ = (height_ + kTileH - 1) / kTileH;
    tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, full_ ? 1 : 0);

    // The ops of this frame matched, in order, with the last frame's: whatever is
    // left over on either side is where the picture changed.
    if (!full_) {
        // Positions go in by rising index, which the upper_bound search below relies on.
        std::unordered_map<std::uint64_t, std::vector<int>> before;
        before.reserve(last_.size() * 2);
        for (int j = 0; j < static_cast<int>(last_.size()); ++j) before[hashKey(last_[static_cast<size_t>(j)].key)].push_back(j);
        std::vector<char> matched(last_.size(), 0);
        // Matches must keep their order, since order decides what covers what. From A B C to B A
        // C, B and C match, and A is damaged in both its old and its new place.
        int after = -1;
        for (const raster::Op& op : ops_) {
            int found = -1;
            if (auto it = before.find(hashKey(op.key)); it != before.end()) {
                const std::vector<int>& at = it->second;
                for (auto k = std::upper_bound(at.begin(), at.end(), after); k != at.end(); ++k)
                    if (last_[static_cast<size_t>(*k)].key == op.key) {
                        found = *k;
                        break;
                    }
            }
            if (found < 0) {
                markDamage(op);
            } else {
                matched[static_cast<size_t>(found)] = 1;
                after = found;
            }
        }
        // Marks where removed, moved or changed ops used to be, so that what lay behind them is
        // painted again.
        for (size_t j = 0; j < last_.size(); ++j)
            if (!matched[j]) markDamage(last_[j]);
    }

    // The bottom layers that stayed the same: kept composed once they have stayed
    // so for two frames, and used while they stay so.
    int prefix = 0;
    while (prefix < static_cast<int>(std::min(ops_.size(), last_.size())) &&
           ops_[static_cast<size_t>(prefix)].key == last_[static_cast<size_t>(prefix)].key)
        ++prefix;
    bool cacheValid = cache_ && cacheOps_ > 0 && cacheOps_ <= static_cast<int>(ops_.size());
    // One changed key among the cached layers makes the whole cache useless, as the layers are
    // already blended together.
    for (int i = 0; cacheValid && i < cacheOps_; ++i)
        cacheValid = ops_[static_cast<size_t>(i)].key == cacheKeys_[static_cast<size_t>(i)];
    if (!cacheValid) cacheOps_ = 0;
    // Counts repeats of the same prefix length: lengths 0, 5, 5, 5 give 0, 0, 1, 2, so the cache
    // is built on the last of these frames.
    stableFrames_ = prefix > 0 && prefix == lastPrefix_ ? stableFrames_ + 1 : 0;
    lastPrefix_ = prefix;
    const int bands = tilesY_;
    if (prefix > cacheOps_ && stableFrames_ >= 2) {
        // Without memory for the cache, cacheOps_ stays 0 and the tiles are painted from black
        // with all the ops.
        if (!cache_) cache_ = PixelBuffer(width_, height_, 4);
        if (cache_) {
            // Layers already in the cache are kept, and only ops from keep up to prefix are
            // painted over them.
            const int keep = cacheOps_;  // what the cache holds now
            painters_.run(bands, [&](int band) {
                const int y0 = band * kTileH, y1 = std::min(height_, y0 + kTileH);
                paintRect(cache_.data(), cache_.pitch(), 0, y0, width_, y1, keep, prefix);
            });
            cacheOps_ = prefix;
            cacheKeys_.clear();
            for (int i = 0; i < prefix; ++i) cacheKeys_.push_back(ops_[static_cast<size_t>(i)].key);
            stats_.cacheRebuilt = true;
        }
    }
    // Kept layers no longer in use give their memory back.
    if (cacheOps_ == 0) cache_ = PixelBuffer();
    stats_.cachedOps = cacheOps_;

    // Paint the damaged tiles, a band of rows per item.
    auto* pixels = static_cast<std::uint8_t*>(target->pixels);
    const auto pitch = static_cast<size_t>(target->pitch);
    // One counter per band, so the threads never add to the same number.
    std::vector<long long> painted(static_cast<size_t>(bands), 0);
    painters_.run(bands, [&](int band) {
        const int y0 = band * kTileH, y1 = std::min(height_, y0 + kTileH);
        const std::uint8_t* row = tiles_.data() + static_cast<size_t>(band) * tilesX_;
        for (int tx = 0; tx < tilesX_;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            // Damaged neighbours are joined into one rectangle, cut at the frame's edge: in a
            // frame 100 wide, tiles 0 and 1 give x from 0 to 100.
            int end = tx;
            while (end < tilesX_ && row[end]) ++end;
            const int x0 = tx * kTileW, x1 = std::min(width_, end * kTileW);
            paintRect(pixels, pitch, x0, y0, x1, y1, cacheOps_, static_cast<int>(ops_.size()));
            painted[static_cast<size_t>(band)] += static_cast<long long>(x1 - x0) * (y1 - y0);
            tx = end;
        }
    });
    for (long long p : painted) stats_.paintedPixels += p;

    // A picture drawn this frame only from halved copies lets its full size go (it
    // comes back, decoded or baked again, when it is drawn large).
    std::unordered_map<Texture*, int> smallest;
    // The lowest level wins, so a texture drawn both at full size and halved keeps its full size.
    for (const raster::Op& op : ops_) {
        if (!op.texture) continue;
        auto [it, fresh] = smallest.emplace(op.texture, op.key.level);
        if (!fresh) it->second = std::min(it->second, op.key.level);
    }
    // Comes after the painting, which may still read those pixels.
    for (const auto& [texture, level] : smallest)
        if (level > 0 && texture->fullSizeIdle(clock_)) texture->releaseFullSize();
    full_ = false;
    lastWidth_ = width_;
    lastHeight_ = height_;
    // This frame becomes the one to compare with, and the old list's storage is used again for
    // recording.
    std::swap(last_, ops_);
    ops_.clear();
}

}  // namespace eng::detail
