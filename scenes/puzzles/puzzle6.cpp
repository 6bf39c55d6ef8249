#include "scenes/puzzles/puzzle6.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle6() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle6";
        d.backdrop = "beachback.jpg";
        d.waveset = 1;
        d.wavesmirrored = false;
        d.switches = {
            {"showskerrowship", false}, {"showheroship", false}, {"showbear", false},    {"showtiger", false},
            {"showgiraffe", false},     {"showlion", true},      {"showparrot", false},  {"showshark", false},
            {"showtreasure", true},     {"showbeach", true},     {"showpalmtree", true}, {"showdock", false},
        };
        d.placements = {
            {kinds::lion, 373, 203, 1},
            {kinds::treasure, 190, 252, 0.73f},
        };
        d.beachmirrored = false;
        d.dockmirrored = false;
        d.lionheadanchorx = 0.6f;
        d.lionheadoffsetx = 13;
        d.swayrange = 4;
        d.swaystep = 0.2;
        // No ship: nothing rides, nothing drifts, only the waves bob.
        d.riders = {};
        d.bobset = {};
        d.driftset = {};
        // The waves behind the beach, the lion in front of the palm tree and the
        // treasure in front of the lion.
        d.layerorder = {
            wave("wave2b"),
            wave("wave2a"),
            wave("wave2"),
            layer(kinds::beach),
            layer(kinds::palmtree),
            layer(kinds::lion),
            layer(kinds::treasure),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
