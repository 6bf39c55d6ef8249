#pragma once
// Every file the game loads from its asset folder: name, content size, the
// densities it comes in and who loads it. The generator makes exactly these
// files; the tests check the folder against this list.
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

enum class AssetKind {
    Picture,  // JPEG image
    Image,    // PNG image with alpha
    Sheet,    // PNG sprite sheet art packed to a sheet definition
    Mask,     // greyscale PNG piece mask
    Sound,    // WAV
    Music,    // MP3
    Font,     // font file or its licence, copied from the system
    Data,     // text written by the generator (fonts.txt)
};

struct Asset {
    std::string file;          // plain name relative to the asset folder
    int width = 0, height = 0; // content size: pixels of the plain file (0 for non-images)
    std::vector<int> densities;  // 1, 2, 4: the plain file, "@2x", "@4x"
    AssetKind kind = AssetKind::Image;
    // Who loads it: "start", "title", "credits2", "puzzle" (every puzzle scene),
    // "puzzleN", "puzzle:<kind>" (the puzzle scenes that show that decoration
    // kind), "title-earlier" (title versions no scene change reaches), "none".
    std::vector<std::string> users;
};

// The seventeen language codes the game shows its texts in.
const std::vector<std::string>& languageCodes();

// The whole list, in a fixed order.
const std::vector<Asset>& manifest();
// The entry of a plain file name, or null.
const Asset* findAsset(std::string_view file);

// "name.png" at density 2 -> "name@2x.png"; density 1 gives the name itself.
std::string densityFileName(std::string_view file, int density);

}  // namespace assetgen
