#pragma once
// The display back-end: a resizable window with its SDL renderer, or, headless, an
// off-screen surface that frames are drawn straight into; the letterbox that fits
// the 480 x 320 stage into it, textures, and the drawing calls that display
// objects, particles and alerts use.
#include <eng/display.hpp>
#include <eng/types.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

struct HostConfig;

enum class BlendMode { Normal, Add, Subtract };

// Pixel memory, rows packed (pitch = width x channels), not cleared when made.
// Large buffers are mapped from the system and go back to it when freed.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // Empty when there is no memory for it. `extra` bytes of scratch may follow the rows.
    PixelBuffer(int width, int height, int channels, size_t extra = 0);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    ~PixelBuffer();

    explicit operator bool() const { return data_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    size_t pitch() const { return pitch_; }
    size_t bytes() const { return pitch_ * static_cast<size_t>(height_); }
    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::uint8_t* row(int y) { return data_ + pitch_ * static_cast<size_t>(y); }
    const std::uint8_t* row(int y) const { return data_ + pitch_ * static_cast<size_t>(y); }

private:
    void release();
    std::uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
    bool mapped_ = false;
    int width_ = 0, height_ = 0, channels_ = 0;
    size_t pitch_ = 0;
};

namespace detail {
struct PendingPicture;  // a decode running on a worker thread (display/workers.hpp)
struct UploadedTexture;
class SoftwareFrame;    // the headless frame's recorded draw calls (display/frame.hpp)
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
};
struct WindowClose {
    void operator()(SDL_Window* window) const;
};
}

// A picture: straight-alpha BGRA pixels (one SDL_PIXELFORMAT_ARGB8888 word a
// pixel) and, in a window, their copies on the renderer, made on first draw. A
// picture from a file may still be decoding on a worker: its size is known at
// once, its pixels are waited for when first needed.
class Texture {
public:
    Texture(PixelBuffer pixels, std::string path);
    Texture(int width, int height, std::string path, std::shared_ptr<detail::PendingPicture> pending,
            std::function<void(const std::string&)> warn);
    // A stand-in for a file that could not be loaded: transparent, never drawn.
    static std::shared_ptr<Texture> placeholder(std::string path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& path() const { return path_; }
    bool isPlaceholder() const { return placeholder_; }
    // Unique for the process's life (never reused as an address may be).
    std::uint64_t serial() const { return serial_; }
    // Whether the pixels are at hand without waiting.
    bool isReady() const;
    // A picture waiting to be decoded starts decoding on a worker (the frame about
    // to show it calls this for all it shows, so they decode side by side), as
    // many times halved as that drawing will sample it: the full size is decoded
    // only if it is ever drawn large.
    void prepare(int level = 0);
    // Asked for ahead of need: a picture waiting to be decoded is queued now,
    // behind what frames need, at full size or as many times halved as the
    // drawing it is meant for will sample it.
    void queueAhead(int level = 0);
    // Hands a decode to the workers: urgent (a frame shows it) or ahead of need.
    using Submit = std::function<void(const std::shared_ptr<detail::PendingPicture>&, bool urgent)>;
    void setSubmit(Submit submit) { submit_ = std::move(submit); }
    // The pixels, after the decode if one is pending; nullptr when it failed.
    const PixelBuffer* pixels();
    // The pixels halved `level` times (0: the pixels themselves, at most
    // kMaxReduction), made when first asked for, so strongly shrunk drawings sample
    // an averaged picture. The pointer stays good while the texture lives.
    static constexpr int kMaxReduction = 8;
    const PixelBuffer* reduced(int level);
    // Whether every pixel is opaque (worked out once).
    bool isOpaque();
    // A picture from a file can let its pixels go once its copies are on the
    // renderer: they are decoded again from the file if ever needed after.
    void setReload(std::function<PixelBuffer()> reload) { reload_ = std::move(reload); }
    bool canRelease() const { return static_cast<bool>(reload_); }
    void releasePixels();
    // Lets the full-size pixels go but keeps the halved copies (a picture drawn
    // only small); the full size is made again when next asked for.
    void releaseFullSize();
    // A picture drawn by one object only (a masked copy): its full size can go
    // as soon as that object's drawing takes a halved copy.
    void setSingleUse(bool single) { singleUse_ = single; }
    bool isSingleUse() const { return singleUse_; }
    // When it was last drawn, on the engine's clock (ms); negative: never.
    void markDrawn(double ms) { lastDrawn_ = ms; }
    double lastDrawn() const { return lastDrawn_; }
    // When it was last drawn from its full size; negative: never.
    void markDrawnFull(double ms) { lastDrawnFull_ = ms; }
    // Whether its full size has gone unused for a second (or was never drawn).
    bool fullSizeIdle(double nowMs) const { return lastDrawnFull_ < 0 || nowMs - lastDrawnFull_ >= 1000; }
    // Bytes of pixels held in memory (the pixels and their halved copies).
    size_t heldBytes() const;

private:
    friend class RenderContext;
    void resolve();
    PixelBuffer pixels_;
    std::vector<PixelBuffer> reduced_;  // levels 1, 2, ...; empty until made
    std::shared_ptr<detail::PendingPicture> pending_;
    std::function<void(const std::string&)> warn_;
    std::function<PixelBuffer()> reload_;
    Submit submit_;
    bool submitted_ = false;
    bool queued_ = false;
    int baseLevel_ = 0;  // pixels_ holds the picture halved this many times
    bool released_ = false;
    bool singleUse_ = false;
    double lastDrawn_ = -1;
    double lastDrawnFull_ = -1;
    int width_ = 0, height_ = 0;
    std::string path_;
    bool placeholder_ = false;
    bool failed_ = false;
    int opaque_ = -1;  // -1 not known yet
    std::uint64_t serial_ = 0;
    std::vector<detail::UploadedTexture> uploaded_;  // window: one per level drawn
};

// What a draw call gets: the renderer of the frame being drawn. Transforms passed
// to it map a node's local units to device pixels (the stage's own transform is
// stageTransform()).
class RenderContext {
public:
    // With a software frame (headless), draw calls are recorded for it to paint;
    // otherwise they go through the SDL renderer.
    RenderContext(std::shared_ptr<SDL_Renderer> renderer, Affine stageTransform, float pixelsPerUnit,
                  detail::SoftwareFrame* frame = nullptr);

    const Affine& stageTransform() const { return stage_; }
    // The engine's clock as this frame is drawn (ms).
    double now = 0;
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    SDL_Renderer* sdl() const { return renderer_.get(); }

    // Draws the rectangle (sx, sy, sw, sh) of the texture's pixels onto the box
    // (x, y, w, h) of local units; modulate multiplies the colours, its alpha the opacity.
    void drawTexture(Texture& texture, float sx, float sy, float sw, float sh, float x, float y,
                     float w, float h, const Affine& toDevice, Color modulate,
                     BlendMode blend = BlendMode::Normal);
    void fillRect(float x, float y, float w, float h, const Affine& toDevice, Color color,
                  BlendMode blend = BlendMode::Normal);

private:
    SDL_Texture* upload(Texture& texture, int level);
    std::shared_ptr<SDL_Renderer> renderer_;
    Affine stage_;
    float pixelsPerUnit_;
    detail::SoftwareFrame* frame_;
};

class Sprite;

// Owns the device: the window or the off-screen surface, the SDL renderer, the
// letterbox, and the list of live sprites the engine advances every tick.
class Renderer {
public:
    explicit Renderer(const HostConfig& config);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool isHeadless() const { return !window_; }
    bool ok() const { return renderer_ != nullptr; }
    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* sdl() const { return renderer_.get(); }

    // Output size in device pixels.
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Device pixels per content unit, and its reciprocal, the content scale.
    float pixelsPerUnit() const { return scale_; }
    float stageWidth() const { return stageWidth_; }
    float stageHeight() const { return stageHeight_; }
    float contentScale() const { return 1.0f / scale_; }
    // Stage content units to device pixels: uniform scale, stage centred.
    Affine stageToDevice() const { return {scale_, 0, 0, scale_, offsetX_, offsetY_}; }
    // Window coordinates (as input events give them) to stage content units.
    Point windowToStage(float px, float py) const;

    // Headless: a new off-screen surface of that size. Window: the window takes
    // that size. Either way the letterbox follows.
    void resize(int width, int height);
    // Window host: re-reads the output size after the user resized the window.
    void windowResized();
    // Window host: the window system lost what the window showed; the next frame is
    // shown again even where nothing in it changed.
    void windowExposed() { showPending_ = true; }

    // The engine's clock for the frames drawn from now on (ms).
    void setClock(double ms) { clock_ = ms; }
    // Clears, draws the stage and then the overlay (alerts), and shows the frame
    // in the window unless present is false.
    void renderFrame(Node& stage, const std::function<void(RenderContext&)>& overlay, bool present = true);
    // The frame last drawn, as the bytes of a PNG file.
    bool encodeFrame(std::string& png);
    bool hasFrame() const { return hasFrame_; }
    // The surface holding the last frame painted in software (ARGB8888): headless,
    // or a window on SDL's software renderer; nullptr otherwise.
    SDL_Surface* frameSurface() const;
    // Headless: pixels the last frame painted again (it paints only where its
    // draw calls differ from the frame before), how many of its draw calls came
    // from the kept bottom layers, and how many turned ones it laid over from
    // samples kept since they were last drawn just so.
    long long lastPaintedPixels() const;
    int lastCachedDrawCalls() const;
    int lastKeptTurnedDrawCalls() const;
    // Headless: the next frame is painted whole.
    void repaintWhole();
    // Headless: the last frame painted whole again from its draw calls alone (no
    // kept layers, opaque covers or kept samples), as ARGB8888 rows of the frame's
    // width; what the frame painted where it changed must equal it. Asked right
    // after the frame, before the tree changes; empty when nothing was painted
    // in software.
    std::vector<std::uint32_t> lastFramePaintedWhole();
    // Runs fn(0) to fn(count - 1), on the painting threads where the frame is
    // painted in software (and the calling thread), else one after the other.
    void inParallel(int count, const std::function<void(int)>& fn);

    // Sprites register themselves; the engine advances the playing ones each tick.
    void addSprite(Sprite* sprite);
    void removeSprite(Sprite* sprite);
    void advanceSprites(double ms);
    const std::vector<Sprite*>& sprites() const { return sprites_; }

private:
    void createHeadless(int width, int height);
    void updateLetterbox();
    std::unique_ptr<SDL_Window, detail::WindowClose> window_;
    std::unique_ptr<SDL_Surface, detail::SurfaceFree> target_;  // headless only
    std::unique_ptr<detail::SoftwareFrame> soft_;                // headless, or a software window
    bool softwareWindow_ = false;                                // a window on SDL's software renderer
    double clock_ = 0;
    std::unique_ptr<detail::UploadedTexture> shown_;             // that window: the frame as a texture
    std::shared_ptr<SDL_Renderer> renderer_;
    int width_ = 0, height_ = 0;
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
    float stageWidth_ = 1, stageHeight_ = 1;  // content units, from the host configuration
    float pointScale_ = 1;  // window: output pixels per window point
    bool hasFrame_ = false;
    // A software window's frame not shown since it was painted (or lost by the
    // window system): shown at the next present even if nothing changed.
    bool showPending_ = true;
    bool videoInit_ = false;
    std::vector<Sprite*> sprites_;
};

}  // namespace eng
