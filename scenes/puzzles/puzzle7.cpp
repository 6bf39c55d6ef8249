#include "scenes/puzzles/puzzle7.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle7() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle7";
        d.backdrop = "islandback.jpg";
        d.waveset = 2;
        d.wavesmirrored = false;
        d.switches = {
            {"showbear", false},     {"showtiger", true},       {"showgiraffe", true},
            {"showlion", false},     {"showparrot", false},     {"showheroship", false},
            {"showskerrowship", false}, {"showtreasure", false}, {"showbeach", false},
            {"showpalmtree", false}, {"showdock", false},       {"showshark", true},
        };
        // The tiger looks right, its head on the right of its body; the shark
        // lies turned by 40 degrees, its eye turned with it.
        d.placements = {
            {kinds::tiger, 257.5f, 215, 0.29f, true},
            {kinds::giraffe, 332, 190, 0.33f},
            {kinds::shark, 202, 287, 1, false, 40},
        };
        d.beachmirrored = false;
        d.dockmirrored = false;
        // The tiger and the giraffe stand by themselves; only the shark rocks,
        // against the back wave, and drifts, at half a ship's speed.
        d.riders = {};
        d.bobset = {kinds::shark};
        d.driftset = {kinds::shark};
        // The tiger behind the water, the shark between the two waves and the
        // giraffe in front.
        d.layerorder = {
            layer(kinds::tiger),
            wave("wave2"),
            layer(kinds::shark),
            wave("wave2b"),
            layer(kinds::giraffe),
        };
        return d;
    }();
    return definition;
}

}  // namespace puzzles
