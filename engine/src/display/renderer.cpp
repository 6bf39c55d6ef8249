// The device side of drawing: textures, the draw calls (affine textured quads through
// SDL_RenderGeometry, so nested rotations and scales compose), the window or the
// headless off-screen surface, and the letterbox.
#include <eng/engine.hpp>
#include <eng/render.hpp>

#include "frame.hpp"
#include "raster.hpp"
#include "sdl_handles.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace eng {

namespace {

Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Subtract:
            // Darkens by the source colour; renderers without custom modes draw it normally.
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDFACTOR_ZERO,
                                              SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        case BlendMode::Normal: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Four corners of a local box in device pixels, with colour and texture coordinates.
void quad(SDL_Vertex (&v)[4], float x, float y, float w, float h, const Affine& m, SDL_Color c,
          float u0, float v0, float u1, float v1) {
    const Point p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}), m.apply({x, y + h})};
    const float tu[4] = {u0, u1, u1, u0}, tv[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, c, {tu[i], tv[i]}};
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Whether the machine has a graphics device to render with. Without one an
// accelerated renderer is OpenGL drawn in software by Mesa, which takes tens of
// milliseconds to start and draws slower than the engine's own software frame.
bool hasGraphicsDevice() {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

SDL_Renderer* makeWindowRenderer(SDL_Window* window) {
    // A renderer named in SDL_RENDER_DRIVER is SDL's choice to make.
    const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* r = nullptr;
    if (!named && !hasGraphicsDevice()) {
        // SDL backs a window's surface with an OpenGL texture unless told not to;
        // here the window system's own shared-memory image is the faster.
        if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return r;
}

}  // namespace

void detail::SurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

void detail::WindowClose::operator()(SDL_Window* window) const {
    if (window) SDL_DestroyWindow(window);
}

// ---- RenderContext ----

RenderContext::RenderContext(std::shared_ptr<SDL_Renderer> renderer, Affine stageTransform, float pixelsPerUnit,
                             detail::SoftwareFrame* frame)
    : renderer_(std::move(renderer)), stage_(stageTransform), pixelsPerUnit_(pixelsPerUnit), frame_(frame) {}

SDL_Texture* RenderContext::upload(Texture& t, int level) {
    if (t.uploaded_.size() <= static_cast<size_t>(level)) t.uploaded_.resize(static_cast<size_t>(level) + 1);
    detail::UploadedTexture& slot = t.uploaded_[static_cast<size_t>(level)];
    if (slot.on(renderer_)) return slot.texture;
    slot.reset();
    const PixelBuffer* px = t.reduced(level);
    if (!px || !renderer_) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          px->width(), px->height());
    if (!made) return nullptr;
    SDL_UpdateTexture(made, nullptr, px->data(), static_cast<int>(px->pitch()));
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    slot = detail::UploadedTexture(made, renderer_);
    // On the renderer now: a picture from a file keeps no decoded copy.
    t.releasePixels();
    return made;
}

void RenderContext::drawTexture(Texture& texture, float sx, float sy, float sw, float sh, float x,
                                float y, float w, float h, const Affine& toDevice, Color modulate,
                                BlendMode blend) {
    if (texture.isPlaceholder() || sw <= 0 || sh <= 0 || modulate.a <= 0) return;
    texture.markDrawn(now);
    if (frame_) {
        // Made in place in the frame's list (an op is a few hundred bytes).
        std::vector<raster::Op>& ops = frame_->ops();
        ops.emplace_back();
        if (!raster::textureOp(ops.back(), texture, sx, sy, sw, sh, x, y, w, h, toDevice, modulate, blend,
                               frame_->width(), frame_->height(), now))
            ops.pop_back();
        return;
    }
    // Drawn much smaller than its pixels, a picture is sampled from a halved copy,
    // so that linear filtering (which reads four pixels) does not skip detail.
    const int level = raster::reductionLevel(toDevice, w / sw, h / sh);
    SDL_Texture* t = upload(texture, level);
    if (!t) return;
    if (SDL_SetTextureBlendMode(t, sdlBlend(blend)) != 0) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    SDL_Vertex v[4];
    quad(v, x, y, w, h, toDevice,
         {toByte(modulate.r), toByte(modulate.g), toByte(modulate.b), toByte(modulate.a)}, sx / tw,
         sy / th, (sx + sw) / tw, (sy + sh) / th);
    SDL_RenderGeometry(renderer_.get(), t, v, 4, kQuadIndices, 6);
}

void RenderContext::fillRect(float x, float y, float w, float h, const Affine& toDevice, Color color,
                             BlendMode blend) {
    if (color.a <= 0 || w <= 0 || h <= 0) return;
    if (frame_) {
        std::vector<raster::Op>& ops = frame_->ops();
        ops.emplace_back();
        if (!raster::fillOp(ops.back(), x, y, w, h, toDevice, color, blend, frame_->width(), frame_->height()))
            ops.pop_back();
        return;
    }
    if (SDL_SetRenderDrawBlendMode(renderer_.get(), sdlBlend(blend)) != 0)
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    SDL_Vertex v[4];
    quad(v, x, y, w, h, toDevice, {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)}, 0, 0, 0, 0);
    SDL_RenderGeometry(renderer_.get(), nullptr, v, 4, kQuadIndices, 6);
}

// ---- Renderer ----

Renderer::Renderer(const HostConfig& config)
    : stageWidth_(std::max(1.0f, config.stageWidth)), stageHeight_(std::max(1.0f, config.stageHeight)) {
    int w = std::max(1, config.windowWidth), h = std::max(1, config.windowHeight);
    if (config.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!config.headless && videoInit_) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (window_) {
            SDL_Renderer* r = makeWindowRenderer(window_.get());
            if (r) {
                renderer_.reset(r, SDL_DestroyRenderer);
                // SDL's own software renderer samples nearest pixels only: such a
                // window is painted like the headless frame and shown as one texture.
                SDL_RendererInfo info;
                softwareWindow_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            } else {
                window_.reset();
            }
        }
        if (!window_) std::fprintf(stderr, "display: no window (%s); drawing off-screen\n", SDL_GetError());
    }
    if (window_) {
        windowResized();
    } else {
        createHeadless(w, h);
    }
}

Renderer::~Renderer() {
    shown_.reset();
    renderer_.reset();
    soft_.reset();
    target_.reset();
    window_.reset();
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::createHeadless(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    renderer_.reset();  // its textures go with it; they upload again on next draw
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (target_) {
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(target_.get());
        if (r) renderer_.reset(r, SDL_DestroyRenderer);
    }
    if (!soft_) soft_ = std::make_unique<detail::SoftwareFrame>();
    soft_->invalidate();
    width_ = width;
    height_ = height;
    hasFrame_ = false;
    updateLetterbox();
}

void Renderer::updateLetterbox() {
    scale_ = std::min(width_ / stageWidth_, height_ / stageHeight_);
    if (scale_ <= 0) scale_ = 1;
    offsetX_ = (width_ - stageWidth_ * scale_) / 2;
    offsetY_ = (height_ - stageHeight_ * scale_) / 2;
}

Point Renderer::windowToStage(float px, float py) const {
    // Window events come in window points, which a high-density window draws with more pixels.
    px *= pointScale_;
    py *= pointScale_;
    return {(px - offsetX_) / scale_, (py - offsetY_) / scale_};
}

void Renderer::resize(int width, int height) {
    if (!window_) {
        if (width != width_ || height != height_) createHeadless(width, height);
        return;
    }
    // The window system's own resizes arrive here with the size it already has.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    if (w != width || h != height) SDL_SetWindowSize(window_.get(), std::max(1, width), std::max(1, height));
    windowResized();
}

void Renderer::windowResized() {
    if (!window_ || !renderer_) return;

    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(window_.get(), &w, &h);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    int points = 0, unused = 0;
    SDL_GetWindowSize(window_.get(), &points, &unused);
    pointScale_ = points > 0 ? static_cast<float>(width_) / points : 1.0f;
    updateLetterbox();
    if (softwareWindow_) {
        // The painted frame and the texture that shows it follow the output size.
        target_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!soft_) soft_ = std::make_unique<detail::SoftwareFrame>();
        soft_->invalidate();
        showPending_ = true;
        shown_ = std::make_unique<detail::UploadedTexture>(
            SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_),
            renderer_);
    }
}

void Renderer::renderFrame(Node& stage, const std::function<void(RenderContext&)>& overlay, bool present) {
    if (!renderer_) return;
    if (target_ && soft_) {
        // Recorded, then painted where it differs from the frame before.
        soft_->begin(width_, height_, clock_);
        RenderContext rc(renderer_, stageToDevice(), scale_, soft_.get());
        rc.now = clock_;
        stage.draw(rc, rc.stageTransform(), 1);
        if (overlay) overlay(rc);
        soft_->paint(target_.get());
        if (window_ && shown_ && shown_->texture) {
            // Only what was painted again goes to the texture; a frame in which
            // nothing changed is not shown again.
            const detail::FrameStats& painted = soft_->stats();
            if (painted.x1 > painted.x0 && painted.y1 > painted.y0) {
                const SDL_Rect box{painted.x0, painted.y0, painted.x1 - painted.x0, painted.y1 - painted.y0};
                const auto* from = static_cast<const Uint8*>(target_->pixels) +
                                   static_cast<size_t>(box.y) * target_->pitch + static_cast<size_t>(box.x) * 4;
                SDL_UpdateTexture(shown_->texture, &box, from, target_->pitch);
                showPending_ = true;
            }
            if (present && showPending_) {
                SDL_RenderCopy(renderer_.get(), shown_->texture, nullptr, nullptr);
                SDL_RenderPresent(renderer_.get());
                showPending_ = false;
            }
        }
        hasFrame_ = true;
        return;
    }
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    RenderContext rc(renderer_, stageToDevice(), scale_, nullptr);
    rc.now = clock_;
    stage.draw(rc, rc.stageTransform(), 1);
    if (overlay) overlay(rc);
    if (window_ && present) SDL_RenderPresent(renderer_.get());
    hasFrame_ = true;
}

namespace {

// An SDL stream that appends what is written to it to a string.
size_t appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}

bool encodePNG(SDL_Surface* surface, std::string& png) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return false;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &png;
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = appendToString;
    stream->close = [](SDL_RWops* s) {
        SDL_FreeRW(s);
        return 0;
    };
    return IMG_SavePNG_RW(surface, stream, 1) == 0;
}

}  // namespace

bool Renderer::encodeFrame(std::string& png) {
    png.clear();
    if (!renderer_) return false;
    if (target_) return encodePNG(target_.get(), png);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              encodePNG(s, png);
    SDL_FreeSurface(s);
    return ok;
}

SDL_Surface* Renderer::frameSurface() const { return target_.get(); }

long long Renderer::lastPaintedPixels() const { return soft_ ? soft_->stats().paintedPixels : 0; }

int Renderer::lastCachedDrawCalls() const { return soft_ ? soft_->stats().cachedOps : 0; }

int Renderer::lastKeptTurnedDrawCalls() const { return soft_ ? soft_->stats().keptTurnedOps : 0; }

void Renderer::repaintWhole() {
    if (soft_) soft_->invalidate();
}

std::vector<std::uint32_t> Renderer::lastFramePaintedWhole() {
    return soft_ ? soft_->lastPaintedWhole() : std::vector<std::uint32_t>{};
}

void Renderer::inParallel(int count, const std::function<void(int)>& fn) {
    if (soft_) {
        soft_->painters().run(count, fn);
        return;
    }
    for (int i = 0; i < count; ++i) fn(i);
}

void Renderer::addSprite(Sprite* sprite) { sprites_.push_back(sprite); }

void Renderer::removeSprite(Sprite* sprite) { std::erase(sprites_, sprite); }

void Renderer::advanceSprites(double ms) {
    // Advancing only changes frames; no sprite is made or destroyed meanwhile.
    for (size_t i = 0; i < sprites_.size(); ++i) sprites_[i]->advance(ms);
}

}  // namespace eng
