#pragma once
// The art catalogue: how each image and each sprite sheet frame is drawn. Every
// drawing works in the image's own content units, so one drawing serves all three
// densities and also the composed puzzle pictures, which place the same art.
#include "gen/canvas.hpp"

#include <eng/sheet.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace gen {

struct ImageArt {
    std::string file;
    int width = 0, height = 0;
    Draw draw;  // in 0..width x 0..height
};

// Draws the named frame of a sprite sheet in the coordinates of its source box;
// the packer clips it to the frame's rectangle.
using FrameDraw = std::function<void(cairo_t*, std::string_view frameName)>;

struct SheetArt {
    std::string file;  // "skerrowsprites/bear.png"
    const eng::SpriteSheetDefinition* sheet = nullptr;
    FrameDraw draw;
};

// Each art module adds its entries.
void addAnimalArt(std::vector<SheetArt>& sheets);
void addShipArt(std::vector<ImageArt>& images, std::vector<SheetArt>& sheets);
void addSceneryArt(std::vector<ImageArt>& images);
void addInterfaceArt(std::vector<ImageArt>& images);

// The whole catalogue (built once).
const std::vector<ImageArt>& imageArt();
const std::vector<SheetArt>& sheetArt();
const ImageArt* findImageArt(std::string_view file);
const SheetArt* findSheetArt(std::string_view file);

// Draws the picture a sprite part shows at rest: the frame's art clipped to its
// rectangle, in source-box coordinates.
void drawFrame(cairo_t* cr, const SheetArt& art, int frameNumber);

}  // namespace gen
