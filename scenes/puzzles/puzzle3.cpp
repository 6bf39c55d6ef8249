#include "scenes/puzzles/puzzle3.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle3() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle3";
        d.backdrop = "pierdayback.jpg";
        d.waveset = 3;
        d.wavesmirrored = false;
        d.switches = {
            {"showskerrowship", true}, {"showheroship", false}, {"showbear", true},     {"showtiger", false},
            {"showgiraffe", false},    {"showlion", true},      {"showparrot", true},   {"showshark", false},
            {"showtreasure", false},   {"showbeach", false},    {"showpalmtree", false}, {"showdock", true},
        };
        d.placements = {
            {kinds::skerrowship, 229, 156, 0.69f},
            {kinds::bear, 124, 95, 0.27f},
            {kinds::lion, 299, 194, 1},
            {kinds::parrot, 365, 142, 0.31f},
        };
        d.beachmirrored = false;
        d.dockmirrored = true;
        d.lionheadanchorx = 0.6f;
        d.lionheadoffsetx = 13;
        d.swayrange = 4;
        d.swaystep = 0.2;
        // The lion and the parrot stay on the dock: neither bobs nor drifts.
        d.riders = {kinds::bear};
        d.bobset = {kinds::skerrowship, kinds::bear};
        d.driftset = {kinds::skerrowship, kinds::bear};
        // The bear stands between the sails and the hull, the waves in front of
        // the ship, the dock in front of the waves, the lion on the dock and the
        // parrot frontmost.
        d.layerorder = {
            layer(kinds::skerrowship, "sails"),
            layer(kinds::bear),
            layer(kinds::skerrowship, "hull"),
            layer(kinds::skerrowship, "flags"),
            wave("wave1b"),
            wave("wave1a"),
            wave("wave1"),
            layer(kinds::dock),
            layer(kinds::lion),
            layer(kinds::parrot),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
