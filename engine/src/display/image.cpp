// Images (whole pictures or frames of an image sheet), masks baked into their own
// textures, animated sprites and plain rectangles.
#include <eng/engine.hpp>
#include <eng/render.hpp>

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

void Image::maskChanged() { masked_.reset(); }

const TextureRef& Image::maskedTexture() {
    static const TextureRef none;
    if (!mask_ || !texture_ || texture_->isPlaceholder() || srcW_ <= 0 || srcH_ <= 0) return none;
    if (masked_ && maskedWith_ == mask_.get() && maskedX_ == maskX && maskedY_ == maskY &&
        maskedFrame_ == frame_)
        return masked_;

    const MaskData& m = *mask_;
    SDL_Surface* art = texture_->pixels();
    // Whole art pixels around the shown rectangle; drawing picks the exact part.
    int x0 = static_cast<int>(std::floor(srcX_)), y0 = static_cast<int>(std::floor(srcY_));
    int x1 = static_cast<int>(std::ceil(srcX_ + srcW_)), y1 = static_cast<int>(std::ceil(srcY_ + srcH_));
    x1 = std::min(x1, art->w);
    y1 = std::min(y1, art->h);
    int w = x1 - x0, h = y1 - y0;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return none;

    // Art pixel (x, y) lies at local units dst + (x - src) * k; the mask's top-left
    // pixel at the content centre plus the offset minus half the mask.
    float kx = dstW_ / srcW_, ky = dstH_ / srcH_;
    float originX = width_ / 2 + maskX - m.width / 2.0f;
    float originY = height_ / 2 + maskY - m.height / 2.0f;
    // Sampling between mask pixel centres; the taps of each column are the same on every row.
    std::vector<Taps> columns(static_cast<size_t>(w));
    for (int px = 0; px < w; ++px)
        columns[static_cast<size_t>(px)] = tapsAt(dstX_ + (x0 + px + 0.5f - srcX_) * kx - originX - 0.5f, m.width);
    for (int py = 0; py < h; ++py) {
        const auto* src = static_cast<const std::uint8_t*>(art->pixels) +
                          static_cast<size_t>(y0 + py) * art->pitch + static_cast<size_t>(x0) * 4;
        auto* dst = static_cast<std::uint8_t*>(out->pixels) + static_cast<size_t>(py) * out->pitch;
        std::memcpy(dst, src, static_cast<size_t>(w) * 4);
        Taps row = tapsAt(dstY_ + (y0 + py + 0.5f - srcY_) * ky - originY - 0.5f, m.height);
        if (m.width == 0 || (row.w0 == 0 && row.w1 == 0)) {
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
    masked_ = std::make_shared<Texture>(out, texture_->path() + " (masked)");
    maskedWith_ = mask_.get();
    maskedX_ = maskX;
    maskedY_ = maskY;
    maskedFrame_ = frame_;
    maskedOriginX_ = static_cast<float>(x0);
    maskedOriginY_ = static_cast<float>(y0);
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
        if (!t) return;
        rc.drawTexture(*t, srcX_ - maskedOriginX_, srcY_ - maskedOriginY_, srcW_, srcH_, dstX_, dstY_,
                       dstW_, dstH_, m, c, blend);
        return;
    }
    rc.drawTexture(*texture_, srcX_, srcY_, srcW_, srcH_, dstX_, dstY_, dstW_, dstH_, m, c, blend);
}

bool Image::hitTest(Point stagePoint) const { return Node::hitTest(stagePoint); }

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
