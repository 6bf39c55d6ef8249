#include "scenes/puzzles/puzzle8.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle8() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle8";
        d.backdrop = "piernightback.jpg";
        d.waveset = 3;
        d.wavesmirrored = true;
        d.switches = {
            {"showbear", true},      {"showtiger", true},       {"showgiraffe", false},
            {"showlion", false},     {"showparrot", false},     {"showheroship", true},
            {"showskerrowship", false}, {"showtreasure", false}, {"showbeach", true},
            {"showpalmtree", false}, {"showdock", false},       {"showshark", false},
        };
        d.placements = {
            {kinds::heroship, 351, 158, 0.69f},
            {kinds::bear, 248, 95, 0.27f},
            {kinds::tiger, 282, 246, 1},
        };
        d.beachmirrored = true;
        d.dockmirrored = false;
        // The bear rides the hero ship; the tiger stands on the beach and
        // neither rocks nor drifts.
        d.riders = {kinds::bear};
        d.bobset = {kinds::heroship, kinds::bear};
        d.driftset = {kinds::bear, kinds::heroship};
        // The bear between the sails and the hull, the waves in front of the
        // ship, the beach in front of the waves and the tiger frontmost.
        d.layerorder = {
            layer(kinds::heroship, "sails"),
            layer(kinds::bear),
            layer(kinds::heroship, "hull"),
            layer(kinds::heroship, "flags"),
            wave("wave1b"),
            wave("wave1a"),
            wave("wave1"),
            layer(kinds::beach),
            layer(kinds::tiger),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
