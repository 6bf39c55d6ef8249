#pragma once
// The data of one puzzle scene. All twelve puzzle scenes run the same engine;
// what they show, where, and how the live scene is layered at completion is
// this plain record, one per scene (scenes/puzzles/).
#include <optional>
#include <string>
#include <vector>

namespace puzzle {

// The kinds of decoration a live scene can hold. `waves` stands for the two or
// three wave images of the scene's wave set.
enum class decorationkind {
    skerrowship,
    heroship,
    bear,
    tiger,
    giraffe,
    lion,
    parrot,
    shark,
    treasure,
    beach,
    palmtree,
    dock,
    waves,
};

const char* kindname(decorationkind kind);

// Where a placed kind (a ship, an animal, the treasure) stands: its anchor part
// at (x, y) with x scale `scale` (-`scale` when mirrored) and y scale `scale`.
struct placement {
    decorationkind kind = decorationkind::treasure;
    float x = 0, y = 0;
    float scale = 1;
    bool mirrored = false;
    float rotation = 0;  // degrees, given to every part of the kind
};

// One step of the completion's raise, back to front. `part` empty: every part
// of the kind in its raise order. For a ship "hull", "sails" or "flags" (the
// three flags in slot order); for the waves one wave image by name ("wave2b").
struct layerentry {
    decorationkind kind = decorationkind::treasure;
    std::string part;
};

inline layerentry layer(decorationkind kind, std::string part = {}) {
    return layerentry{kind, std::move(part)};
}
inline layerentry wave(std::string image) {
    return layerentry{decorationkind::waves, std::move(image)};
}

// One-scene extras.
struct sharkriseextra {  // at completion the shark's parts move to y over time
    float y = 310;
    double timeMs = 2200;
};
struct parrotflightextra {  // the legs run endless and play at completion; the parrot flies to x
    float x = -400;
    double timeMs = 36200;
    int legsMs = 800;
};

struct scenedefinition {
    std::string picture;   // stem of the picture files: "puzzle1" -> "puzzle1@2x.jpg"
    std::string backdrop;  // the live scene's backdrop under "skerrowsprites/"
    int waveset = 1;       // 1, 2 or 3
    bool wavesmirrored = false;

    bool showskerrowship = false;
    bool showheroship = false;
    bool showbear = false;
    bool showtiger = false;
    bool showgiraffe = false;
    bool showlion = false;
    bool showparrot = false;
    bool showshark = false;
    bool showtreasure = false;
    bool showbeach = false;
    bool showpalmtree = false;
    bool showdock = false;

    std::vector<placement> placements;  // one per shown ship, animal and the treasure
    bool beachmirrored = false;
    bool dockmirrored = false;

    // The lion's head rig and sway (only read when the lion is shown).
    float lionheadanchorx = 0.5f;
    float lionheadoffsetx = 0;
    float swayrange = 0;  // degrees
    float swaystep = 0;   // degrees per frame

    std::vector<decorationkind> riders;  // the animals riding the ship
    std::vector<decorationkind> bobset;  // what bobs besides the waves
    std::vector<decorationkind> driftset;  // what drifts right every celebration frame
    std::vector<layerentry> layerorder;    // back to front

    std::optional<float> sharkstop;  // the shark drifts only while its body's x is below this
    std::optional<sharkriseextra> sharkrise;
    std::optional<parrotflightextra> parrotflight;

    // Developer switches, off in every scene.
    bool placementmode = false;  // decorations visible and draggable from the start
    bool skippuzzle = false;     // complete as soon as built

    // Whether the kind is shown (the waves always are).
    bool shows(decorationkind kind) const;
    // The placement of a kind, or null.
    const placement* placementof(decorationkind kind) const;
};

}  // namespace puzzle
