// Pictures, masks, image sheets and fonts from the asset folder, with density
// variants, placeholders for missing files and the font registry.
#include <eng/assets.hpp>
#include <eng/engine.hpp>
#include <eng/render.hpp>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "../services.hpp"
#include "decode.hpp"
#include "workers.hpp"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Fonts of the system used where the registry names none or its files are missing.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSystemBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// readFontRegistry() appends these in this order after the registry's own fallbacks, passing over
// those that are not installed or already listed.
constexpr const char* kSystemFallbacks[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// A string of nothing but blanks comes back empty, which the registry reader relies on to spot
// blank lines, families and files. Stripping "\r" lets a list with Windows line ends read the
// same.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The error_code overload makes a path that cannot be examined count as "no file" instead of
// throwing.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// "name.ext" -> ("name", ".ext"); the extension is looked for after the last '/'.
std::pair<std::string, std::string> splitExtension(const std::string& file) {
    size_t slash = file.find_last_of('/');
    size_t dot = file.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/bear" has no extension, while
    // "v1.2/bear.png" splits at ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {file, ""};
    return {file.substr(0, dot), file.substr(dot)};
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test has to come first, since the unsigned subtraction would wrap for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void detail::FontClose::operator()(TTF_Font* font) const {
    if (font) TTF_CloseFont(font);
}

// Only polls, so it can be asked every frame; an empty prefetch is ready at once.
bool ImagePrefetch::ready() const {
    for (const TextureRef& t : pictures_)
        if (!t->isReady()) return false;
    for (const auto& m : masks_)
        if (!m->done()) return false;
    return true;
}

void ImagePrefetch::finish() {
    // The calling thread takes a share of the work, beginning with the entries added last. A mask
    // already being decoded elsewhere is not run again here, so the last loop waits for those.
    for (auto it = masks_.rbegin(); it != masks_.rend(); ++it) (*it)->runIfQueued();
    for (auto it = pictures_.rbegin(); it != pictures_.rend(); ++it) (*it)->pixels();
    for (const auto& m : masks_) m->wait();
}

// The asset tables hold only weak references, so this may drop the last owner of a picture or mask
// job. Clearing before mask() has asked for a file can mean that it is decoded afresh.
void ImagePrefetch::clear() {
    pictures_.clear();
    masks_.clear();
}

Assets::Assets(Engine& engine, std::string assetDir)
    : engine_(engine), dir_(std::move(assetDir)), workers_(std::make_shared<detail::DecodeWorkers>()) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // When this fails, openFont() returns null for every font and the destructor leaves out
    // TTF_Quit().
    ttfInit_ = TTF_Init() == 0;
    // Large heap blocks (files read, fonts) go back to the system when freed,
    // instead of the allocator raising its threshold and keeping them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
}

// Hands freed heap memory back to the system, with 0 bytes of slack kept at the top of the heap.
void Assets::trimMemory() { malloc_trim(0); }

// One pass does two jobs: it drops table entries whose texture is gone, and lets go of the pixels
// of textures not drawn for two seconds. Those decode again from their file through the function
// given in setReload().
void Assets::releaseUnused(double nowMs) {
    constexpr double kUnusedMs = 2000;
    for (auto it = textures_.begin(); it != textures_.end();) {
        TextureRef t = it->second.lock();
        if (!t) {
            // erase() gives the next entry, so this branch must skip the ++it below.
            it = textures_.erase(it);
            continue;
        }
        // A negative lastDrawn() means not drawn yet; such a picture keeps its pixels, or a
        // prefetch would be thrown away before its first use. At nowMs 5000, one last drawn at
        // 2900 is released and one drawn at 3000 stays.
        if (t->lastDrawn() >= 0 && t->lastDrawn() < nowMs - kUnusedMs) t->releasePixels();
        ++it;
    }
}

// The order matters: chains_ holds plain pointers to fonts that openFonts_ owns, and SDL_ttf needs
// its fonts closed before TTF_Quit(). Textures may outlive this object; they hold the workers
// weakly, so their later submits do nothing.
Assets::~Assets() {
    chains_.clear();
    openFonts_.clear();
    if (ttfInit_) TTF_Quit();
    workers_.reset();
}

std::string Assets::densitySuffixFor(float pixelsPerUnit) {
    // A hair of tolerance: content scales are often quoted rounded (0.6667 for 2/3).
    constexpr float kSlack = 1e-3f;
    // The limits lie halfway between densities: 3 between 2 and 4, 1.5 between 1 and 2. With the
    // slack, a scale of 0.6667 gives 1 / 0.6667 = 1.49993, which still passes 1.499 and picks
    // "@2x".
    if (pixelsPerUnit >= 3 - kSlack) return "@4x";
    if (pixelsPerUnit >= 1.5f - kSlack) return "@2x";
    return "";
}

std::string Assets::densitySuffix() const { return densitySuffixFor(engine_.renderer().pixelsPerUnit()); }

// Absolute names pass unchanged, and so does any name when no asset folder is set, which makes it
// relative to the working directory.
std::string Assets::fullPath(const std::string& file) const {
    if (file.empty()) return {};
    if (file.front() == '/' || dir_.empty()) return file;
    return dir_ + "/" + file;
}

Assets::Resolved Assets::resolveFile(const std::string& file, bool isMask) const {
    if (file.empty()) return {};
    auto [stem, ext] = splitExtension(file);
    // The density asked for: by the name, else by the screen (a mask by its name only).
    int asked = 1;
    std::string base = stem;
    if (endsWith(stem, "@2x") || endsWith(stem, "@4x")) {
        // The digit stands just before the final "x", hence size() - 2; the whole suffix is three
        // characters.
        asked = stem[stem.size() - 2] == '4' ? 4 : 2;
        base = stem.substr(0, stem.size() - 3);
    } else if (!isMask) {
        const std::string suffix = densitySuffix();
        asked = suffix == "@4x" ? 4 : suffix == "@2x" ? 2 : 1;
    }
    auto name = [&](int d) { return base + (d == 4 ? "@4x" : d == 2 ? "@2x" : "") + ext; };
    // The density asked for, the lower ones from the nearest down, then the higher ones.
    std::vector<int> order{asked};
    // For 4 this adds 2 and 1, for 2 it adds 1, and for 1 nothing; the next loop then adds 2 and 4
    // for 1, and 4 for 2.
    for (int d = asked / 2; d >= 1; d /= 2) order.push_back(d);
    for (int d = asked * 2; d <= 4; d *= 2) order.push_back(d);
    for (int d : order) {
        std::string path = fullPath(name(d));
        if (!isFile(path)) continue;
        Resolved r;
        r.path = std::move(path);
        // At most one of these two loops runs, so halvings and doublings are never both above
        // zero. File density 4 for an asked 1 gives two halvings.
        for (int k = d; k > asked; k /= 2) ++r.halvings;
        for (int k = d; k < asked; k *= 2) ++r.doublings;
        return r;
    }
    return {};
}

std::string Assets::resolve(const std::string& file) const { return resolveFile(file, false).path; }

void Assets::warnSubstitute(const std::string& file, const Resolved& r) {
    // A plain name at a density the art does not come in is the normal case.
    auto [stem, ext] = splitExtension(file);
    const bool named = endsWith(stem, "@2x") || endsWith(stem, "@4x");
    // A plain name is still reported when it was served by denser art, since that file has to be
    // decoded smaller.
    if (!named && r.halvings == 0) return;
    if (r.halvings == 0 && r.doublings == 0) return;
    // One of the two counts is zero, so the sum is the count that applies: two halvings read as
    // "decoded 4 times smaller".
    const int k = 1 << (r.halvings + r.doublings);
    engine_.warn("missing image " + file + "; using " + r.path + (r.halvings ? " decoded " : " shown ") +
                 std::to_string(k) + " times " + (r.halvings ? "smaller" : "larger"));
}

// Reads the file and its header right away, so the caller knows the size and any such failure at
// once; only the decoding of the pixels is put off. Returns null with *error filled in on failure,
// so error must point to a string here.
std::shared_ptr<detail::PendingPicture> Assets::startDecode(const std::string& path, int halvings, bool mask,
                                                            When when, int* width, int* height, std::string* error) {
    std::string bytes;
    if (!decode::readFile(path, bytes)) {
        *error = "cannot read the file";
        return nullptr;
    }
    decode::Header header;
    if (!decode::readHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header, error))
        return nullptr;
    // The size given out now has to agree with what the decoder produces later. At one halving, a
    // width of 5 becomes (5 + 1) / 2 = 3 for a JPEG and 5 >> 1 = 2 otherwise; max() keeps a
    // one-pixel side from becoming 0.
    const int denom = 1 << halvings;
    // JPEG scales by rounding up, averaging by rounding down.
    *width = header.jpeg ? (header.width + denom - 1) / denom : std::max(1, header.width >> halvings);
    *height = header.jpeg ? (header.height + denom - 1) / denom : std::max(1, header.height >> halvings);
    auto job = std::make_shared<detail::PendingPicture>(std::move(bytes),
                                                        mask ? decode::Target::Coverage : decode::Target::Colour,
                                                        halvings);
    // A deferred job is in no queue: it waits until the texture submits it, the caller waits on
    // it, or a prefetch hands it over.
    if (when != When::Deferred) workers_->submit(job, when == When::Urgent);
    return job;
}

std::shared_ptr<Texture> Assets::pendingTexture(int w, int h, const Resolved& r,
                                                std::shared_ptr<detail::PendingPicture> job) {
    // The callback holds the engine itself and not this object, so it still works after Assets is
    // gone; the engine has to outlive the textures that may warn.
    Engine* engine = &engine_;
    auto t = std::make_shared<Texture>(w, h, r.path, std::move(job),
                                       [engine](const std::string& line) { engine->warn(line); });
    // Held weakly, so a texture kept past the end of Assets does not keep the decode workers
    // alive.
    std::weak_ptr<detail::DecodeWorkers> workers = workers_;
    t->setSubmit([workers](const std::shared_ptr<detail::PendingPicture>& pending, bool urgent) {
        if (auto w = workers.lock()) w->submit(pending, urgent);
    });
    setReload(*t, r);
    return t;
}

// Shares a texture that is still in use, else makes one whose size is known but whose pixels are
// decoded later. Missing and unreadable files both end in a placeholder, which is not stored in
// textures_, so the next request looks at the disk again.
TextureRef Assets::loadTexture(const std::string& file) {
    const Resolved r = resolveFile(file, false);
    if (!r.path.empty()) {
        const std::string key = r.path + "#" + std::to_string(r.halvings);
        auto it = textures_.find(key);
        if (it != textures_.end()) {
            // An entry whose texture has gone fails to lock; the code then falls through and
            // overwrites it.
            if (TextureRef t = it->second.lock()) {
                engine_.noteAsset({file, r.path, t->width(), t->height()});
                return t;
            }
        }
        int w = 0, h = 0;
        std::string error;
        if (auto job = startDecode(r.path, r.halvings, false, When::Deferred, &w, &h, &error)) {
            warnSubstitute(file, r);
            auto t = pendingTexture(w, h, r, std::move(job));
            textures_[key] = t;
            engine_.noteAsset({file, r.path, w, h});
            return t;
        }
        engine_.warn("cannot read image " + r.path + ": " + error);
    } else {
        engine_.warn("missing image " + file);
    }
    engine_.noteAsset({file, "", 0, 0});
    return Texture::placeholder(file);
}

TextureRef Assets::texture(const std::string& file) { return loadTexture(file); }

void Assets::setReload(Texture& t, const Resolved& r) {
    // The file is the picture's copy: decoded again if its pixels were let go
    // (uploaded to a window's renderer, or drawn only small for a while).
    const std::string path = r.path;
    const int halvings = r.halvings;
    // Path and halvings are captured by value, as the texture may outlive both r and this object.
    // The same halvings must be used, or the new pixels would not fit the texture's size.
    t.setReload([path, halvings] { return decode::decodeFile(path, decode::Target::Colour, halvings, nullptr); });
}

ImageSheetRef Assets::imageSheet(const std::string& file, const SheetDefinition& definition) {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->texture = texture(file);
    sheet->definition = definition;
    // The ratios are texture pixels per unit of the sheet's content size: a 512 wide texture for a
    // content width of 256 gives 2. For a placeholder or a definition without a content size they
    // keep their defaults, which also avoids dividing by zero.
    if (!sheet->texture->isPlaceholder() && definition.sheetContentWidth > 0 && definition.sheetContentHeight > 0) {
        sheet->ratioX = static_cast<float>(sheet->texture->width()) / definition.sheetContentWidth;
        sheet->ratioY = static_cast<float>(sheet->texture->height()) / definition.sheetContentHeight;
    }
    return sheet;
}

namespace {

// A mask of a lower density than asked, grown to the size asked for.
void growCoverage(MaskData& m, int doublings) {
    const int k = 1 << doublings;
    // Worked out in 64 bits so that the limit below is checked on the true product; a mask that
    // would pass the limit stays at its own size.
    const long long w = static_cast<long long>(m.width) * k, h = static_cast<long long>(m.height) * k;
    if (doublings <= 0 || w * h > decode::kMaxPixels) return;
    std::vector<std::uint8_t> grown(static_cast<size_t>(w * h));
    for (long long y = 0; y < h; ++y) {
        const std::uint8_t* from = m.coverage.data() + static_cast<size_t>(y / k) * m.width;
        std::uint8_t* to = grown.data() + static_cast<size_t>(y * w);
        // Each pixel is repeated k times across and down: with k = 2, columns 4 and 5 both read
        // source column 2. Coverage is one byte per pixel with no padding between rows.
        for (long long x = 0; x < w; ++x) to[x] = from[x / k];
    }
    m.coverage = std::move(grown);
    m.width = static_cast<int>(w);
    m.height = static_cast<int>(h);
}

}  // namespace

// Unlike loadTexture(), this does not return until the mask is decoded, and gives null on failure.
// It looks for a live mask first, then for a job begun by prefetch(), and only then starts its
// own.
MaskRef Assets::mask(const std::string& file) {
    // Masks are loaded as named: the caller picks the density of its mask files.
    const Resolved r = resolveFile(file, true);
    if (!r.path.empty()) {
        // Growth is written into the mask's data, so the doublings belong in the key as well.
        // prefetch() builds the same key, and the two must stay alike for its jobs to be found.
        const std::string key = r.path + "#" + std::to_string(r.halvings) + "/" + std::to_string(r.doublings);
        auto it = masks_.find(key);
        if (it != masks_.end()) {
            if (MaskRef m = it->second.lock()) {
                engine_.noteAsset({file, r.path, m->width, m->height});
                return m;
            }
        }
        std::shared_ptr<detail::PendingPicture> job;
        if (auto p = pendingMasks_.find(key); p != pendingMasks_.end()) {
            job = p->second.lock();
            // The entry goes whether or not its job is still alive: from here on the result is
            // found through masks_, and an expired job is replaced by a new one below.
            pendingMasks_.erase(p);
        }
        std::string error;
        if (!job) {
            int w = 0, h = 0;
            job = startDecode(r.path, r.halvings, true, When::Deferred, &w, &h, &error);
        }
        if (job) {
            // A job started just above was given to no worker, so this step has to bring about its
            // decode as well as wait for one under way.
            job->wait();
            if (job->pixels) {
                warnSubstitute(file, r);
                auto m = std::make_shared<MaskData>();
                const PixelBuffer& px = job->pixels;
                m->width = px.width();
                m->height = px.height();
                // The bytes are copied out of the job, which leaves the mask independent of it;
                // growCoverage() can then replace them.
                m->coverage.assign(px.data(), px.data() + px.bytes());
                m->file = file;
                growCoverage(*m, r.doublings);
                masks_[key] = m;
                engine_.noteAsset({file, r.path, m->width, m->height});
                return m;
            }
            error = job->error;
        }
        engine_.warn("cannot read mask " + r.path + ": " + error);
    } else {
        engine_.warn("missing mask " + file);
    }
    engine_.noteAsset({file, "", 0, 0});
    return nullptr;
}

// Begins decoding ahead of use. The result should be kept until the files are asked for, because
// the tables refer to textures and mask jobs only weakly. A file that cannot be read is left out
// without a warning; the real request reports it.
ImagePrefetch Assets::prefetch(const std::vector<std::string>& pictures, const std::vector<std::string>& masks) {
    ImagePrefetch out;
    for (const std::string& file : pictures) {
        const Resolved r = resolveFile(file, false);
        if (r.path.empty()) continue;  // the request itself will say it is missing
        const std::string key = r.path + "#" + std::to_string(r.halvings);
        auto it = textures_.find(key);
        if (it != textures_.end())
            if (TextureRef t = it->second.lock()) {
                t->queueAhead();  // made already but not drawn yet: its decode starts now
                out.pictures_.push_back(std::move(t));
                continue;
            }
        int w = 0, h = 0;
        std::string error;
        if (auto job = startDecode(r.path, r.halvings, false, When::Deferred, &w, &h, &error)) {
            warnSubstitute(file, r);
            // Queued behind what is needed now; drawn before its turn, it is asked
            // for again as urgent, and whichever comes first decodes it.
            auto t = pendingTexture(w, h, r, std::move(job));
            // Comes after pendingTexture(), which installs the submit function that lets the
            // texture queue its own job.
            t->queueAhead();
            textures_[key] = t;
            out.pictures_.push_back(std::move(t));
        }
    }
    std::vector<std::shared_ptr<detail::PendingPicture>> fresh;
    for (const std::string& file : masks) {
        const Resolved r = resolveFile(file, true);
        if (r.path.empty()) continue;
        const std::string key = r.path + "#" + std::to_string(r.halvings) + "/" + std::to_string(r.doublings);
        // A mask still in use is already decoded, so there is nothing to wait for and it adds
        // nothing to the result.
        if (auto it = masks_.find(key); it != masks_.end() && !it->second.expired()) continue;
        if (auto it = pendingMasks_.find(key); it != pendingMasks_.end())
            if (auto job = it->second.lock()) {
                // An earlier prefetch already covers this mask: its job is shared, not submitted a
                // second time.
                out.masks_.push_back(std::move(job));
                continue;
            }
        int w = 0, h = 0;
        std::string error;
        if (auto job = startDecode(r.path, r.halvings, true, When::Deferred, &w, &h, &error)) {
            pendingMasks_[key] = job;
            fresh.push_back(job);
            out.masks_.push_back(std::move(job));
        }
    }
    workers_->submit(fresh, false);  // all at once: the workers wake together
    return out;
}

namespace {

// Each picture as small as the image would draw it where it stands now (hidden
// ones too); one shared by several images at the largest of their sizes.
void queuePictures(const Node& node, const Affine& parent, std::vector<std::pair<TextureRef, int>>& out) {
    // Transforms build up from the root down, so m takes the node's own coordinates to device
    // pixels.
    const Affine m = parent * node.localTransform();
    if (node.isGroup()) {
        const auto& g = static_cast<const Group&>(node);
        for (size_t i = 0; i < g.numChildren(); ++i) queuePictures(*g.child(i), m, out);
        return;
    }
    const auto* image = dynamic_cast<const Image*>(&node);
    // Nodes without a picture and pictures already decoded need no work; they do not appear in the
    // result.
    if (!image || !image->texture() || image->texture()->isReady()) return;
    const int level = image->sampleLevel(m);
    for (auto& [texture, least] : out)
        if (texture == image->texture()) {
            // A higher level means a smaller picture, so the lowest one wins: an image wanting
            // level 2 and another wanting level 1 share a decode at level 1.
            least = std::min(least, level);
            return;
        }
    out.emplace_back(image->texture(), level);
}

}  // namespace

// toDevice must be the transform of the node's parent, since queuePictures() applies the node's
// own on top. Only pictures are collected, no masks.
ImagePrefetch Assets::prefetch(const Node& node, const Affine& toDevice) {
    std::vector<std::pair<TextureRef, int>> pictures;
    queuePictures(node, toDevice, pictures);
    ImagePrefetch out;
    for (auto& [texture, level] : pictures) {
        texture->queueAhead(level);
        out.pictures_.push_back(std::move(texture));
    }
    return out;
}

// Covers the jobs handed to the workers; a deferred decode that nobody has submitted is not among
// them.
void Assets::waitForDecodes() { workers_->waitIdle(); }

// Decodes on the calling thread, past the texture table and the workers, and takes the path as
// given without looking for density variants.
PixelBuffer Assets::decodePicture(const std::string& path, std::string* error, int halvings) {
    return decode::decodeFile(path, decode::Target::Colour, halvings, error);
}

PixelBuffer Assets::decodeCoverage(const std::string& path, std::string* error) {
    return decode::decodeFile(path, decode::Target::Coverage, 0, error);
}

// ---- fonts ----

namespace {

// The font list's text, or why it cannot be used. Opened without waiting (a pipe
// or a device in its place would block the game at its first text) and read only
// when it is a plain file.
std::string readFontList(const std::string& path, std::string& text) {
    // No size limit is asked for. The result is the problem in words, made to follow the list's
    // name in a warning, and is empty when the text can be used.
    const detail::ReadTrouble t = detail::readWhole(path, text, false, std::numeric_limits<size_t>::max());
    switch (t.kind) {
    case detail::ReadTrouble::None:
        break;
    case detail::ReadTrouble::Missing:
        return "is missing";
    case detail::ReadTrouble::Folder:
        return "is a folder";
    case detail::ReadTrouble::NotAFile:
        return "is not a plain file";
    case detail::ReadTrouble::Unreadable:
    case detail::ReadTrouble::TooLarge:
        return "cannot be read (" + t.error + ")";
    }
    // A zero byte betrays a binary file, or text in UTF-16, where plain Latin letters carry one
    // each.
    return text.find('\0') != std::string::npos ? "is not a text file" : "";
}

}  // namespace

void Assets::readFontRegistry() {
    // Set before anything can fail, so the list is read and its troubles are reported only once.
    registryRead_ = true;
    std::string folder = fullPath("fonts");
    const std::string registry = folder + "/fonts.txt";
    std::string text;
    std::string problem = readFontList(registry, text);
    // With the text emptied the loop below does nothing, and the system fonts at the end still get
    // their turn.
    if (!problem.empty()) text.clear();
    std::istringstream in(text);
    std::string line;
    bool anyEntry = false;
    for (int number = 1; std::getline(in, line); ++number) {
        auto bad = [&](const std::string& why) {
            engine_.warn(registry + " line " + std::to_string(number) + ": " + why + "; line skipped");
        };
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        // Counted before the line is checked, so a list whose entries are all faulty gets its own
        // line warnings but not "names no font" too.
        anyEntry = true;
        // The first "=" divides the line, so a file name may contain one but a family name may
        // not.
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            bad("expected \"family = file\"");
            continue;
        }
        std::string family = trim(line.substr(0, eq));
        std::string file = trim(line.substr(eq + 1));
        if (family.empty() || file.empty()) {
            bad("expected \"family = file\"");
            continue;
        }
        FontEntry e;
        // "file#N": face N of a font collection.
        if (size_t h = file.rfind('#'); h != std::string::npos && h + 1 < file.size() &&
                                        std::all_of(file.begin() + h + 1, file.end(), ::isdigit)) {
            const char* first = file.data() + h + 1;
            const char* last = file.data() + file.size();
            int face = 0;
            auto [end, ec] = std::from_chars(first, last, face);
            // from_chars reports a number too large for int instead of wrapping it, so
            // "#99999999999" is refused just as "#256" is.
            if (ec != std::errc() || end != last || face > 255) {
                bad("face number " + excerpt(std::string_view(first, static_cast<size_t>(last - first))) +
                    " is out of range");
                continue;
            }
            e.index = face;
            file = trim(file.substr(0, h));
            if (file.empty()) {
                bad("no font file before the face number");
                continue;
            }
        }
        e.file = file.front() == '/' ? file : folder + "/" + file;
        if (!isFile(e.file)) {
            engine_.warn("font file missing: " + (file.front() == '/' ? "" : folder + "/") + excerpt(file) +
                         " (for " + excerpt(family) + ")");
            continue;
        }
        // "fallback" lines add up in the order of the list; for any other family a later line
        // replaces an earlier one.
        if (family == "fallback") {
            fallbacks_.push_back(e);
        } else {
            families_[family] = e;
        }
    }
    if (problem.empty() && !anyEntry) problem = "names no font";
    if (!problem.empty()) engine_.warn("the font list " + registry + " " + problem + "; system fonts stand in");
    // System fonts stand in for whatever the registry does not provide.
    auto standIn = [&](const char* family, const char* file) {
        // Entries from the registry win, and a system font that is not installed leaves the family
        // unknown.
        if (!families_.count(family) && isFile(file)) families_[family] = {file, 0};
    };
    standIn("system", kSystemFont);
    standIn("PrintBold", kSystemBoldFont);
    standIn("CoolveticaRg-Regular", kSystemFont);
    for (const char* f : kSystemFallbacks) {
        // Compared by file alone, so a collection listed with some other face is not added again
        // with face 0.
        bool listed = std::any_of(fallbacks_.begin(), fallbacks_.end(), [&](const FontEntry& e) { return e.file == f; });
        if (!listed && isFile(f)) fallbacks_.push_back({f, 0});
    }
}

TTF_Font* Assets::openFont(const FontEntry& entry, int pixelSize) {
    std::string key = entry.file + "#" + std::to_string(entry.index) + "@" + std::to_string(pixelSize);
    auto it = openFonts_.find(key);
    if (it != openFonts_.end()) return it->second.get();
    TTF_Font* f = ttfInit_ ? TTF_OpenFontIndex(entry.file.c_str(), pixelSize, entry.index) : nullptr;
    if (!f) engine_.warn("cannot open font " + entry.file + ": " + TTF_GetError());
    // A failure is stored as null too, so it is warned about once and not tried again. openFonts_
    // owns the font: callers use the pointer but must not close it.
    openFonts_[key].reset(f);
    return f;
}

// Builds the list of faces for a family at one size, the family's own first and then the
// fallbacks, and keeps it. The caller gets the stored list itself, so a face opened later through
// open() stays open for the next text.
std::vector<FontFace>& Assets::fonts(const std::string& family, int pixelSize) {
    if (!registryRead_) readFontRegistry();
    // Clamped before the key is made, so sizes 0 and 1 share a single chain.
    pixelSize = std::clamp(pixelSize, 1, 2000);
    std::string key = family + "@" + std::to_string(pixelSize);
    auto it = chains_.find(key);
    if (it != chains_.end()) return it->second;

    std::vector<FontFace> chain;
    auto fam = families_.find(family);
    if (fam == families_.end()) {
        // Remembered by family and not by size, so an unknown font used at ten sizes warns once.
        if (std::find(warnedFamilies_.begin(), warnedFamilies_.end(), family) == warnedFamilies_.end()) {
            warnedFamilies_.push_back(family);
            engine_.warn("unknown font " + family + "; using the system font");
        }
        // There may be no "system" entry either; the chain then starts with the first fallback
        // that opens.
        fam = families_.find("system");
    }
    if (fam != families_.end())
        if (TTF_Font* f = openFont(fam->second, pixelSize))
            chain.push_back({f, f, fam->second.file, fam->second.index, pixelSize});
    // Which letters a file has does not depend on the size: each fallback is
    // opened once at one size to tell, and at a text's size only when it is used
    // (most texts need none, and each face at each size holds memory).
    constexpr int kProbeSize = 16;
    for (const FontEntry& e : fallbacks_) {
        // The main font's file is not repeated as a fallback, even under another face number.
        if (!chain.empty() && e.file == chain.front().file) continue;
        // The null font marks a face known only by its probe; a fallback that cannot be opened is
        // left out.
        if (TTF_Font* probe = openFont(e, kProbeSize)) chain.push_back({nullptr, probe, e.file, e.index, pixelSize});
    }
    // The first face sets the line's metrics: it is always open.
    if (!chain.empty() && !open(chain.front())) chain.clear();
    // An empty chain is stored as well, so callers must be ready for a list without faces.
    return chains_[key] = std::move(chain);
}

// Opens a fallback at the text's size on first use. It can still return null, and openFont()
// remembers that failure, so asking again costs only a lookup.
TTF_Font* Assets::open(FontFace& face) {
    if (!face.font) face.font = openFont({face.file, face.index}, face.pixelSize);
    return face.font;
}

}  // namespace eng
