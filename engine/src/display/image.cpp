// Images (whole pictures or frames of an image sheet), masks baked into their own
// textures, animated sprites and plain rectangles.
#include <eng/engine.hpp>
#include <eng/render.hpp>

#include "raster.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// Cuts the source rectangle to the picture and the destination box with it, so that
// a frame reaching past the picture is drawn unstretched, empty outside the picture.
void clipToPicture(float& sx, float& sy, float& sw, float& sh, float& dx, float& dy, float& dw,
                   float& dh, float pictureW, float pictureH) {
    if (sw <= 0 || sh <= 0) {
        sw = sh = dw = dh = 0;
        return;
    }
    float kx = dw / sw, ky = dh / sh;
    if (sx < 0) {
        dx -= sx * kx;
        dw += sx * kx;
        sw += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy * ky;
        dh += sy * ky;
        sh += sy;
        sy = 0;
    }
    if (sx + sw > pictureW) {
        float cut = sx + sw - pictureW;
        sw -= cut;
        dw -= cut * kx;
    }
    if (sy + sh > pictureH) {
        float cut = sy + sh - pictureH;
        sh -= cut;
        dh -= cut * ky;
    }
    if (sw <= 0 || sh <= 0) sw = sh = dw = dh = 0;
}

// The two mask pixels either side of a sampling point along one axis, with their
// weights out of 256; a pixel outside the mask weighs nothing (and its index is
// kept inside, so nothing outside the mask is read).
struct Taps {
    int i0 = 0, i1 = 0;
    std::uint32_t w0 = 0, w1 = 0;
};

Taps tapsAt(float p, int size) {
    float f = std::floor(p);
    auto i = static_cast<long long>(f);
    auto w1 = static_cast<std::uint32_t>(std::lround((p - f) * 256));
    Taps t;
    t.w0 = i >= 0 && i < size ? 256 - w1 : 0;
    t.w1 = i + 1 >= 0 && i + 1 < size ? w1 : 0;
    t.i0 = static_cast<int>(std::clamp<long long>(i, 0, size - 1));
    t.i1 = static_cast<int>(std::clamp<long long>(i + 1, 0, size - 1));
    return t;
}

}  // namespace

// ---- Image ----

Image::Image(Engine& engine, TextureRef texture, float width, float height)
    : Node(engine), texture_(texture), sourceTexture_(std::move(texture)) {
    width_ = width;
    height_ = height;
    if (texture_) {
        srcW_ = static_cast<float>(texture_->width());
        srcH_ = static_cast<float>(texture_->height());
    }
    dstW_ = width;
    dstH_ = height;
}

Image::Image(Engine& engine, ImageSheetRef sheet, int frame) : Node(engine), sheet_(std::move(sheet)) {
    if (sheet_) texture_ = sourceTexture_ = sheet_->texture;
    showFrame(frame);
}

Image::~Image() = default;

void Image::showFrame(int frame) {
    frame_ = frame;
    if (!sheet_ || frame < 1 || frame > sheet_->definition.frameCount()) {
        engine_->warn("image sheet has no frame " + std::to_string(frame));
        srcW_ = srcH_ = dstW_ = dstH_ = 0;
        return;
    }
    const SheetFrame& f = sheet_->definition.frame(frame);
    width_ = static_cast<float>(f.trimmed ? f.sourceWidth : f.width);
    height_ = static_cast<float>(f.trimmed ? f.sourceHeight : f.height);
    dstX_ = static_cast<float>(f.trimmed ? f.sourceX : 0);
    dstY_ = static_cast<float>(f.trimmed ? f.sourceY : 0);
    dstW_ = static_cast<float>(f.width);
    dstH_ = static_cast<float>(f.height);
    srcX_ = f.x * sheet_->ratioX;
    srcY_ = f.y * sheet_->ratioY;
    srcW_ = f.width * sheet_->ratioX;
    srcH_ = f.height * sheet_->ratioY;
    if (texture_)
        clipToPicture(srcX_, srcY_, srcW_, srcH_, dstX_, dstY_, dstW_, dstH_,
                      static_cast<float>(texture_->width()), static_cast<float>(texture_->height()));
}

namespace {

bool maskFitsImage(const MaskData& m, float width, float height) {
    // A mask is drawn for its piece: about as large as the piece's image. One of
    // another density (twice or half the size) or for another piece is not.
    const double box = static_cast<double>(width) * height;
    const double area = static_cast<double>(m.width) * m.height;
    if (box <= 0 || area <= 0) return false;
    if (m.coverage.size() < static_cast<size_t>(m.width) * m.height) return false;
    const double ratio = area / box;
    return ratio >= 0.25 - 1e-9 && ratio <= 1.1 && m.width <= 1.3 * width && m.height <= 1.3 * height;
}

// The art's w x h pixels from (x0, y0) with their alpha times the mask; (ax, ay)
// is the mask position (between pixel centres) under the first pixel's centre,
// and a step of one art pixel moves it by (kx, ky).
PixelBuffer bakeMask(const PixelBuffer& art, const MaskData& m, int x0, int y0, int w, int h, float ax, float ay,
                     float kx, float ky) {
    PixelBuffer out(w, h, 4);
    if (!out) return out;

    const bool whole = kx == 1 && ky == 1 && ax == std::floor(ax) && ay == std::floor(ay);
    std::vector<Taps> columns;
    if (!whole) {
        columns.resize(static_cast<size_t>(w));
        for (int px = 0; px < w; ++px) columns[static_cast<size_t>(px)] = tapsAt(ax + px * kx, m.width);
    }
    for (int py = 0; py < h; ++py) {
        const std::uint8_t* src = art.row(y0 + py) + static_cast<size_t>(x0) * 4;
        std::uint8_t* dst = out.row(py);
        std::memcpy(dst, src, static_cast<size_t>(w) * 4);
        if (whole) {
            // One mask pixel per art pixel: the mask row scales the alpha column.
            const long long my = static_cast<long long>(ay) + py;
            const long long mx = static_cast<long long>(ax);
            for (int px = 0; px < w; ++px) {
                const long long cx = mx + px;
                const std::uint32_t cover = my >= 0 && my < m.height && cx >= 0 && cx < m.width
                                                ? m.coverage[static_cast<size_t>(my * m.width + cx)]
                                                : 0;
                const std::uint32_t a = dst[px * 4 + 3] * cover;
                dst[px * 4 + 3] = static_cast<std::uint8_t>((a + 1 + (a >> 8)) >> 8);
            }
            continue;
        }
        const Taps row = tapsAt(ay + py * ky, m.height);
        if (row.w0 == 0 && row.w1 == 0) {
            for (int px = 0; px < w; ++px) dst[px * 4 + 3] = 0;
            continue;
        }
        const std::uint8_t* r0 = m.coverage.data() + static_cast<size_t>(row.i0) * m.width;
        const std::uint8_t* r1 = m.coverage.data() + static_cast<size_t>(row.i1) * m.width;
        for (int px = 0; px < w; ++px) {
            const Taps& c = columns[static_cast<size_t>(px)];
            std::uint32_t top = c.w0 * r0[c.i0] + c.w1 * r0[c.i1];
            std::uint32_t bottom = c.w0 * r1[c.i0] + c.w1 * r1[c.i1];
            std::uint32_t cover = (row.w0 * top + row.w1 * bottom + 32768) >> 16;  // 0..255
            std::uint32_t a = dst[px * 4 + 3] * cover;
            dst[px * 4 + 3] = static_cast<std::uint8_t>((a + 1 + (a >> 8)) >> 8);
        }
    }
    return out;
}

}  // namespace

void Image::maskChanged() {
    masked_.reset();
    if (mask_ && !maskFitsImage(*mask_, width_, height_)) {
        engine_->warn("mask " + (mask_->file.empty() ? std::string("(made in code)") : mask_->file) + " is " +
                      std::to_string(mask_->width) + " x " + std::to_string(mask_->height) +
                      ", which does not fit its image of " + std::to_string(static_cast<int>(width_)) + " x " +
                      std::to_string(static_cast<int>(height_)) + "; the image is shown unmasked");
        mask_.reset();
    }
}

bool Image::maskStale() const {
    if (!mask_ || !texture_ || texture_->isPlaceholder() || srcW_ <= 0 || srcH_ <= 0) return false;
    return !(masked_ && maskedWith_ == mask_.get() && maskedX_ == maskX && maskedY_ == maskY &&
             maskedFrame_ == frame_);
}

void Image::bakeMaskFor(const Affine& toDevice, double nowMs) {
    const TextureRef& t = maskedTexture();
    if (!t || t->isPlaceholder() || t->width() <= 0 || t->height() <= 0) return;
    // As draw() will sample it: the copy's pixels over the local box it covers.
    const int level = raster::reductionLevel(toDevice, maskedSrc_.w / t->width(), maskedSrc_.h / t->height());
    t->reduced(level);
    if (level > 0 && t->isSingleUse() && t->fullSizeIdle(nowMs)) t->releaseFullSize();
}

const TextureRef& Image::maskedTexture() {
    static const TextureRef none;
    if (!mask_ || !texture_ || texture_->isPlaceholder() || srcW_ <= 0 || srcH_ <= 0) return none;
    if (!maskStale()) return masked_;
    const PixelBuffer* art = texture_->pixels();
    if (!art) return none;

    const MaskData& m = *mask_;
    maskedWith_ = mask_.get();
    maskedX_ = maskX;
    maskedY_ = maskY;
    maskedFrame_ = frame_;
    masked_.reset();

    // Art pixel (x, y) lies at local units dst + (x - src) * k; the mask's top-left
    // pixel at the content centre plus the offset minus half the mask.
    const float kx = dstW_ / srcW_, ky = dstH_ / srcH_;
    const float originX = width_ / 2 + maskX - m.width / 2.0f;
    const float originY = height_ / 2 + maskY - m.height / 2.0f;

    // The part of the mask that covers anything, one mask pixel wider all round
    // for the sampling between pixels.
    int mx0 = m.width, my0 = m.height, mx1 = -1, my1 = -1;
    for (int y = 0; y < m.height; ++y) {
        const std::uint8_t* r = m.coverage.data() + static_cast<size_t>(y) * m.width;
        int first = 0;
        while (first < m.width && r[first] == 0) ++first;
        if (first == m.width) continue;
        int last = m.width - 1;
        while (r[last] == 0) --last;
        mx0 = std::min(mx0, first);
        mx1 = std::max(mx1, last);
        my0 = std::min(my0, y);
        my1 = y;
    }
    // Whole art pixels of the shown rectangle whose centres fall on that part.
    const float fx0 = std::max(srcX_, srcX_ + (originX + mx0 - 1 - dstX_) / kx);
    const float fx1 = std::min(srcX_ + srcW_, srcX_ + (originX + mx1 + 2 - dstX_) / kx);
    const float fy0 = std::max(srcY_, srcY_ + (originY + my0 - 1 - dstY_) / ky);
    const float fy1 = std::min(srcY_ + srcH_, srcY_ + (originY + my1 + 2 - dstY_) / ky);
    const int x0 = std::max(0, static_cast<int>(std::floor(fx0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(fy0)));
    const int x1 = std::min(art->width(), static_cast<int>(std::ceil(fx1)));
    const int y1 = std::min(art->height(), static_cast<int>(std::ceil(fy1)));
    const int w = x1 - x0, h = y1 - y0;
    if (mx1 < 0 || w <= 0 || h <= 0) {
        // The mask hides everything: an empty picture, drawn as nothing.
        masked_ = Texture::placeholder(texture_->path() + " (masked)");
        maskedSrc_ = {0, 0, 0, 0};
        return masked_;
    }
    // The mask pixel under an art pixel's centre, as a position between mask
    // pixel centres: a + b * x along a row.
    const float ax = dstX_ + (x0 + 0.5f - srcX_) * kx - originX - 0.5f;
    const float ay = dstY_ + (y0 + 0.5f - srcY_) * ky - originY - 0.5f;
    PixelBuffer out = bakeMask(*art, m, x0, y0, w, h, ax, ay, kx, ky);
    if (!out) return none;
    masked_ = std::make_shared<Texture>(std::move(out), texture_->path() + " (masked)");
    // Its full-size pixels can go while it is drawn only small: baked again if needed.
    masked_->setSingleUse(true);
    masked_->setReload([art = texture_, mask = mask_, x0, y0, w, h, ax, ay, kx, ky] {
        const PixelBuffer* source = art->pixels();
        return source ? bakeMask(*source, *mask, x0, y0, w, h, ax, ay, kx, ky) : PixelBuffer();
    });
    // What of the shown box the masked copy covers, in local units.
    maskedSrc_ = {dstX_ + (x0 - srcX_) * kx, dstY_ + (y0 - srcY_) * ky, w * kx, h * ky};
    return masked_;
}

void Image::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) {
    float a = parentAlpha * alpha;
    if (!isVisible || a <= 0) return;
    if (!texture_ || texture_->isPlaceholder() || srcW_ <= 0 || srcH_ <= 0) return;
    Affine m = parentTransform * localTransform();
    Color c{tint.r, tint.g, tint.b, tint.a * a};
    BlendMode blend = blendAdd_ ? BlendMode::Add : BlendMode::Normal;
    if (mask_) {
        const TextureRef& t = maskedTexture();
        if (!t || t->isPlaceholder()) return;
        rc.drawTexture(*t, 0, 0, static_cast<float>(t->width()), static_cast<float>(t->height()), maskedSrc_.x,
                       maskedSrc_.y, maskedSrc_.w, maskedSrc_.h, m, c, blend);
        return;
    }
    rc.drawTexture(*texture_, srcX_, srcY_, srcW_, srcH_, dstX_, dstY_, dstW_, dstH_, m, c, blend);
}

bool Image::hitTest(Point stagePoint) const { return Node::hitTest(stagePoint); }

int Image::sampleLevel(const Affine& toDevice) const {
    if (mask_ || srcW_ <= 0 || srcH_ <= 0) return 0;
    return raster::reductionLevel(toDevice, dstW_ / srcW_, dstH_ / srcH_);
}

// ---- Sprite ----

Sprite::Sprite(Engine& engine, ImageSheetRef sheet, SpriteSequence sequence)
    : Image(engine, std::move(sheet), sequence.frames.empty() ? 1 : sequence.frames.front()),
      seq_(std::move(sequence)) {
    if (seq_.frames.empty()) seq_.frames.push_back(1);
    engine_->renderer().addSprite(this);
}

Sprite::~Sprite() { engine_->renderer().removeSprite(this); }

void Sprite::play() {
    if (playing_) return;
    bool finished = seq_.loopCount > 0 && loopsDone_ >= seq_.loopCount;
    if (finished) {
        elapsed_ = 0;
        index_ = 0;
        loopsDone_ = 0;
        showFrame(seq_.frames[0]);
    }
    playing_ = true;
}

void Sprite::pause() { playing_ = false; }

void Sprite::advance(double ms) {
    if (!playing_) return;
    elapsed_ += ms;
    const auto n = static_cast<long long>(seq_.frames.size());
    // Each frame shows for an equal share of the sequence time (a tick when none is given).
    double per = seq_.timeMs > 0 ? static_cast<double>(seq_.timeMs) / n : engine_->frameMs();
    auto step = static_cast<long long>(std::floor(elapsed_ / per + 1e-9));
    int index;
    if (seq_.loopCount > 0 && step >= n * seq_.loopCount) {
        index = static_cast<int>(n - 1);
        loopsDone_ = seq_.loopCount;
        playing_ = false;
    } else {
        index = static_cast<int>(step % n);
        loopsDone_ = static_cast<int>(step / n);
    }
    if (index != index_) {
        index_ = index;
        showFrame(seq_.frames[static_cast<size_t>(index_)]);
    }
}

// ---- Rect ----

Rect::Rect(Engine& engine, float width, float height, Color f) : Node(engine), fill(f) {
    width_ = width;
    height_ = height;
}

void Rect::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) {
    float a = parentAlpha * alpha;
    if (!isVisible || a <= 0) return;
    Affine m = parentTransform * localTransform();
    rc.fillRect(0, 0, width_, height_, m, {fill.r * tint.r, fill.g * tint.g, fill.b * tint.b, fill.a * tint.a * a});
}

}  // namespace eng
