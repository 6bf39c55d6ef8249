// Pictures: their pixels (decoded on a worker or made here), halved copies for
// strongly shrunk drawing, and their copies on a window's renderer.
#include <eng/render.hpp>

#include "decode.hpp"
#include "sdl_handles.hpp"
#include "workers.hpp"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
// Atomic, so textures made on several threads at once still get different serials.
std::atomic<std::uint64_t> nextSerial{1};
}

Texture::Texture(PixelBuffer pixels, std::string path)
    : pixels_(std::move(pixels)), path_(std::move(path)), serial_(nextSerial++) {
    width_ = pixels_.width();
    height_ = pixels_.height();
    // An empty buffer marks the texture as failed, which also keeps the release methods away from
    // it.
    failed_ = !pixels_;
}

Texture::Texture(int width, int height, std::string path, std::shared_ptr<detail::PendingPicture> pending,
                 std::function<void(const std::string&)> warn)
    : pending_(std::move(pending)), warn_(std::move(warn)), width_(width), height_(height), path_(std::move(path)),
      serial_(nextSerial++) {}

// Built from an empty buffer, so pixels() returns null; the size of 1 by 1 stands in for the 0 by
// 0 of that buffer.
std::shared_ptr<Texture> Texture::placeholder(std::string path) {
    auto t = std::make_shared<Texture>(PixelBuffer(), std::move(path));
    t->placeholder_ = true;
    t->width_ = t->height_ = 1;
    return t;
}

Texture::~Texture() = default;

bool Texture::isReady() const { return !pending_ || pending_->done(); }

// Asks for the decode as urgent, at most once. A picture already queued ahead is submitted again
// to overtake the others; the workers skip whichever entry comes second.
void Texture::prepare(int level) {
    if (!pending_ || submitted_ || pending_->done()) return;
    submitted_ = true;
    // A smaller decode is chosen only before the job is first queued, since a worker may already
    // be reading it, and only when reload_ can bring back the full size later.
    if (level > 0 && !queued_ && reload_) {
        level = std::min(level, 3);
        pending_->addHalvings(level);
        baseLevel_ = level;
    }
    if (submit_) submit_(pending_, true);
}

void Texture::queueAhead(int level) {
    if (!pending_ || submitted_ || queued_ || pending_->done()) return;
    // Kept apart from submitted_, so that prepare can still raise this job to urgent.
    queued_ = true;
    if (level > 0 && reload_) {
        level = std::min(level, 3);
        pending_->addHalvings(level);
        baseLevel_ = level;
    }
    if (submit_) submit_(pending_, false);
}

void Texture::resolve() {
    if (!pending_) return;
    // Moving pending_ out makes later calls return at once. The wait may decode on this very
    // thread if no worker has begun.
    std::shared_ptr<detail::PendingPicture> job = std::move(pending_);
    job->wait();
    if (!job->warning.empty() && warn_) warn_(job->warning + ": " + path_);
    if (!job->pixels) {
        failed_ = true;
        if (warn_) warn_("cannot decode image " + path_ + ": " + job->error);
        return;
    }
    pixels_ = std::move(job->pixels);
    // The decode may round a halved size differently from the header's estimate;
    // a picture decoded smaller keeps its full size as its size.
    if (baseLevel_ == 0) {
        width_ = pixels_.width();
        height_ = pixels_.height();
    }
}

const PixelBuffer* Texture::pixels() {
    resolve();
    if (baseLevel_ > 0 && reload_) {
        // Decoded small, now wanted at full size: the small copy becomes a level.
        if (reduced_.empty()) reduced_.resize(kMaxReduction);
        // Slot n - 1 holds the picture halved n times, so one decoded at level 2 moves to slot 1
        // and is not computed again.
        reduced_[static_cast<size_t>(baseLevel_ - 1)] = std::move(pixels_);
        baseLevel_ = 0;
        released_ = true;
    }
    if (released_) {
        released_ = false;
        pixels_ = reload_();
        failed_ = !pixels_;
    }
    return pixels_ ? &pixels_ : nullptr;
}

// Drops everything that reload_ can restore. Pointers handed out earlier by pixels() or reduced()
// then see empty buffers.
void Texture::releasePixels() {
    if (!reload_ || pending_ || failed_ || !pixels_) return;
    pixels_ = PixelBuffer();
    for (PixelBuffer& r : reduced_) r = PixelBuffer();
    baseLevel_ = 0;
    released_ = true;
}

// Keeps the halved copies, so reduced() can go on serving those without a reload. A picture
// decoded small is left alone, as its pixels_ is itself a halved copy.
void Texture::releaseFullSize() {
    if (!reload_ || pending_ || failed_ || !pixels_ || baseLevel_ > 0 || uploaded_.size() > 0) return;
    pixels_ = PixelBuffer();
    released_ = true;
}

size_t Texture::heldBytes() const {
    size_t n = pixels_.bytes();
    for (const PixelBuffer& r : reduced_) n += r.bytes();
    return n;
}

const PixelBuffer* Texture::reduced(int level) {
    if (level <= 0) return pixels();
    // All the slots at once: a frame's draw calls keep pointers to the copies.
    level = std::min(level, kMaxReduction);
    if (reduced_.empty()) reduced_.resize(kMaxReduction);
    resolve();
    if (baseLevel_ > 0 && level == baseLevel_ && !released_) return pixels_ ? &pixels_ : nullptr;
    PixelBuffer& slot = reduced_[static_cast<size_t>(level - 1)];
    if (slot) return &slot;
    if (baseLevel_ == 0 && !pixels()) return nullptr;
    // Each level is halved from the one above, down from the full size: 800 wide gives 400, 200,
    // 100. If the picture was decoded at level 2, level 3 starts from that copy, while level 1
    // first reloads the full size through pixels().
    const PixelBuffer* from = reduced(level - 1);
    if (!from) return nullptr;
    if (from->width() <= 1 && from->height() <= 1) return from;
    slot = decode::halve(*from);
    return slot ? &slot : from;
}

bool Texture::isOpaque() {
    // Negative means not yet known; the answer is worked out once and kept.
    if (opaque_ >= 0) return opaque_ == 1;
    resolve();
    // A picture decoded small is judged by its small copy, which spares a reload at full size.
    const PixelBuffer* p = baseLevel_ > 0 ? (pixels_ ? &pixels_ : nullptr) : pixels();
    bool all = p != nullptr;
    for (int y = 0; all && y < p->height(); ++y) {
        const std::uint8_t* row = p->row(y);
        unsigned acc = 255;
        // The AND stays 255 only if each alpha in the row is 255; a single 254 clears a bit.
        for (int x = 0; x < p->width(); ++x) acc &= row[x * 4 + 3];
        all = acc == 255;
    }
    opaque_ = all ? 1 : 0;
    return all;
}

}  // namespace eng
