#include "scenes/puzzles/puzzle10.hpp"

#include "scenes/puzzles/extras.hpp"

namespace puzzles {

using cast::layer;
using cast::wave;
namespace kinds = cast::kinds;

const puzzle::scenedefinition& puzzle10() {
    static const puzzle::scenedefinition definition = [] {
        puzzle::scenedefinition d;
        d.picture = "puzzle10";
        d.backdrop = "nightshipback.jpg";
        d.waveset = 2;
        d.wavesmirrored = false;
        d.switches = {
            {"showskerrowship", true}, {"showheroship", false}, {"showbear", true},     {"showtiger", true},
            {"showgiraffe", false},    {"showlion", true},      {"showparrot", false},  {"showshark", true},
            {"showtreasure", false},   {"showbeach", false},    {"showpalmtree", false}, {"showdock", false},
        };
        // The shark waits below the bottom edge of the stage until it rises.
        d.placements = {
            {kinds::skerrowship, 288, 225, 1},
            {kinds::bear, 252, 190, 0.47f},
            {kinds::tiger, 395, 177, 0.42f, true},
            {kinds::lion, 162, 146, 0.3f, true},
            {kinds::shark, 192, 366, 0.73f},
        };
        d.beachmirrored = false;
        d.dockmirrored = false;
        d.lionheadanchorx = 0.6f;
        d.lionheadoffsetx = 13;
        d.swayrange = 4;
        d.swaystep = 0.2;
        // The three riders rock and drift with the ship; the shark rocks the
        // other way and drifts at half their pace.
        d.riders = {kinds::bear, kinds::tiger, kinds::lion};
        d.bobset = {kinds::skerrowship, kinds::bear, kinds::shark, kinds::tiger, kinds::lion};
        d.driftset = {kinds::skerrowship, kinds::shark, kinds::bear, kinds::lion, kinds::tiger};
        // The riders stand between the sails and the hull, the flags in front of
        // the hull, and the shark swims between the back and the front wave.
        d.layerorder = {
            layer(kinds::skerrowship, "sails"),
            layer(kinds::tiger),
            layer(kinds::bear),
            layer(kinds::lion),
            layer(kinds::skerrowship, "hull"),
            layer(kinds::skerrowship, "flags"),
            wave("wave2"),
            layer(kinds::shark),
            wave("wave2b"),
        };
        d.completionmoves.push_back(sharkrise());
        return d;
    }();
    return definition;
}

}  // namespace puzzles
