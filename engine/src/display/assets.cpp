// Pictures, masks, image sheets and fonts from the asset folder, with density
// variants, placeholders for missing files and the font registry.
#include <eng/assets.hpp>
#include <eng/engine.hpp>
#include <eng/render.hpp>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Fonts of the system used where the registry names none or its files are missing.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSystemBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kSystemFallbacks[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// "name.ext" -> ("name", ".ext"); the extension is looked for after the last '/'.
std::pair<std::string, std::string> splitExtension(const std::string& file) {
    size_t slash = file.find_last_of('/');
    size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {file, ""};
    return {file.substr(0, dot), file.substr(dot)};
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Assets::Assets(Engine& engine, std::string assetDir) : engine_(engine), dir_(std::move(assetDir)) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    ttfInit_ = TTF_Init() == 0;
}

Assets::~Assets() {
    chains_.clear();
    for (auto& [key, font] : openFonts_)
        if (font) TTF_CloseFont(font);
    openFonts_.clear();
    if (ttfInit_) TTF_Quit();
}

std::string Assets::densitySuffixFor(float pixelsPerUnit) {
    // A hair of tolerance: content scales are often quoted rounded (0.6667 for 2/3).
    constexpr float kSlack = 1e-3f;
    if (pixelsPerUnit >= 3 - kSlack) return "@4x";
    if (pixelsPerUnit >= 1.5f - kSlack) return "@2x";
    return "";
}

std::string Assets::densitySuffix() const { return densitySuffixFor(engine_.renderer().pixelsPerUnit()); }

std::string Assets::fullPath(const std::string& file) const {
    if (file.empty()) return {};
    if (file.front() == '/' || dir_.empty()) return file;
    return dir_ + "/" + file;
}

std::string Assets::resolve(const std::string& file) const {
    if (file.empty()) return {};
    auto [stem, ext] = splitExtension(file);
    std::vector<std::string> candidates;
    if (!endsWith(stem, "@2x") && !endsWith(stem, "@4x")) {
        std::string suffix = densitySuffix();
        if (suffix == "@4x") candidates.push_back(stem + "@4x" + ext);
        if (suffix == "@4x" || suffix == "@2x") candidates.push_back(stem + "@2x" + ext);
    }
    candidates.push_back(file);
    for (const std::string& c : candidates) {
        std::string path = fullPath(c);
        if (isFile(path)) return path;
    }
    return {};
}

SDL_Surface* Assets::readPicture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

TextureRef Assets::texture(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) {
        auto it = textures_.find(path);
        if (it != textures_.end()) {
            if (TextureRef t = it->second.lock()) {
                engine_.noteAsset({file, path, t->width(), t->height()});
                return t;
            }
        }
        if (SDL_Surface* pixels = readPicture(path)) {
            auto t = std::make_shared<Texture>(pixels, path);
            textures_[path] = t;
            engine_.noteAsset({file, path, t->width(), t->height()});
            return t;
        }
        engine_.warn("cannot read image " + path + ": " + IMG_GetError());
    } else {
        engine_.warn("missing image " + file);
    }
    engine_.noteAsset({file, "", 0, 0});
    SDL_Surface* empty = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (empty) SDL_FillRect(empty, nullptr, 0);
    return std::make_shared<Texture>(empty, file, true);
}

ImageSheetRef Assets::imageSheet(const std::string& file, const SheetDefinition& definition) {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->texture = texture(file);
    sheet->definition = definition;
    if (!sheet->texture->isPlaceholder() && definition.sheetContentWidth > 0 && definition.sheetContentHeight > 0) {
        sheet->ratioX = static_cast<float>(sheet->texture->width()) / definition.sheetContentWidth;
        sheet->ratioY = static_cast<float>(sheet->texture->height()) / definition.sheetContentHeight;
    }
    return sheet;
}

MaskRef Assets::mask(const std::string& file) {
    // Masks are loaded as named: the caller picks the density of its mask files.
    std::string path = fullPath(file);
    if (isFile(path)) {
        auto it = masks_.find(path);
        if (it != masks_.end()) {
            if (MaskRef m = it->second.lock()) {
                engine_.noteAsset({file, path, m->width, m->height});
                return m;
            }
        }
        if (SDL_Surface* s = readPicture(path)) {
            auto m = std::make_shared<MaskData>();
            m->width = s->w;
            m->height = s->h;
            m->coverage.resize(static_cast<size_t>(s->w) * s->h);
            for (int y = 0; y < s->h; ++y) {
                const auto* p = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
                for (int x = 0; x < s->w; ++x, p += 4) {
                    // Luminance, and a transparent pixel covers nothing.
                    unsigned lum = (299u * p[0] + 587u * p[1] + 114u * p[2] + 500u) / 1000u;
                    m->coverage[static_cast<size_t>(y) * s->w + x] = static_cast<std::uint8_t>((lum * p[3] + 127u) / 255u);
                }
            }
            SDL_FreeSurface(s);
            masks_[path] = m;
            engine_.noteAsset({file, path, m->width, m->height});
            return m;
        }
        engine_.warn("cannot read mask " + path + ": " + IMG_GetError());
    } else {
        engine_.warn("missing mask " + file);
    }
    engine_.noteAsset({file, "", 0, 0});
    return nullptr;
}

// ---- fonts ----

void Assets::readFontRegistry() {
    registryRead_ = true;
    std::string folder = fullPath("fonts");
    std::ifstream in(folder + "/fonts.txt");
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string family = trim(line.substr(0, eq));
        std::string file = trim(line.substr(eq + 1));
        if (family.empty() || file.empty()) continue;
        FontEntry e;
        // "file#N": face N of a font collection.
        if (size_t h = file.rfind('#'); h != std::string::npos && h + 1 < file.size() &&
                                        std::all_of(file.begin() + h + 1, file.end(), ::isdigit)) {
            e.index = std::stoi(file.substr(h + 1));
            file = trim(file.substr(0, h));
        }
        e.file = file.front() == '/' ? file : folder + "/" + file;
        if (!isFile(e.file)) {
            engine_.warn("font file missing: " + e.file + " (for " + family + ")");
            continue;
        }
        if (family == "fallback") {
            fallbacks_.push_back(e);
        } else {
            families_[family] = e;
        }
    }
    // System fonts stand in for whatever the registry does not provide.
    auto standIn = [&](const char* family, const char* file) {
        if (!families_.count(family) && isFile(file)) families_[family] = {file, 0};
    };
    standIn("system", kSystemFont);
    standIn("PrintBold", kSystemBoldFont);
    standIn("CoolveticaRg-Regular", kSystemFont);
    for (const char* f : kSystemFallbacks) {
        bool listed = std::any_of(fallbacks_.begin(), fallbacks_.end(), [&](const FontEntry& e) { return e.file == f; });
        if (!listed && isFile(f)) fallbacks_.push_back({f, 0});
    }
}

TTF_Font* Assets::openFont(const FontEntry& entry, int pixelSize) {
    std::string key = entry.file + "#" + std::to_string(entry.index) + "@" + std::to_string(pixelSize);
    auto it = openFonts_.find(key);
    if (it != openFonts_.end()) return it->second;
    TTF_Font* f = ttfInit_ ? TTF_OpenFontIndex(entry.file.c_str(), pixelSize, entry.index) : nullptr;
    if (!f) engine_.warn("cannot open font " + entry.file + ": " + TTF_GetError());
    openFonts_[key] = f;
    return f;
}

const std::vector<FontFace>& Assets::fonts(const std::string& family, int pixelSize) {
    if (!registryRead_) readFontRegistry();
    pixelSize = std::clamp(pixelSize, 1, 2000);
    std::string key = family + "@" + std::to_string(pixelSize);
    auto it = chains_.find(key);
    if (it != chains_.end()) return it->second;

    std::vector<FontFace> chain;
    auto fam = families_.find(family);
    if (fam == families_.end()) {
        if (std::find(warnedFamilies_.begin(), warnedFamilies_.end(), family) == warnedFamilies_.end()) {
            warnedFamilies_.push_back(family);
            engine_.warn("unknown font " + family + "; using the system font");
        }
        fam = families_.find("system");
    }
    if (fam != families_.end())
        if (TTF_Font* f = openFont(fam->second, pixelSize)) chain.push_back({f, fam->second.file});
    for (const FontEntry& e : fallbacks_) {
        if (!chain.empty() && e.file == chain.front().file) continue;
        if (TTF_Font* f = openFont(e, pixelSize)) chain.push_back({f, e.file});
    }
    return chains_[key] = std::move(chain);
}

}  // namespace eng
