#include "frame.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>

namespace eng::detail {

namespace {

// The key's bytes a word at a time, each mixed in (the key has no padding).
std::uint64_t hashKey(const raster::OpKey& k) {
    static_assert(sizeof k % 8 == 0);
    std::uint64_t words[sizeof k / 8];
    std::memcpy(words, &k, sizeof k);
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t w : words) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace

void SoftwareFrame::begin(int width, int height, double clockMs) {
    width_ = width;
    height_ = height;
    clock_ = clockMs;
    ops_.clear();
}

SoftwareFrame::TileRange SoftwareFrame::tilesOf(const raster::Op& op) const {
    return {std::clamp(op.x0 / kTileW, 0, tilesX_), std::clamp(op.y0 / kTileH, 0, tilesY_),
            std::clamp((op.x1 + kTileW - 1) / kTileW, 0, tilesX_), std::clamp((op.y1 + kTileH - 1) / kTileH, 0, tilesY_)};
}

bool SoftwareFrame::anyDamaged(int tx0, int ty0, int tx1, int ty1) const {
    for (int ty = ty0; ty < ty1; ++ty) {
        const std::uint8_t* row = tiles_.data() + static_cast<size_t>(ty) * tilesX_;
        if (std::find(row + tx0, row + tx1, 1) != row + tx1) return true;
    }
    return false;
}

int SoftwareFrame::damagedTiles(int tx0, int ty0, int tx1, int ty1) const {
    int damaged = 0;
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx) damaged += tiles_[static_cast<size_t>(ty) * tilesX_ + tx];
    return damaged;
}

void SoftwareFrame::markDamage(const raster::Op& op, int at, const std::vector<int>& hiddenBy, Reach& reach) {
    const auto [tx0, ty0, tx1, ty1] = tilesOf(op);
    if (ty0 >= ty1) return;
    // Of a picture, only the tiles its pixels that are not clear reach, row of
    // tiles by row (a ship's sails leave the corners of their box, a turned
    // one the corners of the box around it); not worth the look for one two
    // tiles wide or less.
    if (static_cast<size_t>(at) >= reach.at.size()) reach.at.resize(static_cast<size_t>(at) + 1, Reach::kUnseen);
    int& from = reach.at[static_cast<size_t>(at)];
    if (from == Reach::kUnseen) {
        from = Reach::kWhole;
        if (tx1 - tx0 > 2) {
            const size_t offset = reach.spans.size();
            reach.spans.resize(offset + static_cast<size_t>(ty1 - ty0));
            if (raster::inkReach(op, kTileH, ty0, ty1 - ty0, reach.spans.data() + offset)) from = static_cast<int>(offset);
            else reach.spans.resize(offset);
        }
    }
    for (int ty = ty0; ty < ty1; ++ty) {
        int a = tx0, b = tx1;
        int x0 = op.x0, x1 = op.x1;
        if (from >= 0) {
            std::tie(x0, x1) = reach.spans[static_cast<size_t>(from + ty - ty0)];
            if (x0 >= x1) continue;
            a = std::clamp(x0 / kTileW, tx0, tx1);
            b = std::clamp((x1 + kTileW - 1) / kTileW, a, tx1);
        }
        const auto y0 = static_cast<std::int16_t>(std::max(op.y0, ty * kTileH));
        const auto y1 = static_cast<std::int16_t>(std::min(op.y1, (ty + 1) * kTileH));
        for (int tx = a; tx < b; ++tx) {
            const size_t t = static_cast<size_t>(ty) * tilesX_ + tx;
            if (hiddenBy[t] > at) continue;
            tiles_[t] = 1;
            Reached& r = reached_[t];
            r.x0 = std::min(r.x0, static_cast<std::int16_t>(std::max(x0, tx * kTileW)));
            r.x1 = std::max(r.x1, static_cast<std::int16_t>(std::min(x1, (tx + 1) * kTileW)));
            r.y0 = std::min(r.y0, y0);
            r.y1 = std::max(r.y1, y1);
        }
    }
}

void SoftwareFrame::coverTiles(const std::vector<raster::Op>& in, const std::vector<int>& covers,
                               std::vector<int>& out) const {
    // Each cover, back to front, claims the tiles it holds whole.
    out.assign(static_cast<size_t>(tilesX_) * tilesY_, -1);
    for (int c : covers) {
        const raster::Op::Box& b = in[static_cast<size_t>(c)].cover;
        const int tx0 = (b.x0 + kTileW - 1) / kTileW, ty0 = (b.y0 + kTileH - 1) / kTileH;
        // A tile at the frame's edge is whole up to the edge.
        const int tx1 = b.x1 >= width_ ? tilesX_ : b.x1 / kTileW, ty1 = b.y1 >= height_ ? tilesY_ : b.y1 / kTileH;
        for (int ty = ty0; ty < ty1; ++ty)
            for (int tx = tx0; tx < tx1; ++tx) out[static_cast<size_t>(ty) * tilesX_ + tx] = c;
    }
}

bool SoftwareFrame::worthKeeping(int layers) const {
    // A tile whose topmost cover is a straight copy at or above the kept layers'
    // top starts from that copy as fast as from kept layers.
    size_t served = 0;
    for (int c : tileCovers_) served += c >= 0 && c >= layers - 1 && ops_[static_cast<size_t>(c)].exact ? 1 : 0;
    return served * 10 < tileCovers_.size() * 9;
}

void SoftwareFrame::paintRect(std::uint8_t* pixels, size_t pitch, int x0, int y0, int x1, int y1, int fromOp,
                              int toOp, Under under) {
    const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
    if (under != Under::Covered) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* row = pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x0) * 4;
            if (under == Under::Kept) {
                if (pixels != cache_.data()) std::memcpy(row, cache_.row(y) + static_cast<size_t>(x0) * 4, bytes);
            } else {
                auto* words = reinterpret_cast<std::uint32_t*>(row);
                std::fill(words, words + (x1 - x0), 0xff000000u);
            }
        }
    }
    for (size_t i = static_cast<size_t>(fromOp); i < static_cast<size_t>(toOp); ++i) {
        const raster::Op& op = ops_[i];
        if (op.x1 <= x0 || op.x0 >= x1 || op.y1 <= y0 || op.y0 >= y1) continue;
        raster::paint(op, pixels, pitch, x0, y0, x1, y1);
    }
}

void SoftwareFrame::findCovers(const std::vector<int>& match) {
    covers_.clear();
    known_.assign(ops_.size(), nullptr);
    // Turned draws' premultiplied copies take at most a quarter of a frame; with
    // those of moving upright ones, a frame and a half.
    const size_t frame = static_cast<size_t>(width_) * height_;
    const size_t turnedBudget = frame / 4, movingBudget = frame * 3 / 2;
    size_t& premultiplied = premultipliedHeld_;
    size_t& turnedCopies = turnedCopiesHeld_;
    for (int i = 0; i < static_cast<int>(ops_.size()); ++i) {
        raster::Op& op = ops_[static_cast<size_t>(i)];
        KnownShape* known = nullptr;
        if (op.texture && op.source) {
            // An op the same as one of the last frame reads the same part of the
            // same picture: its entry, used then, is still kept.
            const int j = match[static_cast<size_t>(i)];
            if (j >= 0 && static_cast<size_t>(j) < lastKnown_.size()) known = lastKnown_[static_cast<size_t>(j)];
            if (!known) {
                const ShapeId id{op.key.serial, op.key.level, op.minU, op.minV, op.maxU, op.maxV};
                auto found = shapes_.find(id);
                if (found == shapes_.end() && !full_)
                    found = shapes_.emplace(id, KnownShape{std::make_unique<raster::Shape>(raster::shapeOf(op))}).first;
                if (found != shapes_.end()) known = &found->second;
            }
            if (known) {
                known->lastUsed = clock_;
                // A turned draw samples each pixel from four taps, and an upright
                // scaled one that moves samples its rows anew every frame: their
                // pixels are premultiplied once, not on every frame (an upright
                // one's once it has moved two frames running).
                const bool turned = op.toSpace.b != 0 || op.toSpace.c != 0;
                const bool moving = !turned && !op.unit && j < 0;
                const bool movedBefore = known->movedAt == lastClock_;
                if (moving) known->movedAt = clock_;
                if ((turned || (moving && movedBefore)) && known->shape->premultiplied.empty()) {
                    size_t room = premultiplied < movingBudget ? movingBudget - premultiplied : 0;
                    if (turned) room = std::min(room, turnedCopies < turnedBudget ? turnedBudget - turnedCopies : 0);
                    raster::premultiplyPart(op, *known->shape, room);
                    premultiplied += known->shape->premultiplied.size();
                    if (turned) turnedCopies += known->shape->premultiplied.size();
                    known->turned = turned;
                }
                op.shape = known->shape.get();
            }
        }
        known_[static_cast<size_t>(i)] = known;
        if (!op.coverChecked && (op.plain() || op.plainTurned()) && op.shape) {
            const raster::Op::Box opaque{op.shape->x0, op.shape->y0, op.shape->x1, op.shape->y1};
            if (const int j = match[static_cast<size_t>(i)]; j >= 0 && last_[static_cast<size_t>(j)].coverChecked) {
                op.cover = last_[static_cast<size_t>(j)].cover;  // the same draw paints the same pixels
                op.coverChecked = true;
            } else if (op.plain()) {
                raster::coverWithin(op, opaque);
            } else {
                raster::coverTurned(op, opaque);
            }
        }
        if (op.covers()) covers_.push_back(i);
    }
}

void SoftwareFrame::keepSampledRows(const std::vector<char>& unchanged) {
    // Kept only for frames painted in parts: a whole frame (a crossfade, a new
    // scene) lets them go. They take at most a frame and a half, or 12 MB (a
    // drifting ship's four quarters and what rides it at 960 x 640), and those
    // not used for a few frames go (those of a draw that now and then is not
    // painted again are kept a little, not made anew each time).
    constexpr int kIdleFrames = 15;
    // They serve the frames that follow; a frame long after the last one (a
    // screenshot after a wait) makes none.
    if (full_ || clock_ - lastClock_ > 100) {
        rows_.clear();
        return;
    }
    for (KeptRows& k : rows_) k.used = false;
    const size_t budget = std::max<size_t>(static_cast<size_t>(width_) * height_ * 6, 12u << 20);
    size_t held = 0;
    for (const KeptRows& k : rows_) held += k.bytes;
    // The rows by picture (serial, index), sorted; those made this frame follow.
    std::vector<std::pair<std::uint64_t, size_t>> bySerial;
    bySerial.reserve(rows_.size() + 16);
    for (size_t i = 0; i < rows_.size(); ++i) bySerial.emplace_back(rows_[i].key.serial, i);
    std::sort(bySerial.begin(), bySerial.end());
    const size_t sorted = bySerial.size();
    for (raster::Op& op : ops_) {
        if (!op.shape) continue;
        // Only where it is painted again.
        const auto [tx0, ty0, tx1, ty1] = tilesOf(op);
        if (!anyDamaged(tx0, ty0, tx1, ty1)) continue;
        raster::SampledRows::Key key;
        int at = 0;
        if (!raster::sampledRowsKey(op, key, at)) continue;
        // Rows that hold the op's (made at this place or a whole pixel or more
        // away, or for another draw of the same picture there); those of its
        // place that hold too few of its columns; those of another place of the
        // same picture, but for the same draw at another quarter pixel (which
        // serve it again as it moves on); and of all unused, the longest unused.
        // The rows that hold the op's are looked for among those of its picture.
        KeptRows* same = nullptr;
        for (auto k = std::lower_bound(bySerial.begin(), bySerial.begin() + static_cast<std::ptrdiff_t>(sorted),
                                       std::make_pair(key.serial, size_t{0}));
             !same && k != bySerial.begin() + static_cast<std::ptrdiff_t>(sorted) && k->first == key.serial; ++k)
            if (rows_[k->second].key.serial == key.serial && rows_[k->second].key.holds(key)) same = &rows_[k->second];
        for (size_t k = sorted; !same && k < bySerial.size(); ++k)
            if (rows_[bySerial[k].second].key.holds(key)) same = &rows_[bySerial[k].second];
        KeptRows* narrower = nullptr;
        KeptRows* elsewhere = nullptr;
        KeptRows* longest = nullptr;
        if (!same) {
            for (KeptRows& k : rows_) {
                if (k.used) continue;
                if (k.key.serial == key.serial) {
                    if (k.key.sameSampling(key)) narrower = &k;
                    else if (!(k.key.data == key.data && k.key.stepU == key.stepU)) elsewhere = &k;
                }
                if (!longest || k.idle > longest->idle) longest = &k;
            }
        }
        if (!same) {
            // Sampled anew: worth it where most of it is painted again (each
            // row is then sampled once, not once for each row pair it is in),
            // or where the draw is as it was in the last frame (what lies over
            // or under it changes): its rows then serve the frames after too.
            const size_t index = static_cast<size_t>(&op - ops_.data());
            if (!unchanged[index] && 2 * damagedTiles(tx0, ty0, tx1, ty1) < (tx1 - tx0) * (ty1 - ty0)) continue;
            // A draw that comes in over the frame's edge is sampled a tile past
            // it, so that its rows hold what it needs for a while.
            if (narrower) {
                if (op.x0 <= 0 && narrower->key.x0 > key.x0) key.x0 -= kTileW;
                if (op.x1 >= width_ && narrower->key.x1 < key.x1) key.x1 += kTileW;
            }
            const size_t need = static_cast<size_t>(key.x1 - key.x0) * (key.maxV - key.minV + 1) * 4;
            // Into rows that are done with (their memory touched already), else
            // into fresh ones while there is room, else into the longest unused
            // (but not another picture's, used in the last frame).
            KeptRows* into = narrower ? narrower : elsewhere;
            if (!into && held + need > budget && longest && !(longest->idle == 0 && longest->key.serial != key.serial))
                into = longest;
            const size_t freed = into ? into->bytes : 0;
            if (held - freed + std::max(need, freed) > budget) continue;
            if (!into) {
                into = &rows_.emplace_back();
                into->rows = std::make_unique<raster::SampledRows>();
            }
            held -= into->bytes;
            const bool made = into->rows->reset(key);
            into->key = into->rows->key();
            into->bytes = into->rows->bytes();
            held += into->bytes;
            if (!made) continue;
            bySerial.emplace_back(into->key.serial, static_cast<size_t>(into - rows_.data()));
            same = into;
        }
        same->used = true;
        same->idle = 0;
        same->lastUsed = clock_;
        op.rows = same->rows.get();
        op.rowsAt = at + same->key.x0;
    }
    for (KeptRows& k : rows_)
        if (!k.used) ++k.idle;
    std::erase_if(rows_, [this](const KeptRows& k) { return k.idle > kIdleFrames || clock_ - k.lastUsed > 1000; });
}

void SoftwareFrame::keepTurnedSamples() {
    // A turned draw that comes back just as it was a moment ago (a head that
    // sways to and fro a step a frame) has its samples kept as it is painted
    // again: the next times it comes back they are only laid over. A draw that
    // never comes back (a star falling and turning) is never kept. They take at
    // most 16 MB, a draw's at most 512 KB (so that the room holds the 41 steps of
    // a head's sway, at 960 x 640) and at least 16 KB (a star's are not worth the
    // look), and go once not drawn for a few seconds. Kept only for frames
    // painted in parts, as the sampled rows are.
    constexpr size_t kRoom = 16u << 20, kLargest = kRoom / 32, kSmallest = 16u << 10;
    constexpr double kRemembered = 4000;  // ms
    constexpr size_t kSeenSlots = 1u << 12;
    if (full_ || clock_ - lastClock_ > 100) {
        turned_.clear();
        turnedHeld_ = 0;
        std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(turnedSeen_);
        return;
    }
    size_t& held = turnedHeld_;
    for (raster::Op& op : ops_) {
        if (!op.source || !op.texture || op.unit || (op.toSpace.b == 0 && op.toSpace.c == 0)) continue;
        // Only where it is painted again.
        const auto [tx0, ty0, tx1, ty1] = tilesOf(op);
        if (!anyDamaged(tx0, ty0, tx1, ty1)) continue;
        const size_t need = static_cast<size_t>(op.x1 - op.x0) * static_cast<size_t>(op.y1 - op.y0) * 4;
        if (need < kSmallest || need > kLargest) continue;
        const std::uint64_t hash = hashes_[static_cast<size_t>(&op - ops_.data())];
        auto found = turned_.find(hash);
        if (found != turned_.end()) {
            KeptTurned& k = found->second;
            // Another draw of the same hash is not kept beside it.
            if (!(k.key == op.key && k.box == raster::Op::Box{op.x0, op.y0, op.x1, op.y1})) continue;
            ++stats_.keptTurnedOps;
        } else {
            if (turnedSeen_.empty()) turnedSeen_.assign(kSeenSlots, {0, 0});
            auto& [seenTag, seenAt] = turnedSeen_[hash & (kSeenSlots - 1)];
            const auto tag = static_cast<std::uint32_t>(hash >> 32), now = static_cast<std::uint32_t>(clock_);
            const bool back = seenTag == tag && now - seenAt <= static_cast<std::uint32_t>(kRemembered);
            seenTag = tag;
            seenAt = now;
            // Worth keeping where most of it is painted again: its rows are
            // sampled whole (a shark half under the waves is not).
            if (!back || 2 * damagedTiles(tx0, ty0, tx1, ty1) < (tx1 - tx0) * (ty1 - ty0)) continue;
            // Into the memory of samples not drawn for a while, else into fresh
            // memory while there is room.
            std::unique_ptr<raster::TurnedSamples> samples;
            for (auto k = turned_.begin(); k != turned_.end(); ++k)
                if (clock_ - k->second.lastUsed > kRemembered) {
                    samples = std::move(k->second.samples);
                    held -= k->second.bytes;
                    turned_.erase(k);
                    break;
                }
            if (held + std::max(need, samples ? samples->bytes() : 0) > kRoom) continue;
            if (!samples) samples = std::make_unique<raster::TurnedSamples>();
            const bool made = samples->reset(op.x0, op.y0, op.x1, op.y1);
            if (!made) continue;  // samples without memory hold no draw
            found = turned_.try_emplace(hash).first;
            KeptTurned& k = found->second;
            k.samples = std::move(samples);
            k.bytes = k.samples->bytes();
            held += k.bytes;
            k.key = op.key;
            k.box = {op.x0, op.y0, op.x1, op.y1};
        }
        found->second.lastUsed = clock_;
        op.turned = found->second.samples.get();
    }
    // Those not drawn for a while go, looked for once a second.
    if (clock_ - turnedSwept_ >= 1000) {
        std::erase_if(turned_, [this](const auto& k) {
            const bool gone = clock_ - k.second.lastUsed > kRemembered;
            if (gone) turnedHeld_ -= k.second.bytes;
            return gone;
        });
        turnedSwept_ = clock_;
    }
}

std::vector<std::uint32_t> SoftwareFrame::lastPaintedWhole() {
    std::vector<std::uint32_t> out(static_cast<size_t>(lastWidth_) * lastHeight_, 0xff000000u);
    auto* pixels = reinterpret_cast<std::uint8_t*>(out.data());
    const size_t pitch = static_cast<size_t>(lastWidth_) * 4;
    for (raster::Op op : last_) {
        op.rows = nullptr;
        op.turned = nullptr;
        op.shape = nullptr;
        raster::paint(op, pixels, pitch, 0, 0, lastWidth_, lastHeight_);
    }
    return out;
}

void SoftwareFrame::paint(SDL_Surface* target) {
    stats_ = {};
    stats_.ops = static_cast<int>(ops_.size());
    if (!target || target->w != width_ || target->h != height_) return;
    if (width_ != lastWidth_ || height_ != lastHeight_) {
        full_ = true;
        settle_ = 2;
        cache_ = PixelBuffer();
        cacheOps_ = 0;
        cacheKeys_.clear();
        last_.clear();
        lastHashes_.clear();
    }
    tilesX_ = (width_ + kTileW - 1) / kTileW;
    tilesY_ = (height_ + kTileH - 1) / kTileH;
    tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, full_ ? 1 : 0);
    // Nothing reached yet; in a whole frame everything (cut to each tile as it is painted).
    reached_.assign(tiles_.size(), full_ ? Reached{INT16_MIN, INT16_MAX, INT16_MIN, INT16_MAX}
                                         : Reached{INT16_MAX, INT16_MIN, INT16_MAX, INT16_MIN});
    reachNow_.start(ops_.size());
    // The ops of this frame matched, in order, with the last frame's: whatever is
    // left over on either side is where the picture changed, but where an opaque
    // op above it that is in both frames hides it.
    hashes_.resize(ops_.size());
    for (size_t i = 0; i < ops_.size(); ++i) hashes_[i] = hashKey(ops_[i].key);
    std::vector<int> match(ops_.size(), -1);
    std::vector<char> matchedLast(last_.size(), 0), matchedNow(ops_.size(), 0);
    if (!full_) {
        // The last frame's ops by the hash of their keys (worked out as that
        // frame was), each hash's in order.
        std::vector<std::pair<std::uint64_t, int>> before;
        before.reserve(last_.size());
        for (int j = 0; j < static_cast<int>(last_.size()); ++j) before.emplace_back(lastHashes_[static_cast<size_t>(j)], j);
        std::sort(before.begin(), before.end());
        int after = -1;
        for (size_t i = 0; i < ops_.size(); ++i) {
            const raster::Op& op = ops_[i];
            const std::uint64_t h = hashes_[i];
            for (auto k = std::lower_bound(before.begin(), before.end(), std::make_pair(h, after + 1));
                 k != before.end() && k->first == h; ++k)
                if (last_[static_cast<size_t>(k->second)].key == op.key) {
                    matchedLast[static_cast<size_t>(k->second)] = 1;
                    matchedNow[i] = 1;
                    match[i] = k->second;
                    after = k->second;
                    break;
                }
        }
    }
    findCovers(match);
    std::vector<int> coversBoth, hiddenNow;
    if (!full_) {
        // The draws in both frames that cover the same pixels in both: as the
        // matches keep their order, the last frame's tiles each hides are this
        // frame's, hidden by its match there.
        std::vector<int> hiddenLast;
        for (int i : covers_) {
            const int j = match[static_cast<size_t>(i)];
            if (j < 0) continue;
            if (ops_[static_cast<size_t>(i)].cover == last_[static_cast<size_t>(j)].cover) coversBoth.push_back(i);
        }
        coverTiles(ops_, coversBoth, hiddenNow);
        hiddenLast.resize(hiddenNow.size());
        for (size_t t = 0; t < hiddenNow.size(); ++t) hiddenLast[t] = hiddenNow[t] >= 0 ? match[static_cast<size_t>(hiddenNow[t])] : -1;
        for (int i = 0; i < static_cast<int>(ops_.size()); ++i)
            if (!matchedNow[static_cast<size_t>(i)]) markDamage(ops_[static_cast<size_t>(i)], i, hiddenNow, reachNow_);
        for (int j = 0; j < static_cast<int>(last_.size()); ++j)
            if (!matchedLast[static_cast<size_t>(j)]) markDamage(last_[static_cast<size_t>(j)], j, hiddenLast, reachLast_);
    }

    // The bottom layers that stayed the same: kept composed once they have stayed
    // so for a few frames, and used while they stay so.
    int prefix = 0;
    while (prefix < static_cast<int>(std::min(ops_.size(), last_.size())) &&
           ops_[static_cast<size_t>(prefix)].key == last_[static_cast<size_t>(prefix)].key)
        ++prefix;
    ages_.resize(ops_.size());
    for (size_t i = 0; i < ops_.size(); ++i) ages_[i] = static_cast<int>(i) < prefix ? std::min(ages_[i] + 1, 1 << 20) : 0;
    // Each tile's topmost cover of this frame: those of the covers both frames
    // share, where they are all of them (as in most frames).
    if (!full_ && coversBoth.size() == covers_.size()) tileCovers_.swap(hiddenNow);
    else coverTiles(ops_, covers_, tileCovers_);
    bool cacheValid = cache_ && cacheOps_ > 0 && cacheOps_ <= static_cast<int>(ops_.size());
    for (int i = 0; cacheValid && i < cacheOps_; ++i)
        cacheValid = ops_[static_cast<size_t>(i)].key == cacheKeys_[static_cast<size_t>(i)];
    if (cacheOps_ > 0 && !cacheValid) {
        // Layers that changed sooner than they took to settle (a wave that steps
        // a pixel every few frames) are kept only once they have stayed twice as
        // long; layers that lasted set the wait back.
        settle_ = cacheLife_ < settle_ ? std::min(2 * settle_, kLongestSettle) : cacheLife_ >= kLongestSettle ? 2 : settle_;
    }
    if (!cacheValid || !worthKeeping(cacheOps_)) cacheOps_ = 0;
    int settled = 0;  // the ages fall from the bottom up
    while (settled < prefix && ages_[static_cast<size_t>(settled)] >= settle_) ++settled;
    keepSampledRows(matchedNow);
    keepTurnedSamples();
    const int bands = tilesY_;
    if (settled > cacheOps_ && worthKeeping(settled)) {
        if (!cache_) cache_ = PixelBuffer(width_, height_, 4);
        if (cache_) {
            const int keep = cacheOps_;  // what the cache holds now
            painters_.run(bands, [&](int band) {
                const int y0 = band * kTileH, y1 = std::min(height_, y0 + kTileH);
                paintRect(cache_.data(), cache_.pitch(), 0, y0, width_, y1, keep, settled,
                          keep > 0 ? Under::Kept : Under::Black);
            });
            cacheOps_ = settled;
            cacheLife_ = 0;
            cacheKeys_.clear();
            for (int i = 0; i < settled; ++i) cacheKeys_.push_back(ops_[static_cast<size_t>(i)].key);
            stats_.cacheRebuilt = true;
        }
    }
    ++cacheLife_;
    // Kept layers no longer in use give their memory back, once they have not been
    // for a couple of seconds: layers that change now and then are composed
    // again in the same memory, not in fresh memory that faults in page by page.
    if (cacheOps_ > 0) cacheUsed_ = clock_;
    else if (clock_ - cacheUsed_ > 2000) cache_ = PixelBuffer();
    stats_.cachedOps = cacheOps_;

    // Paint the damaged tiles, a band of rows per item: runs of tiles that start
    // alike, from the topmost op that covers them whole, or from the kept layers.
    auto* pixels = static_cast<std::uint8_t*>(target->pixels);
    const auto pitch = static_cast<size_t>(target->pitch);
    std::vector<long long> painted(static_cast<size_t>(bands), 0);
    std::vector<std::pair<int, int>> across(static_cast<size_t>(bands), {width_, 0});  // each band's columns painted
    // The bands handed out the costliest first, by what each took in the last
    // frame (which is much like this one), so that no thread is left painting
    // a long one while the others wait.
    if (bandCost_.size() != static_cast<size_t>(bands)) bandCost_.assign(static_cast<size_t>(bands), 0);
    std::vector<int> order(static_cast<size_t>(bands));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return bandCost_[static_cast<size_t>(a)] > bandCost_[static_cast<size_t>(b)];
    });
    // Each band to the thread that painted it last, while that keeps the
    // threads' shares even (its rows are then still in that core's cache), else
    // to the thread with the least to do so far.
    const int lanes = painters_.threads();
    if (bandLane_.size() != static_cast<size_t>(bands)) bandLane_.assign(static_cast<size_t>(bands), -1);
    std::vector<float> load(static_cast<size_t>(lanes), 0);
    std::vector<int> lane(static_cast<size_t>(bands));
    const float fair = std::accumulate(bandCost_.begin(), bandCost_.end(), 0.0f) / static_cast<float>(lanes);
    for (int item = 0; item < bands; ++item) {
        const size_t band = static_cast<size_t>(order[static_cast<size_t>(item)]);
        const float cost = bandCost_[band];
        int pick = static_cast<int>(std::min_element(load.begin(), load.end()) - load.begin());
        const int before = bandLane_[band];
        if (before >= 0 && before < lanes && load[static_cast<size_t>(before)] + cost <= fair * 1.25f) pick = before;
        load[static_cast<size_t>(pick)] += cost;
        bandLane_[band] = pick;
        lane[static_cast<size_t>(item)] = pick;
    }
    painters_.run(lane, [&](int item) {
        const int band = order[static_cast<size_t>(item)];
        const auto started = std::chrono::steady_clock::now();
        const int y0 = band * kTileH, y1 = std::min(height_, y0 + kTileH);
        const std::uint8_t* row = tiles_.data() + static_cast<size_t>(band) * tilesX_;
        const Reached* reached = reached_.data() + static_cast<size_t>(band) * tilesX_;
        auto startOf = [&](int tx) {
            const int c = tileCovers_[static_cast<size_t>(band) * tilesX_ + tx];
            return c >= cacheOps_ ? c : -1;
        };
        for (int tx = 0; tx < tilesX_;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            const int from = startOf(tx);
            int end = tx + 1;
            while (end < tilesX_ && row[end] && startOf(end) == from) ++end;
            // Only as far as the changes reach into the run's tiles: its first
            // tile's left, its last tile's right, and the rows any of them reach.
            const int x0 = std::max<int>(tx * kTileW, reached[tx].x0);
            const int x1 = std::min<int>(std::min(width_, end * kTileW), reached[end - 1].x1);
            int ya = y1, yb = y0;
            for (int k = tx; k < end; ++k) {
                ya = std::min<int>(ya, reached[k].y0);
                yb = std::max<int>(yb, reached[k].y1);
            }
            ya = std::max(ya, y0);
            yb = std::min(yb, y1);
            if (x0 >= x1 || ya >= yb) {
                tx = end;
                continue;
            }
            if (from >= 0) {
                paintRect(pixels, pitch, x0, ya, x1, yb, from, static_cast<int>(ops_.size()), Under::Covered);
            } else {
                paintRect(pixels, pitch, x0, ya, x1, yb, cacheOps_, static_cast<int>(ops_.size()),
                          cacheOps_ > 0 ? Under::Kept : Under::Black);
            }
            painted[static_cast<size_t>(band)] += static_cast<long long>(x1 - x0) * (yb - ya);
            auto& [left, right] = across[static_cast<size_t>(band)];
            left = std::min(left, x0);
            right = std::max(right, x1);
            tx = end;
        }
        bandCost_[static_cast<size_t>(band)] =
            std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - started).count();
    });
    for (long long p : painted) stats_.paintedPixels += p;
    stats_.x0 = width_;
    stats_.y0 = height_;
    for (int band = 0; band < bands; ++band) {
        const auto [left, right] = across[static_cast<size_t>(band)];
        if (left >= right) continue;
        stats_.x0 = std::min(stats_.x0, left);
        stats_.x1 = std::max(stats_.x1, right);
        stats_.y0 = std::min(stats_.y0, band * kTileH);
        stats_.y1 = std::max(stats_.y1, std::min(height_, (band + 1) * kTileH));
    }

    // A picture drawn this frame only from halved copies lets its full size go (it
    // comes back, decoded or baked again, when it is drawn large). One drawn at
    // full size this frame too was marked so as its op was made: not idle.
    for (const raster::Op& op : ops_)
        if (op.texture && op.key.level > 0 && op.texture->fullSizeIdle(clock_)) op.texture->releaseFullSize();
    // A picture's part not drawn for a couple of seconds (of the engine's clock:
    // frames may be far apart) lets its premultiplied copy go, and one not drawn
    // for half a minute is looked at again when it is (an animal's idle, rolled
    // now and then, keeps its frames' shapes). Only now: the last frame's draws,
    // whose damage this frame marked, still pointed at theirs. Looked for a few
    // times a second (the copies' pixels are counted as they come and go).
    if (clock_ - shapesSwept_ >= 250 || clock_ < shapesSwept_) {
        shapesSwept_ = clock_;
        for (auto it = shapes_.begin(); it != shapes_.end();) {
            KnownShape& known = it->second;
            const double unused = clock_ - known.lastUsed;
            if (unused > 2000 && !known.shape->premultiplied.empty()) {
                premultipliedHeld_ -= known.shape->premultiplied.size();
                if (known.turned) turnedCopiesHeld_ -= known.shape->premultiplied.size();
                std::vector<std::uint32_t>().swap(known.shape->premultiplied);
            }
            if (unused > 30000) {
                it = shapes_.erase(it);
                continue;
            }
            ++it;
        }
    }
    full_ = false;
    lastClock_ = clock_;
    lastWidth_ = width_;
    lastHeight_ = height_;
    std::swap(last_, ops_);
    std::swap(lastHashes_, hashes_);
    std::swap(reachLast_, reachNow_);
    std::swap(lastKnown_, known_);
    ops_.clear();
}

}  // namespace eng::detail
