/*
 * Collects the art modules' entries into one catalogue on first use, looks images and sheets up by
 * exact file name, and draws single sheet frames. The first of any duplicate names wins; an
 * unknown name gives null.
 */
#include "gen/art.hpp"

namespace gen {
namespace {

struct Catalogue {
    std::vector<ImageArt> images;
    std::vector<SheetArt> sheets;
    Catalogue() {
        addAnimalArt(sheets);
        addShipArt(images, sheets);
        addSceneryArt(images);
        addInterfaceArt(images);
    }
};

// The lists never change once built, so pointers from the lookups stay valid.
const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

}  // namespace

const std::vector<ImageArt>& imageArt() { return catalogue().images; }
const std::vector<SheetArt>& sheetArt() { return catalogue().sheets; }

const ImageArt* findImageArt(std::string_view file) {
    for (const ImageArt& a : imageArt())
        if (a.file == file) return &a;
    return nullptr;
}

const SheetArt* findSheetArt(std::string_view file) {
    for (const SheetArt& a : sheetArt())
        if (a.file == file) return &a;
    return nullptr;
}

void drawFrame(cairo_t* cr, const SheetArt& art, int frameNumber) {
    const eng::SheetFrame& f = art.sheet->sheet.frame(frameNumber);
    // Stays empty when no index entry matches, and art.draw is still called.
    std::string name;
    for (const auto& [n, index] : art.sheet->frameIndex)
        if (index == frameNumber) name = n;
    cairo_save(cr);
    cairo_rectangle(cr, f.sourceX, f.sourceY, f.width, f.height);
    cairo_clip(cr);
    art.draw(cr, name);
    cairo_restore(cr);
}

}  // namespace gen
