/*
 * Builds the data for one scene on the first call and hands out the same object on every later
 * call. The switches choose who appears, the placements set position and scale, and the rider, bob
 * and drift lists and the layer order refer to those same kinds, so adding or removing one means
 * editing them together.
 */
#include "scenes/puzzles/puzzle1.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle1() {
    // A function-local static lives until the program exits, so the returned reference stays valid
    // across visits.
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle1";
        d.backdrop = "beachback.jpg";
        // Set 1 goes with the layers wave2b, wave2a and wave2 below; the digit in a layer name is
        // not the set number.
        d.waveset = 1;
        d.wavesmirrored = false;
        d.switches = {
            {"showskerrowship", true}, {"showheroship", false}, {"showbear", true},    {"showtiger", false},
            {"showgiraffe", true},     {"showlion", false},     {"showparrot", true},  {"showshark", false},
            {"showtreasure", true},    {"showbeach", true},     {"showpalmtree", true}, {"showdock", false},
        };
        // The beach and the palm tree are switched on too but have no entry here.
        d.placements = {
            {kinds::skerrowship, 209, 140, 0.61f},
            {kinds::bear, 173, 132, 0.17f},
            {kinds::giraffe, 138, 182, 1},
            {kinds::parrot, 362, 217, 0.31f},
            {kinds::treasure, 334, 267, 0.5f},
        };
        d.riders = {kinds::bear};
        // The bear is listed with its ship here and in the drift set, so both move; the giraffe,
        // parrot and treasure are in neither.
        d.bobset = {kinds::skerrowship, kinds::bear};
        d.driftset = {kinds::skerrowship, kinds::bear};
        // The bear stands behind the hull and the sails, the waves cover the
        // hull's foot, and the giraffe is frontmost.
        d.layerorder = {
            layer(kinds::bear),
            layer(kinds::skerrowship, "hull"),
            layer(kinds::skerrowship, "sails"),
            layer(kinds::skerrowship, "flags"),
            wave("wave2b"),
            wave("wave2a"),
            wave("wave2"),
            layer(kinds::beach),
            layer(kinds::palmtree),
            layer(kinds::treasure),
            layer(kinds::parrot),
            layer(kinds::giraffe),
        };
        // Until completion the parrot's legs lie in front of its body.
        d.startorders = {{kinds::parrot, {"body", "eyes", "beak", "legs"}}};
        return d;
    }();
    return definition;
}

}  // namespace puzzles
