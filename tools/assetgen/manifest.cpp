/*
 * Builds the asset list in code on first use and then answers every lookup from that one copy.
 * build() appends entries through the Builder helpers, with sizes written as literals except for
 * the piece masks, whose sizes are computed from the jigsaw geometry in piececut. manifest() keeps
 * the result for the rest of the run, so findAsset() can hand out pointers into it. Entries carry
 * plain names only; densityFileName() turns such a name into that of a denser variant.
 */
#include "assetgen/manifest.hpp"

#include "assetgen/piececut.hpp"

#include <string>

namespace assetgen {
namespace {

using Users = std::vector<std::string>;
// Copied into each image entry when the list is built, and the list is never rebuilt. The first
// manifest() call must therefore come after this file's globals are initialised, or the entries
// would keep an empty density list.
const std::vector<int> kAllDensities = {1, 2, 4};

struct Builder {
    std::vector<Asset> list;
    // The size is that of the density 1 file, so callers never multiply it: 41 x 14 with densities
    // 1, 2, 4 stands for one entry, not three.
    void image(std::string file, int w, int h, Users users, AssetKind kind = AssetKind::Image) {
        list.push_back({std::move(file), w, h, kAllDensities, kind, std::move(users)});
    }
    void picture(std::string file, int w, int h, Users users) {
        image(std::move(file), w, h, std::move(users), AssetKind::Picture);
    }
    // For files without pixels: the size stays 0 x 0 and density 1 is the only one, so just the
    // plain name exists.
    void single(std::string file, AssetKind kind, Users users) {
        list.push_back({std::move(file), 0, 0, {1}, kind, std::move(users)});
    }
};

std::vector<Asset> build() {
    Builder b;
    // The helpers take users by value, so each call copies this list and their std::move empties
    // the copy, leaving this one intact for the next call.
    const Users puzzle = {"puzzle"};
    // Splash.
    b.picture("splashscreen.jpg", 693, 360, {"start"});
    b.image("splasheyes.png", 41, 14, {"start"});
    b.image("splasheyesclosed.png", 41, 14, {"start"});
    b.image("splashmouth.png", 43, 20, {"start"});

    // Title and parents' section.
    b.picture("titlepage.jpg", 693, 360, {"title", "credits2", "title-earlier"});
    b.image("skerrowsprites/titletext.png", 439, 92, {"title", "title-earlier"});
    b.image("parentscircle.png", 155, 77, {"title"});
    b.image("parents-button-en.png", 112, 28, {"title"});
    for (int k = 1; k <= 12; ++k) b.picture("puz" + std::to_string(k) + ".jpg", 182, 138, {"title", "title-earlier"});
    b.image("skerrowsprites/wave3.png", 600, 140, {"title", "credits2", "title-earlier"});
    b.image("skerrowsprites/wave3b.png", 600, 90, {"title", "credits2", "title-earlier"});
    b.image("plain-banner.png", 270, 75, {"title", "title-earlier"});
    b.picture("ad1pic.jpg", 170, 144, {"title", "title-earlier"});
    b.picture("ad3pic.jpg", 170, 144, {"title-earlier"});
    // A language code goes into the file name unchanged, as in "ad1-zh-Hans.png", so a new code in
    // languageCodes() adds one ad1 and one ad3 entry here.
    for (const std::string& lang : languageCodes()) b.image("ad1-" + lang + ".png", 365, 163, {"title", "title-earlier"});
    for (const std::string& lang : languageCodes()) b.image("ad3-" + lang + ".png", 365, 163, {"title-earlier"});
    b.image("cancelbutton.png", 37, 37, {"title", "title-earlier"});
    b.image("settingsbutton.png", 57, 58, {"title", "title-earlier"});
    b.image("arrowwhite.png", 63, 64, {"title", "title-earlier"});
    b.picture("puz2set.jpg", 162, 132, {"title", "title-earlier"});
    b.picture("blankpuz.jpg", 162, 132, {"title", "title-earlier"});
    b.image("ratebutton.png", 355, 58, {"credits2"});
    b.image("backbutton.png", 63, 63, {"credits2", "puzzle"});
    b.image("morebanners.png", 345, 81, {"credits2"});
    for (const char* ad : {"ad1pic2.png", "ad3pic2.png", "ad5pic2.png", "ad6pic2.png", "ad7pic2.png", "ad8pic2.png"})
        b.image(ad, 105, 88, {"credits2"});

    // Puzzle scenes: board, frame, buttons, particles, pictures, masks, outlines.
    for (int n = 1; n <= 12; ++n) b.picture("puzzle" + std::to_string(n) + ".jpg", 385, 320, {"puzzle" + std::to_string(n)});
    b.picture("back.jpg", 387, 322, puzzle);
    b.image("puzzleback2.png", 693, 360, puzzle);
    b.image("randomize.png", 36, 33, puzzle);
    b.image("skerrowbutton.png", 63, 64, puzzle);
    b.image("star.png", 32, 32, puzzle);
    b.image("colored_stars.png", 128, 128, puzzle);
    b.image("confetti.png", 32, 32, puzzle);
    // Adds one outline and as many masks as there are pieces for each count: 5 outlines and 9 + 12
    // + 16 + 20 + 24 = 81 masks.
    for (int count : pieceCounts()) {
        b.image(std::to_string(count) + "outline.png", 388, 320, {"puzzle", "title", "title-earlier"});
        // Pieces are numbered from 1, both in the file names and in maskBox(), which subtracts 1
        // to index its tables.
        for (int i = 1; i <= count; ++i) {
            // The first call for a count cuts the whole picture and caches it; later pieces reuse
            // that cut. The size covers the piece's farthest reach from the mask centre plus 4
            // units, doubled and rounded up to a multiple of 4: a half width of 51 gives 110, then
            // 112. Changing the cut or the mask offsets can therefore change these entries. A
            // count without a sheet throws, which aborts the build.
            const MaskBox box = maskBox(count, i);
            b.image(std::to_string(count) + "p" + std::to_string(i) + ".png", box.width, box.height, puzzle,
                    AssetKind::Mask);
        }
    }
    // Particle presets that no scene loads.
    b.image("flame2.png", 128, 128, {"none"});
    b.image("smoke.png", 128, 128, {"none"});
    b.image("snow.png", 64, 64, {"none"});

    // Decoration art of the live scenes.
    b.image("skerrowsprites/skerrowship.png", 385, 154, {"puzzle:skerrowship"});
    b.image("skerrowsprites/skerrowsails.png", 385, 231, {"puzzle:skerrowship"});
    b.image("skerrowsprites/heroship.png", 385, 147, {"puzzle:heroship", "title", "credits2", "title-earlier"});
    b.image("skerrowsprites/herosails.png", 385, 234, {"puzzle:heroship", "title", "credits2", "title-earlier"});
    b.image("skerrowsprites/flags.png", 128, 128,
            {"puzzle:skerrowship", "puzzle:heroship", "title", "credits2", "title-earlier"}, AssetKind::Sheet);
    b.image("skerrowsprites/bear.png", 256, 512, {"puzzle:bear"}, AssetKind::Sheet);
    b.image("skerrowsprites/giraffe.png", 128, 256, {"puzzle:giraffe"}, AssetKind::Sheet);
    b.image("skerrowsprites/lion.png", 256, 512, {"puzzle:lion"}, AssetKind::Sheet);
    b.image("skerrowsprites/parrot.png", 256, 512, {"puzzle:parrot"}, AssetKind::Sheet);
    b.image("skerrowsprites/shark.png", 128, 256, {"puzzle:shark"}, AssetKind::Sheet);
    b.image("skerrowsprites/tiger.png", 256, 256, {"puzzle:tiger"}, AssetKind::Sheet);
    b.image("skerrowsprites/treasure.png", 208, 171, {"puzzle:treasure"});
    b.image("skerrowsprites/beach.png", 385, 125, {"puzzle:beach"});
    b.image("skerrowsprites/palmtree.png", 385, 320, {"puzzle:palmtree"});
    b.image("skerrowsprites/dock.png", 385, 164, {"puzzle:dock"});
    // Wave set 1 draws "wave2.png" 385 x 93; wave set 2 stretches the same file to 106 high.
    b.image("skerrowsprites/wave2.png", 385, 93, {"puzzle:waveset1", "puzzle:waveset2"});
    b.image("skerrowsprites/wave2a.png", 385, 65, {"puzzle:waveset1"});
    b.image("skerrowsprites/wave2b.png", 385, 45, {"puzzle:waveset1", "puzzle:waveset2"});
    b.image("skerrowsprites/wave1.png", 385, 93, {"puzzle:waveset3"});
    b.image("skerrowsprites/wave1a.png", 385, 56, {"puzzle:waveset3"});
    b.image("skerrowsprites/wave1b.png", 385, 44, {"puzzle:waveset3"});
    for (const char* backdrop : {"beachback.jpg", "islandback.jpg", "pierdayback.jpg", "piernightback.jpg",
                                 "nightshipback.jpg"})
        b.picture(std::string("skerrowsprites/") + backdrop, 385, 320, {"puzzle:backdrop"});

    // Sounds and music.
    b.single("splashblink.wav", AssetKind::Sound, {"start"});
    b.single("button.wav", AssetKind::Sound, {"title", "credits2", "puzzle"});
    b.single("chime.wav", AssetKind::Sound, {"puzzle"});
    for (const char* s : {"applause.wav", "boing2.wav", "return1.wav", "pop.wav", "arr.wav", "ayematie.wav",
                          "allhands.wav", "thereshe.wav"})
        b.single(s, AssetKind::Sound, puzzle);
    b.single("ocean.mp3", AssetKind::Music, {"start", "title", "puzzle", "title-earlier", "credits2"});

    // Fonts: the two families the game names, the fallbacks and their licences.
    for (const char* f : {"fonts/fonts.txt"}) b.single(f, AssetKind::Data, {"start"});
    for (const char* f : {"fonts/ComicNeue-Bold.otf", "fonts/Quicksand-Bold.ttf", "fonts/NotoSans-Bold.ttf",
                          "fonts/NotoSans-Regular.ttf", "fonts/NotoSansArabic-Bold.ttf",
                          "fonts/NotoSansArabic-Regular.ttf", "fonts/NotoSansCJK-Bold.ttc",
                          "fonts/licences/fonts-comic-neue.txt", "fonts/licences/fonts-quicksand.txt",
                          "fonts/licences/fonts-noto-core.txt", "fonts/licences/fonts-noto-cjk.txt"})
        b.single(f, AssetKind::Font, {"start"});
    return b.list;
}

}  // namespace

// A function-local static, so it is ready whenever build() asks for it, and the returned reference
// stays valid until the program exits.
const std::vector<std::string>& languageCodes() {
    static const std::vector<std::string> codes = {"en", "fr", "it",   "de", "es", "pt", "zh-Hans", "zh-Hant", "ja",
                                                   "ko", "sv", "da", "nl", "nb", "fi", "ru",      "ar"};
    return codes;
}

// The first call runs build(), and concurrent first callers wait for it. If build() throws,
// nothing is stored and the next call tries again.
const std::vector<Asset>& manifest() {
    static const std::vector<Asset> list = build();
    return list;
}

const Asset* findAsset(std::string_view file) {
    for (const Asset& a : manifest())
        if (a.file == file) return &a;
    return nullptr;
}

// The density is not checked against the asset's own list, so the caller must pick one that the
// entry offers.
std::string densityFileName(std::string_view file, int density) {
    std::string name(file);
    if (density == 1) return name;
    const size_t dot = name.rfind('.');
    const std::string suffix = "@" + std::to_string(density) + "x";
    if (dot == std::string::npos) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

}  // namespace assetgen
