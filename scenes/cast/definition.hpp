#pragma once
// What a live scene asks of the cast: which kinds of decoration it shows,
// where they stand, and how the live scene is layered, rocked and drifted.
// A puzzle scene's definition carries this record (scenes/puzzle/definition.hpp);
// the title and the parents' section fill one of their own for their ship.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cast {

// A kind of decoration is named by its rig ("bear", "skerrowship", ...); the
// catalogue (catalogue.hpp) holds one rig per name. `waves` stands for the
// wave set the scene shows.
using kindname = std::string;

namespace kinds {
inline const kindname skerrowship = "skerrowship";
inline const kindname heroship = "heroship";
inline const kindname bear = "bear";
inline const kindname tiger = "tiger";
inline const kindname giraffe = "giraffe";
inline const kindname lion = "lion";
inline const kindname parrot = "parrot";
inline const kindname shark = "shark";
inline const kindname treasure = "treasure";
inline const kindname beach = "beach";
inline const kindname palmtree = "palmtree";
inline const kindname dock = "dock";
inline const kindname waves = "waves";
}  // namespace kinds

// The decoration switch of a kind: "show" and the kind ("showbear").
std::string switchname(const kindname& kind);

// Where a placed kind (a ship, an animal, the treasure) stands: its anchor part
// at (x, y) with x scale `scale` (-`scale` when mirrored) and y scale `scale`.
struct placement {
    kindname kind;
    float x = 0, y = 0;
    float scale = 1;
    bool mirrored = false;
    float rotation = 0;  // degrees, given to every part of the kind
};

// One step of the raise, back to front. `part` empty: every part of the kind
// in its raise order; else the parts that the name stands for ("hull",
// "sails", "flags" for a ship's three flags, "wave2b" for one wave image).
struct layerentry {
    kindname kind;
    std::string part;
    bool operator==(const layerentry&) const = default;
};

inline layerentry layer(kindname kind, std::string part = {}) { return layerentry{std::move(kind), std::move(part)}; }
inline layerentry wave(std::string image) { return layerentry{kinds::waves, std::move(image)}; }

// A move of every part of a kind that starts at completion (a shark rising, a
// parrot walking off): towards x and/or y over timeMs, at an even pace,
// after `plays` (a part of the kind, "" none) starts its sequence.
struct completionmove {
    kindname kind;
    std::optional<float> x, y;
    double timeMs = 0;
    std::string plays;
};

// A kind that drifts only while its anchor's x is below `belowx`.
struct driftstop {
    kindname kind;
    float belowx = 0;
};

// A kind that the first layering inserts in another order than its rig's
// start order: every part of the kind, each once, back to front.
struct startoverride {
    kindname kind;
    std::vector<std::string> parts;
};

// A part of a kind shown with another sequence than its rig's.
struct sequenceoverride {
    kindname kind;
    std::string part;
    std::vector<int> frames;
    int timeMs = 1000;
    int loopCount = 0;  // 0: endless
};

struct livescene {
    int waveset = 1;  // 1, 2 or 3; 0 for none (a scene that brings its own waves)
    bool wavesmirrored = false;

    // The decoration switches by name ("showbear" ...): a kind whose switch is
    // missing or false is not built at all.
    std::map<std::string, bool> switches;

    std::vector<placement> placements;  // one per shown ship, animal and the treasure
    bool beachmirrored = false;
    bool dockmirrored = false;

    // The lion's head rig and sway (read when a rig takes them from the scene).
    float lionheadanchorx = 0.5f;
    float lionheadoffsetx = 0;
    double swayrange = 0;  // degrees
    double swaystep = 0;   // degrees per frame

    std::vector<kindname> riders;    // the animals riding the ship
    std::vector<kindname> bobset;    // what bobs besides the waves
    std::vector<kindname> driftset;  // what drifts right every celebration frame, in this order
    std::vector<layerentry> layerorder;  // back to front
    std::vector<startoverride> startorders;  // kinds that enter the first layering in an order of their own

    // The one-scene extras: `sharkstop` as a drift stop, `sharkrise` and
    // `parrotwalk` as completion moves (the walk with its legs' sequence).
    std::vector<driftstop> driftstops;
    std::vector<completionmove> completionmoves;
    std::vector<sequenceoverride> sequenceoverrides;

    bool placementmode = false;  // developer switch: decorations visible and draggable from the start

    // Whether the kind's switch is on (the waves: whether a wave set is shown).
    bool shows(const kindname& kind) const;
    void show(const kindname& kind, bool on = true) { switches[switchname(kind)] = on; }
    // The placement of a kind, or null.
    const placement* placementof(const kindname& kind) const;
    // The scene's own first-layering order of a kind, or null for its rig's.
    const std::vector<std::string>* startorderof(const kindname& kind) const;
};

}  // namespace cast
