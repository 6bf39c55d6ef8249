#include "scenes/puzzles/puzzle5.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle5() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle5";
        d.backdrop = "piernightback.jpg";
        d.waveset = 3;
        d.wavesmirrored = true;
        d.switches = {
            {"showskerrowship", false}, {"showheroship", true}, {"showbear", true},      {"showtiger", false},
            {"showgiraffe", true},      {"showlion", false},    {"showparrot", false},   {"showshark", false},
            {"showtreasure", true},     {"showbeach", false},   {"showpalmtree", false}, {"showdock", true},
        };
        d.placements = {
            {kinds::heroship, 351, 158, 0.69f},
            {kinds::bear, 248, 95, 0.27f},
            {kinds::giraffe, 175, 188, 1},
            {kinds::treasure, 266, 276, 0.49f},
        };
        d.beachmirrored = false;
        d.dockmirrored = false;
        // The dock, the treasure and the giraffe stand still.
        d.riders = {kinds::bear};
        d.bobset = {kinds::heroship, kinds::bear};
        d.driftset = {kinds::bear, kinds::heroship};
        // The ship with the bear between its sails and hull behind the waves, the
        // dock in front of them, the treasure in front of the dock and the
        // giraffe frontmost.
        d.layerorder = {
            layer(kinds::heroship, "sails"),
            layer(kinds::bear),
            layer(kinds::heroship, "hull"),
            layer(kinds::heroship, "flags"),
            wave("wave1b"),
            wave("wave1a"),
            wave("wave1"),
            layer(kinds::dock),
            layer(kinds::treasure),
            layer(kinds::giraffe),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
