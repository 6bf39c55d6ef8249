#include "scenes/puzzles/puzzle4.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle4() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle4";
        d.backdrop = "nightshipback.jpg";
        d.waveset = 2;
        d.wavesmirrored = false;
        d.switches = {
            {"showskerrowship", false}, {"showheroship", true}, {"showbear", true},      {"showtiger", false},
            {"showgiraffe", false},     {"showlion", false},    {"showparrot", false},   {"showshark", true},
            {"showtreasure", false},    {"showbeach", false},   {"showpalmtree", false}, {"showdock", false},
        };
        d.placements = {
            {kinds::heroship, 288, 226, 1},
            {kinds::bear, 252, 190, 0.47f},
            {kinds::shark, 132, 298, 0.73f},
        };
        // The bear rides the hero ship; the shark rocks against it and drifts at
        // half its speed (its rig's share of the bob and the drift).
        d.riders = {kinds::bear};
        d.bobset = {kinds::heroship, kinds::bear, kinds::shark};
        d.driftset = {kinds::shark, kinds::bear, kinds::heroship};
        // The bear between the sails and the hull, the shark between the two waves.
        d.layerorder = {
            layer(kinds::heroship, "sails"),
            layer(kinds::bear),
            layer(kinds::heroship, "hull"),
            layer(kinds::heroship, "flags"),
            wave("wave2"),
            layer(kinds::shark),
            wave("wave2b"),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
