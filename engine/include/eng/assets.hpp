#pragma once
// Loading of pictures, masks, image sheets and fonts from the asset folder.
//
// Density: a plain name ("back.jpg") is loaded as "back@4x.jpg" from 3 device pixels
// per content unit and as "back@2x.jpg" from 1.5, each falling back to the next lower
// density and then to the plain file; a name that carries "@2x" or "@4x" is loaded as
// given while it exists. When the density asked for is missing, the nearest lower one
// is used (and then the higher ones), with one warning: a higher one is decoded
// smaller to the size asked for, a lower one is shown larger (a mask is scaled up, as
// masks lie one pixel to a unit). A missing, damaged or oversized file (more than
// 8192 pixels a side or 32 million pixels) gives a transparent placeholder and one
// warning, never a crash. Pictures are shared by resolved path for as long as
// something shows them.
//
// Decoding: pictures decode on worker threads, each file on its own, straight into
// the buffer the engine keeps. texture() reads only the file's header and returns
// at once with the picture's size; the first frame that shows the picture starts
// its decode, beside those of every other picture it shows, and waits for them (a
// picture never shown, hidden or off the screen, is never decoded). A decode no
// worker has started yet is done by the thread that waits for it. Masks decode
// straight to one coverage byte a pixel. prefetch() starts the decoding of files a
// scene will need later, behind anything needed now.
//
// Fonts: "fonts/fonts.txt" in the asset folder maps family names to font files, one
// "family = file" a line ('#' starts a comment; a file is relative to that folder or
// absolute; "file#N" picks face N of a collection). "fallback = file" lines list, in
// order, the fonts tried for characters a family's own font lacks (CJK, Arabic). The
// family "system" is the default font. A line that cannot be read is skipped with a
// warning naming the file and line. Families or files that are missing fall back to
// fonts of the system (DejaVu, Noto).
#include <eng/display.hpp>
#include <eng/render.hpp>
#include <eng/sheet.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Engine;

namespace detail {
struct FontClose {
    void operator()(TTF_Font* font) const;
};
class DecodeWorkers;
}  // namespace detail

// One font file at one pixel size. A fallback is opened at its size only once a
// text needs one of its letters (Assets::open); until then `probe`, the same file
// opened once at a size of its own, tells which letters it has.
struct FontFace {
    TTF_Font* font = nullptr;   // nullptr: a fallback not opened at this size yet
    TTF_Font* probe = nullptr;  // never nullptr in a chain
    std::string file;
    int index = 0;
    int pixelSize = 0;
};

// Files whose decoding has started ahead of need; they stay decoded (or
// decoding) while the handle lives, and a later request for one of them waits for
// nothing once it is ready.
class ImagePrefetch {
public:
    ImagePrefetch() = default;
    // Whether every file has decoded (or failed to).
    bool ready() const;
    size_t size() const { return pictures_.size() + masks_.size(); }
    // The pictures, in the order asked for (files that do not exist are left out).
    const std::vector<TextureRef>& pictures() const { return pictures_; }
    // Decodes here, the last first, the files no worker has started yet (the
    // workers take them from the first), then waits for those they are decoding.
    void finish();
    void clear();

private:
    friend class Assets;
    std::vector<TextureRef> pictures_;
    std::vector<std::shared_ptr<detail::PendingPicture>> masks_;
};

class Assets {
public:
    Assets(Engine& engine, std::string assetDir);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // "", "@2x" or "@4x" for a number of device pixels per content unit.
    static std::string densitySuffixFor(float pixelsPerUnit);
    std::string densitySuffix() const;
    // The path a file name opens by the density rule; "" when no candidate exists.
    std::string resolve(const std::string& file) const;

    TextureRef texture(const std::string& file);
    ImageSheetRef imageSheet(const std::string& file, const SheetDefinition& definition);
    MaskRef mask(const std::string& file);  // nullptr when missing
    ImagePrefetch prefetch(const std::vector<std::string>& pictures, const std::vector<std::string>& masks = {});
    // toDevice: the node's parent's transform to device pixels.
    ImagePrefetch prefetch(const Node& node, const Affine& toDevice);
    // Returns once the decode workers are idle: every decode queued so far that
    // someone still wants has finished, and those nobody wants were dropped.
    void waitForDecodes();

    // The primary font of a family at a pixel size (opened), then the fallback
    // fonts (opened by open() when a text uses them).
    std::vector<FontFace>& fonts(const std::string& family, int pixelSize);
    // The face at its chain's pixel size, opened now if it was not; nullptr when
    // it cannot be.
    TTF_Font* open(FontFace& face);

    // The engine's decoders, for tests and benchmarks: a picture file as BGRA
    // pixels (`halvings` times halved), a mask file as coverage; empty with
    // *error set when the file cannot be decoded.
    static PixelBuffer decodePicture(const std::string& path, std::string* error = nullptr, int halvings = 0);
    static PixelBuffer decodeCoverage(const std::string& path, std::string* error = nullptr);

    // Gives the memory freed since (a scene's art) back to the system.
    void trimMemory();
    // Lets the pixels of pictures from files go that have not been drawn for two
    // seconds (hidden for good at the end of a puzzle, say); they are decoded again
    // if shown again.
    void releaseUnused(double nowMs);

    // How a file name is opened: the path, and how many times the file's density
    // is above (halvings) or below (doublings) the one asked for.
    struct Resolved {
        std::string path;
        int halvings = 0, doublings = 0;
    };
    Resolved resolveFile(const std::string& file, bool isMask) const;

private:
    struct FontEntry {
        std::string file;
        int index = 0;
    };
    std::string fullPath(const std::string& file) const;
    // Reads the file and its header; the decode is queued now (urgent or later)
    // or, with `deferred`, when the picture is first to be drawn.
    enum class When { Urgent, Later, Deferred };
    std::shared_ptr<detail::PendingPicture> startDecode(const std::string& path, int halvings, bool mask, When when,
                                                        int* width, int* height, std::string* error);
    std::shared_ptr<Texture> pendingTexture(int w, int h, const Resolved& r, std::shared_ptr<detail::PendingPicture> job);
    TextureRef loadTexture(const std::string& file);
    void setReload(Texture& t, const Resolved& r);
    void warnSubstitute(const std::string& file, const Resolved& r);
    void readFontRegistry();
    TTF_Font* openFont(const FontEntry& entry, int pixelSize);

    Engine& engine_;
    std::string dir_;
    std::shared_ptr<detail::DecodeWorkers> workers_;
    std::map<std::string, std::weak_ptr<Texture>> textures_;        // by path and halvings
    std::map<std::string, std::weak_ptr<const MaskData>> masks_;    // by path and scale
    std::map<std::string, std::weak_ptr<detail::PendingPicture>> pendingMasks_;
    std::map<std::string, FontEntry> families_;
    std::vector<FontEntry> fallbacks_;
    bool registryRead_ = false;
    bool ttfInit_ = false;
    std::map<std::string, std::unique_ptr<TTF_Font, detail::FontClose>> openFonts_;  // by file, face and size
    std::map<std::string, std::vector<FontFace>> chains_;                            // by family and size
    std::vector<std::string> warnedFamilies_;
};

}  // namespace eng
