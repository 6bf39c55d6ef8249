#pragma once
// Loading of pictures, masks, image sheets and fonts from the asset folder.
//
// Density: a plain name ("back.jpg") is loaded as "back@4x.jpg" from 3 device pixels
// per content unit and as "back@2x.jpg" from 1.5, each falling back to the next lower
// density and then to the plain file; a name that carries "@2x" or "@4x" is loaded as
// given. A missing file gives a transparent placeholder and one warning, never a crash.
// Every request is recorded in Engine::assetLog(). Pictures are shared by resolved path
// for as long as something shows them.
//
// Fonts: "fonts/fonts.txt" in the asset folder maps family names to font files, one
// "family = file" a line ('#' starts a comment; a file is relative to that folder or
// absolute; "file#N" picks face N of a collection). "fallback = file" lines list, in
// order, the fonts tried for characters a family's own font lacks (CJK, Arabic). The
// family "system" is the default font. Families or files that are missing fall back to
// fonts of the system (DejaVu, Noto).
#include <eng/display.hpp>
#include <eng/sheet.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace eng {

class Engine;

// One font file at one pixel size.
struct FontFace {
    TTF_Font* font = nullptr;
    std::string file;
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

    // The primary font of a family at a pixel size, then the fallback fonts.
    const std::vector<FontFace>& fonts(const std::string& family, int pixelSize);

    // Reads a picture file as RGBA32 pixels; nullptr when it cannot be read.
    static SDL_Surface* readPicture(const std::string& path);

private:
    struct FontEntry {
        std::string file;
        int index = 0;
    };
    std::string fullPath(const std::string& file) const;
    void readFontRegistry();
    TTF_Font* openFont(const FontEntry& entry, int pixelSize);

    Engine& engine_;
    std::string dir_;
    std::map<std::string, std::weak_ptr<Texture>> textures_;
    std::map<std::string, std::weak_ptr<const MaskData>> masks_;
    std::map<std::string, FontEntry> families_;
    std::vector<FontEntry> fallbacks_;
    bool registryRead_ = false;
    bool ttfInit_ = false;
    std::map<std::string, TTF_Font*> openFonts_;           // by file, face and size
    std::map<std::string, std::vector<FontFace>> chains_;  // by family and size
    std::vector<std::string> warnedFamilies_;
};

}  // namespace eng
