#include "scenes/puzzles/puzzle2.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle2() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle2";
        d.backdrop = "islandback.jpg";
        d.waveset = 2;
        d.wavesmirrored = false;
        d.switches = {
            {"showskerrowship", true}, {"showheroship", false}, {"showbear", true},     {"showtiger", true},
            {"showgiraffe", false},    {"showlion", true},      {"showparrot", false},  {"showshark", false},
            {"showtreasure", false},   {"showbeach", false},    {"showpalmtree", false}, {"showdock", false},
        };
        d.placements = {
            {kinds::skerrowship, 288, 225, 1},
            {kinds::bear, 226, 208, 0.29f},
            {kinds::tiger, 395, 177, 0.42f, true},
            {kinds::lion, 162, 146, 0.3f, true},
        };
        d.beachmirrored = false;
        d.dockmirrored = false;
        d.lionheadanchorx = 0.4f;
        d.lionheadoffsetx = -13;
        d.swayrange = 6;
        d.swaystep = 0.4;
        d.riders = {kinds::bear, kinds::tiger, kinds::lion};
        // The tiger bobs after the ship and the bear, the lion after the tiger;
        // the lion drifts before the tiger.
        d.bobset = {kinds::skerrowship, kinds::bear, kinds::tiger, kinds::lion};
        d.driftset = {kinds::skerrowship, kinds::bear, kinds::lion, kinds::tiger};
        // The bear stands behind the sails and the hull, the tiger and the lion
        // in front of the sails and behind the hull; the flags and both waves
        // lie in front of the whole ship.
        d.layerorder = {
            layer(kinds::bear),
            layer(kinds::skerrowship, "sails"),
            layer(kinds::tiger),
            layer(kinds::lion),
            layer(kinds::skerrowship, "hull"),
            layer(kinds::skerrowship, "flags"),
            wave("wave2"),
            wave("wave2b"),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
